#pragma once

#include <QColor>
#include <QHash>
#include <QPlainTextEdit>
#include <QString>
#include <QTimer>

#include <deque>

class QLineEdit;
class QVariant;

// The read-only log view of both programs (status log, chat, admin chat, rcon, the monitor's chat). It keeps
// only its newest lines, so a console or monitor that runs for days stays small and fast; it follows the
// end like FollowingAppend (no selection and the scroll bar near the bottom) and otherwise keeps the user's
// place, also while old lines are trimmed above it. Appends are collected and shown once per pass of the
// event loop, with one trim, so a flood of lines costs one layout instead of one per line. A filter shows
// only the lines that contain a text (case-insensitive); Escape clears it.
//
//   view->append(stamp, grey); view->append(name, red); view->append(text + '\n', orange);
class BoundedTextView : public QPlainTextEdit
{
    Q_OBJECT

public:
    static constexpr int kDefaultLineLimit = 5000;
    // Beyond this a stored limit is taken as a typo rather than a wish for gigabytes of scrollback.
    static constexpr int kMaxLineLimit = 1000000;
    static constexpr int kDefaultFollowSlack = 4;
    // A longer run without a line break is broken into lines of this many characters, so the line limit
    // bounds the text kept whatever the text.
    static constexpr int kMaxLineLength = 1024;

    // A stored line limit as a number of lines: the default when missing, not a number or below 1.
    static int lineLimitFrom(const QVariant& stored);

    explicit BoundedTextView(QWidget* parent = nullptr);
    ~BoundedTextView() override;

    int lineLimit() const { return m_lineLimit; }
    // Takes effect at the next append.
    void setLineLimit(int lines);
    void setFollowSlack(int units) { m_followSlack = units; }
    int followSlack() const { return m_followSlack; }

    // Queues a piece of text; "\n" ends a line. An invalid colour writes in the palette's text colour.
    // Colours too dark for a dark base are lightened when shown. A valid background marks the piece.
    void append(const QString& text, const QColor& color = QColor(), bool italic = false,
                const QColor& background = QColor());
    // Ends the line being written, if there is one: what comes next starts a line of its own.
    void endLine();
    // The background that marks a line, e.g. one with an alert word: the palette's highlight, faint.
    QColor markBackground() const;
    // Shows what is queued now rather than at the next pass of the event loop.
    void flush();
    bool hasPending() const { return !m_pending.empty(); }
    // Removes every line, shown and queued.
    void clearLines();

    QString filter() const { return m_filter; }
    // Only lines containing `text` (any case) are shown; an empty text shows all.
    void setFilter(const QString& text);
    // `field` edits the filter; Escape in it (or in the view) clears it.
    void attachFilterField(QLineEdit* field);

    // `color` as it reads on this view's base: unchanged on a light base, lightened on a dark one.
    QColor readable(const QColor& color) const;

signals:
    void filterChanged(const QString& text);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    struct Piece
    {
        QString text;
        QColor color;
        bool italic;
        QColor background;
    };

    // `text` with a line break wherever the line being written would pass kMaxLineLength; counts the
    // line ends of the result into `lineEnds`.
    QString breakLongLines(const QString& text, int* lineEnds);
    void scheduleFlush();
    void dropPendingBeyondLimit();
    // Blocks past the limit are removed from the top; returns the scroll units they took.
    int trimToLimit();
    bool matchesFilter(const QString& line) const;
    void applyFilterFrom(int firstBlock);

    int m_lineLimit = kDefaultLineLimit;
    int m_followSlack = kDefaultFollowSlack;
    std::deque<Piece> m_pending;
    int m_pendingLineEnds = 0;
    int m_openLineLength = 0; // characters of the unfinished last line, shown or queued
    // The view follows the end until the user scrolls away from it; a scroll bar moved by a new layout
    // (shown again, resized, another font) does not count.
    bool m_following = true;
    bool m_flushing = false;
    QTimer m_flushTimer;
    QString m_filter;
    static QColor readableOn(const QColor& color, const QColor& base);
    static constexpr int kReadableCacheSize = 64;
    mutable QRgb m_readableBase = 0;
    mutable QHash<QRgb, QColor> m_readableCache;
    QLineEdit* m_filterField = nullptr; // not owned
};
