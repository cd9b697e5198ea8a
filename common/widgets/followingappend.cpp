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
    m_value = bar->value();
    m_maximum = bar->maximum();
    m_follow = !m_userCursor.hasSelection() && m_maximum - m_value <= m_slack;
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
    if (!m_follow) {
        // The user's cursor and selection moved with the text around them; only the scroll position
        // needs putting back.
        m_bar->setValue(qMax(0, m_value - m_trimmed));
        return;
    }
    // Placing the text cursor lays the new line out once more just to find where the cursor goes, which
    // costs several times the append; a cursor already at the end moves along with the text by itself.
    const QTextCursor current = m_plain ? m_plain->textCursor() : m_rich->textCursor();
    if (!current.atEnd()) {
        QTextCursor end = m_end;
        end.movePosition(QTextCursor::End);
        if (m_plain)
            m_plain->setTextCursor(end);
        else
            m_rich->setTextCursor(end);
    }
    m_bar->setValue(m_bar->maximum());
}
