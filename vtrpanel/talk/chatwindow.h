#pragma once

#include "talkwindow.h"

#include <QColor>

#include <memory>

class BoundedTextView;
class DesktopNotifier;
class SessionState;
#include "svc_playerchat.h"

namespace Ui {
class ChatWindow;
}

// The "Chat" sub-window: the server's player chat with the game's markers and colours, a line to answer to
// all, as a centre or bottom message or to one team, the chat sound and the chat log. A line holding one of
// the alert words is marked, and notifies the desktop while the console is in the background.
class ChatWindow : public TalkWindow
{
    Q_OBJECT

public:
    // Neither pointer is owned; the session names the senders and the teams.
    ChatWindow(IVTRNetChannel* channel, SessionState* session, QWidget* parent = nullptr);
    ~ChatWindow() override;

    BoundedTextView* view() const;

public slots:
    void setupSayItems();
    // The message is only read.
    void handleChat(SVC_PlayerChat* message);

private slots:
    void addText(const QString& text);
    void sendClicked();

private:
    void alert(const QString& sender, const QString& text);

    std::unique_ptr<Ui::ChatWindow> ui;
    SessionState* m_session;     // not owned
    DesktopNotifier* m_notifier; // child
    bool m_italic = false;
    QColor m_defaultTextColor; // invalid: the view's own
    QColor m_textColor;
    QColor m_background; // set while a marked line is written
};
