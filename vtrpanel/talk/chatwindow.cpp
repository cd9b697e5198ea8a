/*
 * Displays player chat, watches it for the user's keywords, and sends typed text to everyone or to
 * one team. handleChat() has chat::buildLine() split a message into coloured pieces, and addText()
 * draws each with the colour, italic and background members as they stand at that moment. Those
 * members must therefore be set before each call and are reset at the end. The data stored with
 * each entry of the method box decides how sendClicked() fills the outgoing message.
 */
#include "chatwindow.h"
#include "ui_chatwindow.h"

#include "bytebuf.h"
#include "chatline.h"
#include "chatlogwriter.h"
#include "chatsounds.h"
#include "clc_playerchat.h"
#include "desktopnotifier.h"
#include "globalsettings.h"
#include "keywordalert.h"
#include "sessionstate.h"
#include "svc_playerchat.h"
#include "teamcatalogue.h"

#include <QDateTime>

ChatWindow::ChatWindow(IVTRNetChannel* channel, SessionState* session, QWidget* parent)
    : TalkWindow(channel, QStringLiteral("chat"), parent), ui(std::make_unique<Ui::ChatWindow>()),
      m_session(session), m_notifier(new DesktopNotifier(this))
{
    ui->setupUi(this);
    keepFormSize();
    ui->txtChat->attachFilterField(ui->txtFilter);
    // Needs the form set up and m_session in place, since it fills the form's combo box with the
    // session's team names.
    setupSayItems();
    connect(ui->cmdSend, &QPushButton::clicked, this, &ChatWindow::sendClicked);
    m_italic = false;
    m_textColor = m_defaultTextColor;
}

ChatWindow::~ChatWindow() = default;

BoundedTextView* ChatWindow::view() const
{
    return ui->txtChat;
}

void ChatWindow::setupSayItems()
{
    // The type of an entry's data carries meaning: a string marks a say command, an int a team
    // number. sendClicked() tells the two apart by that type alone, so a new entry must keep to
    // it.
    QComboBox* box = ui->cmbMethod;
    box->clear();
    // The say commands are the server's own words and stay untranslated.
    box->addItem(QIcon(), QStringLiteral("Say"), QStringLiteral("say"));
    box->addItem(QIcon(), QStringLiteral("Center say"), QStringLiteral("csay"));
    box->addItem(QIcon(), QStringLiteral("Bottom say"), QStringLiteral("bsay"));
    box->insertSeparator(box->count());
    // Teams whose session name starts with "Unknown" get no entry, so a team's position in the box
    // is not its number; the number travels as the entry's data.
    for (int team = 0; team <= 5; ++team) {
        if (m_session->teamName(team).startsWith(QLatin1String("Unknown")))
            continue;
        // The team's name as the players table shows it, in the user's language.
        box->addItem(QIcon(), tr("Say to %1 team").arg(m_session->tables->displayTeamName(team)), team);
    }
    box->setCurrentIndex(0);
}

void ChatWindow::addText(const QString& text)
{
    ui->txtChat->append(text, m_textColor, m_italic, m_background);
}

void ChatWindow::handleChat(SVC_PlayerChat* message)
{
    if (!message)
        return;
    const GlobalSettings& settings = GlobalSettings::current();
    ui->txtChat->setLineLimit(settings.chatLineLimit);
    const chat::Line line = chat::buildLine(*message, *m_session, QDateTime::currentDateTime());
    // Name and text are searched as one string, so a keyword in the sender's name raises the alert
    // too. The space keeps the end of the name from running into the first word of the text.
    const bool alerted =
        !KeywordAlert::firstMatch(settings.alertKeywords, line.sender + QLatin1Char(' ') + line.text)
             .isEmpty();
    // Chosen before anything is appended, so the timestamp and all pieces carry the mark; an
    // invalid colour stands for no mark.
    m_background = alerted ? ui->txtChat->markBackground() : QColor();
    m_italic = line.italic;
    if (settings.chatTimestamps) {
        m_textColor = chat::timeStampColor();
        addText(line.timeStamp);
    }
    for (int i = 0; i < line.pieceCount; ++i) {
        m_textColor = line.pieces[i].color;
        addText(line.pieces[i].text);
    }
    sounds()->play(ChatSounds::choose(settings.chatTFC, settings.chatHL2));
    logWriter()->write(settings.chatLog, settings.chatLogPath, line.logText);
    if (alerted)
        alert(line.sender, line.text);
    m_italic = false;
    m_background = QColor();
    m_textColor = m_defaultTextColor;
}

void ChatWindow::alert(const QString& sender, const QString& text)
{
    // In front of the console the marked line is enough.
    if (isActiveWindow())
        return;
    // The host name is reduced to one line for use in the notification's title; when it is empty,
    // the title leaves the server out.
    const QString server = chat::oneLine(m_session->hostname);
    const QString summary = server.isEmpty() ? tr("Chat alert") : tr("Chat alert on %1").arg(server);
    m_notifier->notify(summary, sender.isEmpty() ? text : sender + QStringLiteral(": ") + text);
}

void ChatWindow::sendClicked()
{
    const QString typed = ui->txtSayText->text();
    if (typed.isEmpty())
        return;
    CLC_PlayerChat msg;
    const QVariant data = ui->cmbMethod->currentData();
    // With "Center say" chosen the data is "csay", giving sayMode 1 and team 0; with the entry for
    // team 2 it is the int 2, giving sayMode 3 and team 2.
    if (data.type() == QVariant::String) {
        const QString mode = data.toString();
        msg.sayMode = mode == QLatin1String("csay") ? 1 : (mode == QLatin1String("bsay") ? 2 : 0);
        msg.team = 0;
    } else {
        msg.sayMode = 3;
        msg.team = uint16_t(data.toInt());
    }
    const QByteArray utf8 = typed.toUtf8();
    // The size passed is in UTF-8 bytes, which can exceed the number of characters typed: "é"
    // counts as two.
    setUtf8Field(msg.text, utf8.constData(), utf8.size());
    if (send(msg, ui->txtChat))
        ui->txtSayText->clear();
}
