#pragma once

#include <QString>
#include <QStringList>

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

    static QStringList argumentsFor(const QString& serverName);
    // Returns false (with `error` set) when no console could be started.
    bool open(const QString& serverName, QString* error) const;

private:
    QString m_program;
};
