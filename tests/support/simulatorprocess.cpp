/*
 * Starts the simulator as a child process, learns its port and fingerprint from the first two
 * lines of its standard output, and ends it again. Standard error gathers in m_stderr, which both
 * standardError() and stop() add to. A start() that gets no usable port stops the process itself.
 */
#include "simulatorprocess.h"
#include "slowbuild.h"

#include <QFile>
#include <QJsonDocument>

#include <QDeadlineTimer>
#include <QProcessEnvironment>

#include <cstdio>

// The option is looked for as an argument of its own, with the port in the next one: "--port",
// "4000" is kept, while "--port=4000" would still get "--port", "0" appended.
SimulatorProcess::SimulatorProcess(const QStringList& extraArgs, const QString& program)
    : m_program(program.isEmpty() ? QProcessEnvironment::systemEnvironment().value(QStringLiteral("VTRSIM"))
                                  : program),
      m_args(extraArgs)
{
    // A test that brings a simulator back on the port of an earlier one names it; otherwise any free port.
    if (!m_args.contains(QStringLiteral("--port")))
        m_args << QStringLiteral("--port") << QStringLiteral("0");
}

SimulatorProcess::~SimulatorProcess()
{
    // Comes before the search below, so that what a running simulator writes while it shuts down
    // is searched too.
    stop();
    // A sanitizer's report from the simulator goes to the test's log, where the test run finds it.
    if (m_stderr.contains("runtime error:") || m_stderr.contains("Sanitizer"))
        std::fputs(m_stderr.constData(), stderr);
}

QString SimulatorProcess::standardError()
{
    m_stderr += m_process.readAllStandardError();
    return QString::fromUtf8(m_stderr);
}

bool SimulatorProcess::start(int timeoutMs)
{
    timeoutMs *= kSlowBuildFactor; // an instrumented simulator makes its certificate slowly
    if (m_program.isEmpty()) {
        m_error = QStringLiteral("no simulator: VTRSIM is not set");
        return false;
    }
    m_process.setProgram(m_program);
    m_process.setArguments(m_args);
    m_process.start(QIODevice::ReadOnly);
    if (!m_process.waitForStarted(timeoutMs)) {
        m_error = QStringLiteral("cannot start %1: %2").arg(m_program, m_process.errorString());
        return false;
    }

    // One deadline covers all the reads together. Output may arrive in pieces, so they are joined
    // until two line ends are in.
    const QDeadlineTimer deadline(timeoutMs);
    QByteArray out;
    while (out.count('\n') < 2 && !deadline.hasExpired() && m_process.state() == QProcess::Running) {
        if (!m_process.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime()))))
            break;
        out += m_process.readAllStandardOutput();
    }
    const QList<QByteArray> lines = out.split('\n');
    // Two finished lines split into at least three pieces, the last one possibly empty, so a
    // fingerprint line cut off halfway is not accepted.
    if (lines.size() >= 3 && lines.at(0).startsWith("listening on ") && lines.at(1).startsWith("sha256:")) {
        bool ok = false;
        // 13 is the length of "listening on ", so "listening on 4000" gives 4000.
        m_port = quint16(lines.at(0).mid(13).trimmed().toUInt(&ok));
        m_fingerprint = QString::fromLatin1(lines.at(1).trimmed());
        if (ok && m_port != 0)
            return true;
    }
    // The two outputs are filled in by a single arg() call, so a "%4" inside the simulator's own
    // text is not taken for a placeholder.
    m_error = QStringLiteral("%1 did not report its port within %2 ms; stdout: %3; stderr: %4")
                  .arg(m_program)
                  .arg(timeoutMs)
                  .arg(QString::fromUtf8(out), standardError());
    stop();
    return false;
}

void SimulatorProcess::stop()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.terminate();
    if (!m_process.waitForFinished(3000)) {
        m_process.kill();
        m_process.waitForFinished(3000);
    }
    // Read after the wait, when the process has written its last.
    m_stderr += m_process.readAllStandardError();
}

QList<QJsonObject> SimulatorProcess::recordedMessages(const QString& recordFile, const QString& name)
{
    QList<QJsonObject> found;
    QFile file(recordFile);
    if (!file.open(QIODevice::ReadOnly))
        return found;
    for (const QByteArray& line : file.readAll().split('\n')) {
        // A line that is not a JSON object, such as the empty piece after the last line end,
        // becomes an empty object whose name is an empty string.
        const QJsonObject o = QJsonDocument::fromJson(line).object();
        if (o.value(QStringLiteral("name")).toString() == name)
            found << o.value(QStringLiteral("fields")).toObject();
    }
    return found;
}
