#pragma once

#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>

// Runs the simulated server as a real process for one test. It listens on a free port (--port 0) unless the
// arguments name one; start() waits, bounded, for its "listening on PORT" and "sha256:" lines. The destructor
// stops it.
class SimulatorProcess
{
public:
    // program empty: the path in $VTRSIM.
    explicit SimulatorProcess(const QStringList& extraArgs = {}, const QString& program = {});
    ~SimulatorProcess();

    SimulatorProcess(const SimulatorProcess&) = delete;
    SimulatorProcess& operator=(const SimulatorProcess&) = delete;

    bool start(int timeoutMs = 10000);
    // Terminates, then kills after a short grace; safe to call twice.
    void stop();

    quint16 port() const { return m_port; }
    // "sha256:" + lower-case hex, as printed by the simulator.
    QString fingerprint() const { return m_fingerprint; }
    // Why start() failed, with whatever the process wrote on standard error.
    QString errorString() const { return m_error; }
    QString standardError();
    QProcess& process() { return m_process; }

    // The fields of every message called `name` in a --record file (one JSON object a line, with "name"
    // and "fields"); empty when the file cannot be read.
    static QList<QJsonObject> recordedMessages(const QString& recordFile, const QString& name);

private:
    QString m_program;
    QStringList m_args;
    QProcess m_process;
    QByteArray m_stderr;
    quint16 m_port = 0;
    QString m_fingerprint;
    QString m_error;
};
