/*
 * Shows each admin message in the view as coloured pieces, then passes it on as a sound, a log
 * line and a taskbar alert, and sends what the user types as a CLC_AdminChat. The pieces share
 * m_textColor: it has to be set before each addText(), and handleChat() puts the default back once
 * it is done. Settings are fetched anew for each message.
 */
#include "adminchatwindow.h"
#include "ui_adminchatwindow.h"

#include "bytebuf.h"
#include "chatline.h"
#include "chatlogwriter.h"
#include "chatsounds.h"
#include "clc_adminchat.h"
#include "globalsettings.h"
#include "svc_adminchat.h"

#include <QApplication>
#include <QDateTime>

AdminChatWindow::AdminChatWindow(IVTRNetChannel* channel, QWidget* parent)
    : TalkWindow(channel, QStringLiteral("adminchat"), parent), ui(std::make_unique<Ui::AdminChatWindow>())
{
    ui->setupUi(this);
    keepFormSize();
    ui->txtChat->attachFilterField(ui->txtFilter);
    connect(ui->cmdSend, &QPushButton::clicked, this, &AdminChatWindow::sendClicked);
    m_textColor = m_defaultTextColor;
}

AdminChatWindow::~AdminChatWindow() = default;

BoundedTextView* AdminChatWindow::view() const
{
    return ui->txtChat;
}

void AdminChatWindow::addText(const QString& text)
{
    ui->txtChat->append(text, m_textColor);
}

void AdminChatWindow::handleChat(SVC_AdminChat* message)
{
    if (!message)
        return;
    const GlobalSettings& settings = GlobalSettings::current();
    ui->txtChat->setLineLimit(settings.chatLineLimit);
    // One reading of the clock serves both the log line and the view, so their times cannot
    // differ. The log gets the full date even when timestamps are off in the view.
    const QDateTime now = QDateTime::currentDateTime();
    QString log = now.toString(QStringLiteral("[MM/dd/yyyy hh:mm:ss] "));
    if (settings.adminChatTimestamps) {
        m_textColor = chat::timeStampColor();
        addText(now.toString(QStringLiteral("[hh:mm:ss] ")));
    }
    const QString name = chat::oneLineUtf8(message->adminName, sizeof message->adminName);
    const QString separator = QStringLiteral(":  ");
    const QString text = chat::oneLineUtf8(message->text, sizeof message->text) + QLatin1Char('\n');
    m_textColor = adminNameColor();
    // Only the view gets the isolated form of the name; the log line below is built from the plain
    // one.
    addText(chat::isolated(name));
    m_textColor = chat::chatColor();
    addText(separator);
    addText(text);
    log += name + separator + text;

    sounds()->play(ChatSounds::choose(settings.adminChatTFC, settings.adminChatHL2));
    logWriter()->write(settings.adminChatLog, settings.adminChatLogPath, log);
    if (settings.adminChatFlashWindow)
        QApplication::alert(this, 0);
    m_textColor = m_defaultTextColor;
}

void AdminChatWindow::sendClicked()
{
    const QString typed = ui->txtSayText->text();
    if (typed.isEmpty())
        return;
    CLC_AdminChat msg;
    const QByteArray utf8 = typed.toUtf8();
    setUtf8Field(msg.text, utf8.constData(), utf8.size());
    // The field is emptied only when send() reports success, so text that did not go out stays
    // there to be sent again.
    if (send(msg, ui->txtChat))
        ui->txtSayText->clear();
}
