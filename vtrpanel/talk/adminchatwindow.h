#pragma once

#include "talkwindow.h"

#include <QColor>

#include <memory>

class BoundedTextView;
#include "svc_adminchat.h"

namespace Ui {
class AdminChatWindow;
}

// The "Admin Chat" sub-window: the private chat of the admins logged in to the server, with its sound, log
// and a taskbar alert on every message.
class AdminChatWindow : public TalkWindow
{
    Q_OBJECT

public:
    explicit AdminChatWindow(IVTRNetChannel* channel, QWidget* parent = nullptr);
    ~AdminChatWindow() override;

    BoundedTextView* view() const;

    static QColor adminNameColor() { return QColor(128, 255, 128); }

public slots:
    // The message is only read.
    void handleChat(SVC_AdminChat* message);

private slots:
    void addText(const QString& text);
    void sendClicked();

private:
    std::unique_ptr<Ui::AdminChatWindow> ui;
    QColor m_defaultTextColor; // invalid: the view's own
    QColor m_textColor;
};
