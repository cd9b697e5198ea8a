/*
 * Inserts text through a cursor of its own and settles what the user sees only in the destructor.
 * The constructors record the user's cursor and scroll position before anything changes, add()
 * inserts inside one open edit block, and the destructor closes the block, then restores the
 * recorded place or moves to the end.
 */
#include "followingappend.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextEdit>

FollowingAppend::FollowingAppend(QPlainTextEdit* view, int followSlack) : m_plain(view), m_slack(followSlack)
{
    m_userCursor = view->textCursor();
    m_end = QTextCursor(view->document());
    m_fallback = view->palette().color(QPalette::Text);
    begin(view->verticalScrollBar());
}

FollowingAppend::FollowingAppend(QTextEdit* view, int followSlack) : m_rich(view), m_slack(followSlack)
{
    m_userCursor = view->textCursor();
    m_end = QTextCursor(view->document());
    m_fallback = view->palette().color(QPalette::Text);
    begin(view->verticalScrollBar());
}

void FollowingAppend::begin(QScrollBar* bar)
{
    m_end.movePosition(QTextCursor::End);
    m_end.beginEditBlock();
    m_bar = bar;
    // Read before any insertion: new text raises the maximum, and a view at the bottom would then
    // look scrolled up.
    m_value = bar->value();
    m_maximum = bar->maximum();
}

void FollowingAppend::add(const QString& text, const QColor& color, bool italic, const QColor& background)
{
    QTextCharFormat format;
    format.setForeground(color.isValid() ? color : m_fallback);
    format.setFontItalic(italic);
    if (background.isValid())
        format.setBackground(background);
    m_end.insertText(text, format);
}

FollowingAppend::~FollowingAppend()
{
    m_end.endEditBlock();
    // With slack 3 and maximum 200, a value of 197 follows and 196 stays.
    const bool stay = m_userCursor.hasSelection() || m_maximum - m_value > m_slack;
    if (stay) {
        if (m_plain)
            m_plain->setTextCursor(m_userCursor);
        else
            m_rich->setTextCursor(m_userCursor);
        // Set after setTextCursor, which scrolls to its cursor. A value of 120 with 30 units
        // trimmed becomes 90; if the user's lines are gone, the view stops at the top.
        m_bar->setValue(qMax(0, m_value - m_trimmed));
        return;
    }
    if (m_plain) {
        m_plain->setTextCursor(m_end);
        m_plain->ensureCursorVisible();
    } else {
        m_rich->setTextCursor(m_end);
        m_rich->ensureCursorVisible();
    }
}
