/*
 * Shows the session's figures and a log that folds repeated lines into one with a count. Two
 * timers run only while the session is live: one sends pings, whose answers come back through
 * pingResponse, the other counts the time left down from the server's last figure. The other
 * figures change when updateInfo or pingResponse is called. Status, server and error texts all go
 * through appendLine, which compares each with the last line and its colour.
 */
#include "statuswindow.h"
#include "ui_statuswindow.h"

#include "boundedtextview.h"
#include "clc_ping.h"
#include "ivtrnetchannel.h"
#include "limitstext.h"
#include "sessionstate.h"
#include "subwindowgeometry.h"
#include "util.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLocale>
#include <QTextBlock>
#include <QTextCursor>

namespace {

// Saving and loading must use the same name, or the stored geometry is not found again.
const QString kGeometryName = QStringLiteral("status");

} // namespace

StatusWindow::StatusWindow(IVTRNetChannel* channel, SessionState* session, QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::StatusWindow>()), m_channel(channel), m_session(session)
{
    ui->setupUi(this);
    // The log is only ever added to by the program, so an undo history would just cost memory.
    ui->textEdit->document()->setUndoRedoEnabled(false);
    ui->textEdit->setFollowSlack(kFollowSlack);
    // Invalid: the palette's text colour, which follows a dark theme.
    m_defaultTextColor = QColor();
    m_textColor = m_defaultTextColor;

    connect(&m_pingTimer, &QTimer::timeout, this, &StatusWindow::sendPing);
    m_pingTimer.setInterval(kPingIntervalMs);
    connect(&m_clockTimer, &QTimer::timeout, this, &StatusWindow::showLimits);
    m_clockTimer.setInterval(1000);
    // Starts with the figures greyed out and both timers stopped; the labels it touches exist
    // since setupUi.
    setLive(false);

    m_rewind = new QLabel(this);
    m_rewind->setObjectName(QStringLiteral("lblRewind"));
    m_rewind->setAccessibleName(tr("Rewind"));
    m_rewind->hide();
    ui->verticalLayout_2->addWidget(m_rewind);
}

void StatusWindow::setRewindText(const QString& text)
{
    m_rewind->setText(text);
    // An empty text hides the label, so it takes no room in the layout.
    m_rewind->setVisible(!text.isEmpty());
}

BoundedTextView* StatusWindow::log() const
{
    return ui->textEdit;
}

void StatusWindow::setLineLimit(int lines)
{
    ui->textEdit->setLineLimit(lines);
}

void StatusWindow::setLive(bool live)
{
    m_live = live;
    if (live) {
        // A QTimer waits a full interval first, so the cycle's first ping goes out 2 s after the
        // session goes live.
        m_pingTimer.start();
        m_clockTimer.start();
    } else {
        m_pingTimer.stop();
        m_clockTimer.stop();
    }
    const QString stale = live ? QString() : tr("Not live: the connection is closed");
    for (QLabel* figure : {ui->lblPing, ui->lblPlayers, ui->lblMap, ui->lblLimits, ui->lblFriendlyFire}) {
        figure->setEnabled(live);
        figure->setToolTip(stale);
    }
}

// Defined here because the header only declares Ui::StatusWindow, and the unique_ptr needs the
// complete type to delete it.
StatusWindow::~StatusWindow() = default;

void StatusWindow::sendPing()
{
    CLC_Ping ping;
    m_channel->SendNetMessage(ping, true);
    // One send time is kept, that of the latest ping; pingResponse measures from it.
    m_pingSentTime = getcurtime();
}

void StatusWindow::pingResponse(int players, int maxplayers)
{
    const double roundTrip = getcurtime() - m_pingSentTime;
    // The sample is added before averagePing is read below. Times are in seconds and shown in
    // milliseconds: 0.0456 s reads as 45.60.
    m_session->addPingSample(roundTrip);

    const QString ms = tr("ms");
    // Figures in the user's own number format (12,34 in German).
    const QLocale locale;
    ui->lblPing->setText(tr("Ping:") + QLatin1Char(' ') + locale.toString(roundTrip * 1000.0, 'f', 2) + ms +
                         tr(", ") + tr("Avg: ") + locale.toString(m_session->averagePing * 1000.0, 'f', 2) +
                         ms);
    ui->lblPlayers->setText(tr("Players:") + QLatin1Char(' ') + QString::number(players) + QLatin1Char('/') +
                            QString::number(maxplayers));
}

