/*
 * Puts a session's limits into one line, such as "30 min (12m:05s left), 50 frags (8 remaining)".
 * A limit of 0 means none and is left out, except for the time limit, whose absence is spelled
 * out. The shorter limitsText passes on the session's own timeLeft, and formatTimeLeft renders the
 * seconds.
 */
#include "limitstext.h"

#include "sessionstate.h"

#include <QCoreApplication>

QString formatTimeLeft(int s)
{
    if (s < 0)
        s = 0;
    // Each unit has the larger ones taken off. 93784 s gives 1 day, 26 - 24 = 2 hours, 1563 - 26 *
    // 60 = 3 minutes and 4 seconds: "1d:2h:03m:04s".
    const int days = s / 86400;
    const int hours = s / 3600 - days * 24;
    const int minutes = s / 60 - (s / 3600) * 60;
    const int seconds = s - (s / 60) * 60;
    if (days > 0)
        return QString::asprintf("%id:%ih:%02im:%02is", days, hours, minutes, seconds);
    if (hours > 0)
        return QString::asprintf("%ih:%02im:%02is", hours, minutes, seconds);
    // Minutes stay even at zero: 59 s is "00m:59s".
    return QString::asprintf("%02im:%02is", minutes, seconds);
}

QString limitsText(const SessionState& session)
{
    return limitsText(session, session.timeLeft);
}

QString limitsText(const SessionState& session, int timeLeft)
{
    const QString sep = QStringLiteral(", ");
    const QChar space(QLatin1Char(' '));
    QString text;
    if (session.timeLimit != 0) {
        text = QString::number(session.timeLimit) + space +
               QCoreApplication::translate("StatusWindow", "min") + QStringLiteral(" (") +
               formatTimeLeft(timeLeft) + space +
               QCoreApplication::translate("StatusWindow", "left") + QLatin1Char(')');
    } else {
        text = QCoreApplication::translate("StatusWindow", "No time limit");
    }
    if (session.maxRounds != 0)
        text += sep + QString::number(session.maxRounds) + space +
                QCoreApplication::translate("StatusWindow", "rounds");
    if (session.teamScoreLimit != 0)
        text += sep + QString::number(session.teamScoreLimit) + space +
                QCoreApplication::translate("StatusWindow", "team score");
    if (session.fragLimit != 0) {
        text += sep + QString::number(session.fragLimit) + space +
                QCoreApplication::translate("StatusWindow", "frags") + QStringLiteral(" (") +
                QString::number(session.fragsLeft) + space +
                QCoreApplication::translate("StatusWindow", "remaining") + QLatin1Char(')');
    }
    return text;
}
