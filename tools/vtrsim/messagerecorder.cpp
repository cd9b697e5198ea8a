/*
 * Appends received messages to a file as compact JSON, one object per line. The public record
 * methods each choose a name and a field object and hand them to write(), which adds the time and
 * the transport. Until open() has opened a file, write() drops everything.
 */
#include "messagerecorder.h"

#include "ivtrnetmessage.h"
#include "messagefields.h"

#include <QCoreApplication>
#include <QJsonDocument>

MessageRecorder::MessageRecorder()
{
    // Times count from construction, not from open().
    m_clock.start();
}

bool MessageRecorder::open(const QString& fileName, QString* error)
{
    // Success with the file left closed; write() then returns early.
    if (fileName.isEmpty())
        return true;
    m_file.setFileName(fileName);
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        *error = QCoreApplication::translate("MessageRecorder", "Cannot write the record file %1: %2")
                     .arg(fileName, m_file.errorString());
        return false;
    }
    return true;
}

void MessageRecorder::record(const char* via, const IVTRNetMessage& msg)
{
    write(via, QString::fromLatin1(msg.GetName()), clientMessageFields(msg));
}

void MessageRecorder::recordLogin(const QString& username, const QString& password)
{
    write("tcp", QStringLiteral("login"), {{"username", username}, {"password", password}});
}

void MessageRecorder::recordUnknown(const char* via, int type)
{
    write(via, QStringLiteral("unknown"), {{"type", type}});
}

void MessageRecorder::write(const char* via, const QString& name, const QJsonObject& fields)
{
    if (!m_file.isOpen())
        return;
    // Nanoseconds become seconds as a fraction: 1500000000 gives 1.5.
    const QJsonObject line{{"time", double(m_clock.nsecsElapsed()) / 1e9},
                           {"via", QString::fromLatin1(via)},
                           {"name", name},
                           {"fields", fields}};
    m_file.write(QJsonDocument(line).toJson(QJsonDocument::Compact));
    m_file.write("\n", 1);
    m_file.flush();
}
