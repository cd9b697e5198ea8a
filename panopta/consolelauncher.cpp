/*
 * Finds the console's executable and starts it as a process of its own, with the server name and
 * an optional SteamID as arguments. open asks program() on each call, so a path given to
 * setProgram wins and otherwise the search is run again.
 */
#include "consolelauncher.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace {

const char kConsoleName[] = "vtrpanel";

bool isProgram(const QString& path)
{
    // The isFile test matters because a directory named like the program can also count as
    // executable.
    const QFileInfo info(path);
    return info.isFile() && info.isExecutable();
}

} // namespace

QString ConsoleLauncher::findConsole()
{
    const QDir here(QCoreApplication::applicationDirPath());
    const QString name = QLatin1String(kConsoleName);
    // The first hit wins. Run from /build/panopta, the second candidate becomes
    // /build/vtrpanel/vtrpanel, as one arg call fills both %1.
    const QString candidates[] = {
        here.filePath(name),                                 // installed side by side
        here.filePath(QStringLiteral("../%1/%1").arg(name)), // the build tree
    };
    for (const QString& candidate : candidates) {
        if (isProgram(candidate))
            return QDir::cleanPath(candidate);
    }
    return QStandardPaths::findExecutable(name);
}

QStringList ConsoleLauncher::argumentsFor(const QString& serverName, quint64 steamId)
{
    // The arguments go over as a list without a shell, so a name with spaces stays one argument.
    QStringList args{QStringLiteral("--server"), serverName};
    if (steamId != 0)
        args << QStringLiteral("--select") << QString::number(steamId);
    return args;
}

bool ConsoleLauncher::open(const QString& serverName, QString* error, quint64 steamId) const
{
    const QString console = program();
    if (console.isEmpty()) {
        *error = QCoreApplication::translate("ConsoleLauncher", "The console (%1) was not found.")
                     .arg(QLatin1String(kConsoleName));
        return false;
    }
    // Detached: the console lives on when the monitor ends.
    if (!QProcess::startDetached(console, argumentsFor(serverName, steamId))) {
        *error = QCoreApplication::translate("ConsoleLauncher", "The console (%1) could not be started.")
                     .arg(console);
        return false;
    }
    return true;
}
