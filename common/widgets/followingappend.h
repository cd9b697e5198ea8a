#pragma once

#include <QColor>
#include <QTextCursor>

class QPlainTextEdit;
class QScrollBar;
class QString;
class QTextEdit;

// Appends coloured text at the end of a read-only view while the user may be reading older lines. The view
// follows the new text only when the user has no selection and its scroll bar is within `followSlack` units
// of the bottom; otherwise the user's cursor and scroll position are put back when the append ends.
// Everything added in one scope is one edit of the document, laid out once when the scope ends.
//
//   { FollowingAppend append(ui->txtChat, 3); append.add(text, colour, italic); ... }
class FollowingAppend
{
public:
    FollowingAppend(QPlainTextEdit* view, int followSlack);
    FollowingAppend(QTextEdit* view, int followSlack);
    ~FollowingAppend();
    FollowingAppend(const FollowingAppend&) = delete;
    FollowingAppend& operator=(const FollowingAppend&) = delete;

    // An invalid colour writes in `fallback`, the view's own text colour unless set; an invalid background
    // leaves the view's own.
    void add(const QString& text, const QColor& color, bool italic = false, const QColor& background = {});
    void setFallbackColor(const QColor& color) { m_fallback = color; }
    // Follow the end even if the scroll bar is no longer near it (it moved while the view was hidden or
    // laid out anew), unless the user has a selection.
    void keepFollowing() { m_follow = !m_userCursor.hasSelection(); }
    // Whether this append follows the end.
    bool follows() const { return m_follow; }
    // Lines taking `units` of the scroll bar were removed above the user's place during this append; a user
    // who stays is moved up by as much, so the same lines stay in sight.
    void trimmedAbove(int units) { m_trimmed += units; }

private:
    void begin(QScrollBar* bar);

    QPlainTextEdit* m_plain = nullptr;
    QTextEdit* m_rich = nullptr;
    int m_slack;
    QTextCursor m_userCursor;
    QTextCursor m_end;
    QScrollBar* m_bar = nullptr;
    int m_value = 0;
    int m_maximum = 0;
    int m_trimmed = 0;
    bool m_follow = false;
    QColor m_fallback;
};
