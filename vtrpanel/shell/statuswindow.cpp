#include "statuswindow.h"
#include "ui_statuswindow.h"

#include "clc_ping.h"
#include "ivtrnetchannel.h"
#include "limitstext.h"
#include "sessionstate.h"
#include "subwindowgeometry.h"
#include "util.h"

#include <QCloseEvent>
#include <QScrollBar>
#include <QTextCursor>

namespace {

const QString kGeometryName = QStringLiteral("status");

} // namespace

StatusWindow::StatusWindow(IVTRNetChannel* channel, SessionState* session, QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::StatusWindow>()), m_channel(channel), m_session(session)
{
    ui->setupUi(this);
    ui->textEdit->document()->setUndoRedoEnabled(false);
    m_defaultTextColor = ui->textEdit->textColor();
    m_textColor = m_defaultTextColor;

    connect(&m_pingTimer, &QTimer::timeout, this, &StatusWindow::sendPing);
    m_pingTimer.start(kPingIntervalMs);
}

StatusWindow::~StatusWindow() = default;

void StatusWindow::sendPing()
{
    CLC_Ping ping;
    m_channel->SendNetMessage(ping, true);
    m_pingSentTime = getcurtime();
}

void StatusWindow::pingResponse(int players, int maxplayers)
{
    const double roundTrip = getcurtime() - m_pingSentTime;
    m_session->addPingSample(roundTrip);

    const QString ms = tr("ms");
    ui->lblPing->setText(tr("Ping:") + QLatin1Char(' ') + QString::asprintf("%0.2f", roundTrip * 1000.0) +
                         ms + tr(", ") + tr("Avg: ") +
                         QString::asprintf("%0.2f", m_session->averagePing * 1000.0) + ms);
    ui->lblPlayers->setText(tr("Players:") + QLatin1Char(' ') + QString::number(players) + QLatin1Char('/') +
                            QString::number(maxplayers));
}

QString StatusWindow::formatTimeLeft(int seconds)
{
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
    ui->lblLimits->setText(tr("Limits:") + space + limitsText(*m_session));
    ui->lblFriendlyFire->setText(tr("Friendly Fire:") + space +
                                 (m_session->friendlyFire ? tr("Yes") : tr("No")));
}

void StatusWindow::addStatusText(const QString& text)
{
    QTextEdit* edit = ui->textEdit;
    const QTextCursor userCursor = edit->textCursor();
    QTextCursor end(edit->document());
    end.movePosition(QTextCursor::End);
    QScrollBar* bar = edit->verticalScrollBar();
    const int value = bar->value();
    const int maximum = bar->maximum();

    edit->setTextCursor(end);
    edit->setTextColor(m_textColor);
    edit->insertPlainText(text);

    // Someone reading further up, or holding a selection, keeps their place.
    if (userCursor.hasSelection() || value < maximum - kFollowSlack) {
        edit->setTextCursor(userCursor);
        bar->setValue(value);
    } else {
        edit->ensureCursorVisible();
    }
}

void StatusWindow::addErrorText(const QString& err)
{
    m_textColor = QColor(255, 0, 0);
    addStatusText(err);
    m_textColor = m_defaultTextColor;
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
    emit hideWindow();
    event->accept();
}
