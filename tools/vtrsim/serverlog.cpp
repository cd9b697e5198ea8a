/*
 * Formats server log lines and the player identifiers used in them, without keeping any state.
 */
#include "serverlog.h"

#include "simplayer.h"

QString ServerLog::stamp(const QDateTime& when)
{
    // Quoted parts are literal; hh without an AM/PM marker counts 00 to 23.
    return when.toString(QStringLiteral("'L 'MM/dd/yyyy' - 'hh:mm:ss': '"));
}

QString ServerLog::line(const QDateTime& when, const QString& event)
{
    return stamp(when) + event + QLatin1Char('\n');
}

QString ServerLog::steamId3(const SimPlayer& player)
{
    return QStringLiteral("[U:1:%1]").arg(player.accountId);
}

// For example "Wren<12><[U:1:77]><Red>".
QString ServerLog::playerToken(const SimPlayer& player, const QString& teamName)
{
    // One pass of arg(), so a name holding "%2" stays as it is.
    return QStringLiteral("\"%1<%2><%3><%4>\"")
        .arg(player.name, QString::number(player.userId), steamId3(player), teamName);
}
