/*
 * Appends chat lines to a log file that stays open between calls. write() drives the rest: it
 * opens the file when the given path differs from m_path, then writes and flushes. After a failure
 * m_failed makes later calls return early, until close() clears it.
 */
#include "chatlogwriter.h"

#include "datafiles.h"

#include <QDir>
#include <QFileInfo>

ChatLogWriter::ChatLogWriter(QObject* parent) : QObject(parent) {}

ChatLogWriter::~ChatLogWriter() = default;

QString ChatLogWriter::resolve(const QString& path)
{
    // An empty path stays empty and does not turn into the data directory itself.
    if (path.isEmpty() || QDir::isAbsolutePath(path))
        return path;
    return QDir(DataFiles::userDirectory()).filePath(path);
}

bool ChatLogWriter::write(bool enabled, const QString& path, const QString& line)
{
    if (!enabled || path.isEmpty()) {
        close();
        return false;
    }
    if (path != m_path) {
        close();
        m_path = path;
        m_failed = !open(path);
    }
    if (m_failed)
        return false;
    const QByteArray bytes = line.toUtf8();
    // QFile buffers its output, so a full disk may show up only in flush().
    if (m_file.write(bytes) != bytes.size() || !m_file.flush()) {
        // Reported before close(), which resets the error string.
        fail(m_file.errorString());
        m_file.close();
        m_failed = true;
        return false;
    }
    return true;
}

bool ChatLogWriter::open(const QString& path)
{
    const QString file = resolve(path);
    m_file.setFileName(file);
    // A relative name lands in the data directory, which may not exist yet on a first run.
    if (!QDir::isAbsolutePath(path))
        QDir().mkpath(QFileInfo(file).absolutePath());
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text)) {
        fail(m_file.errorString());
        return false;
    }
    return true;
}

void ChatLogWriter::fail(const QString& reason)
{
    emit problem(
        tr("Cannot write chat log %1: %2\n").arg(QDir::toNativeSeparators(m_file.fileName()), reason));
}

void ChatLogWriter::close()
{
    if (m_file.isOpen())
        m_file.close();
    m_path.clear();
    m_failed = false;
}
