#include "rconwindow.h"
#include "ui_rconwindow.h"

#include "bytebuf.h"
#include "clc_rcon.h"
#include "commandhistory.h"
#include "globalsettings.h"
#include "ivtrnetchannel.h"
#include "rconlogformat.h"

#include <QFontDatabase>
#include <QKeyEvent>

RconWindow::RconWindow(IVTRNetChannel* channel, QWidget* parent)
    : TalkWindow(channel, QStringLiteral("rcon"), parent), ui(std::make_unique<Ui::RconWindow>()),
      m_history(std::make_unique<CommandHistory>())
{
    ui->setupUi(this);
    keepFormSize();
    ui->txtLog->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    ui->txtLog->attachFilterField(ui->txtFilter);
    connect(ui->cmdClear, &QPushButton::clicked, ui->txtLog, &BoundedTextView::clearLines);
    connect(ui->cmdRun, &QPushButton::clicked, this, &RconWindow::runClicked);
    ui->txtCmd->installEventFilter(this);
    // Opening the window is for typing a command; the log comes first in the tab order only for reading.
    setFocusProxy(ui->txtCmd);
    m_textColor = m_defaultTextColor;
    m_italic = false;
}

// Defined here, where the types held by both unique_ptr members are complete; the header only
// forward-declares them.
RconWindow::~RconWindow() = default;

BoundedTextView* RconWindow::view() const
{
    return ui->txtLog;
}

void RconWindow::addText(const QString& text)
{
    ui->txtLog->append(text, m_textColor, m_italic);
}

void RconWindow::addLogText(const QString& text)
{
    ui->txtLog->setLineLimit(GlobalSettings::current().chatLineLimit);
    if (ui->chkSuppress->isChecked() && RconLogFormat::startsWithTimeStamp(text))
        return;
    const QVector<RconLogFormat::Piece> pieces =
        RconLogFormat::pieces(text, ui->chkTimestamps->isChecked(), ui->chkColor->isChecked());
    for (const RconLogFormat::Piece& piece : pieces) {
        m_textColor = piece.color.isValid() ? piece.color : m_defaultTextColor;
        addText(piece.text);
    }
    m_textColor = m_defaultTextColor;
    // An answer without a line break must not run on into the next one.
    ui->txtLog->endLine();
}

void RconWindow::addCommandText(const QString& text)
{
    m_italic = true;
    addText(text);
    m_italic = false;
}

void RconWindow::runClicked()
{
    const QString command = ui->txtCmd->text();
    if (command.isEmpty())
        return;
    CLC_Rcon msg;
    const QByteArray utf8 = command.toUtf8();
    setUtf8Field(msg.command, utf8.constData(), utf8.size());
    // Echoed only when it goes out; otherwise the view says it did not, and the command stays in the field.
    if (!m_channel || !m_channel->canSend()) {
        send(msg, ui->txtLog);
        return;
    }
    // The history learns a password set here before the echo, which shows it as stars.
    m_history->add(command);
    addCommandText(m_history->masked(command) + QLatin1Char('\n'));
    send(msg, ui->txtLog);
}

bool RconWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui->txtCmd && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            const QString shown = key == Qt::Key_Up ? m_history->previous(ui->txtCmd->text())
                                                    : m_history->next(ui->txtCmd->text());
            ui->txtCmd->setText(shown);
            // Consumed here, so the line edit does not handle the arrow key as well.
            return true;
        }
        // Any other key press ends the walk, so the next Up starts from the text then in the
        // field.
        m_history->resetWalk();
    }
    return TalkWindow::eventFilter(watched, event);
}