QString StatusWindow::formatTimeLeft(int seconds)
{
    // The leading colons reach the free function; without them the method would call itself
    // without end. The same holds for limitsText.
    return ::formatTimeLeft(seconds);
}

QString StatusWindow::limitsText(const SessionState& session)
{
    return ::limitsText(session);
}

void StatusWindow::updateInfo()
{
    const QChar space(QLatin1Char(' '));
    ui->lblMap->setText(tr("Map:") + space + QString::fromLatin1(m_session->mapName));
    // Has to be set before showLimits, or the seconds since the previous figure would be taken off
    // the new one too.
    m_timeLeftSince = getcurtime();
    showLimits();
    ui->lblFriendlyFire->setText(tr("Friendly Fire:") + space +
                                 (m_session->friendlyFire ? tr("Yes") : tr("No")));
}

void StatusWindow::showLimits()
{
    const int passed = int(getcurtime() - m_timeLeftSince);
    // Each tick counts from the server's figure and leaves the session untouched: 600 s after 45 s
    // gives 555, and 20 s after 31 s stops at 0. Zero or a negative figure is passed on unchanged.
    const int timeLeft = m_session->timeLeft > 0 ? qMax(0, m_session->timeLeft - passed) : m_session->timeLeft;
    const QString text = tr("Limits:") + QLatin1Char(' ') + ::limitsText(*m_session, timeLeft);
    // Runs every second, so the label is left alone when its text would stay the same.
    if (text != ui->lblLimits->text())
        ui->lblLimits->setText(text);
}

void StatusWindow::addStatusText(const QString& text)
{
    appendLine(text, m_textColor);
}

// Empty text is passed on as it is and dropped by appendLine, so it does not leave a blank line.
void StatusWindow::addServerText(const QString& text)
{
    // A server's message ends its own line: one without a line break must not run on into the next.
    if (!text.isEmpty() && !text.endsWith(QLatin1Char('\n')))
        appendLine(text + QLatin1Char('\n'), m_textColor);
    else
        appendLine(text, m_textColor);
}

void StatusWindow::appendLine(const QString& text, const QColor& color)
{
    if (text.isEmpty())
        return;
    // One whole line, the same as the one before: the count goes up instead of the log.
    const bool wholeLine = text.endsWith(QLatin1Char('\n')) && text.count(QLatin1Char('\n')) == 1;
    const QString line = wholeLine ? text.left(text.size() - 1) : QString();
    if (wholeLine && m_lastLineCount > 0 && line == m_lastLine && color == m_lastLineColor) {
        BoundedTextView* view = ui->textEdit;
        // Appended text that is still waiting has to be in the document before its last blocks are
        // looked at.
        view->flush();
        // Every line ends with a line break: the counted line is the block before the empty last one.
        const QTextBlock counted = view->document()->lastBlock().previous();
        // Matches both the plain line and one that already carries a count. If the block holds
        // something else, the text is appended as a new line.
        if (counted.isValid() && counted.text().startsWith(line)) {
            ++m_lastLineCount;
            // The selection spans the block without its line break, so the old count is replaced
            // along with the line: a third "Lost" turns "Lost (×2)" into "Lost (×3)". The format
            // of the block's first fragment keeps the line's colour.
            QTextCursor cursor(counted);
            cursor.movePosition(QTextCursor::StartOfBlock);
            cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
            const QTextCharFormat format = counted.begin().fragment().charFormat();
            cursor.insertText(tr("%1 (\u00d7%2)").arg(line).arg(m_lastLineCount), format);
            return;
        }
    }
    ui->textEdit->append(text, color);
    // Text without a line end runs on into whatever comes next, which is then no repeat.
    m_lastLine = line;
    // The count tells two cases with an empty m_lastLine apart: a blank line has 1 and can repeat,
    // text without a line end has 0 and cannot.
    m_lastLineCount = wholeLine ? 1 : 0;
    m_lastLineColor = color;
}

void StatusWindow::addErrorText(const QString& err)
{
    // The colour is part of the comparison, so an error is not counted together with a status line
    // of the same words in another colour.
    appendLine(err, QColor(255, 0, 0));
}

void StatusWindow::wavOutError(const QString& err)
{
    addErrorText(err);
}

void StatusWindow::saveState()
{
    SubWindowGeometry::save(this, kGeometryName);
}

void StatusWindow::loadState()
{
    SubWindowGeometry::load(this, kGeometryName);
}

void StatusWindow::closeEvent(QCloseEvent* event)
{
    // The signal lets the owner react to the window going away, for instance in its menus, before
    // the close is accepted.
    emit hideWindow();
    event->accept();
}
