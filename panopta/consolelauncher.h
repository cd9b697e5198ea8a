#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

// Starts the console for one saved server: `vtrpanel --server NAME`, which opens its login window on that
// server and logs in with what is saved for it.
class ConsoleLauncher
{
public:
    // The console beside this program (installed together, or both in one build tree), else on the PATH.
    static QString findConsole();

    // Empty: found as above when starting.
    void setProgram(const QString& program) { m_program = program; }
    QString program() const { return m_program.isEmpty() ? findConsole() : m_program; }

    // With a SteamID the console selects that player once they are on the server (--select).
    static QStringList argumentsFor(const QString& serverName, quint64 steamId = 0);
    // Returns false (with `error` set) when no console could be started. A console that runs already takes
    // the request itself (one console per desktop).
    bool open(const QString& serverName, QString* error, quint64 steamId = 0) const;

private:
    QString m_program;
};
