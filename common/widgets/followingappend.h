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

    // An invalid colour writes in `fallback`, the view's own text colour unless set.
    void add(const QString& text, const QColor& color, bool italic = false);
    void setFallbackColor(const QColor& color) { m_fallback = color; }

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
    QColor m_fallback;
};
