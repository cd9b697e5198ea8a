#pragma once

#include <QElapsedTimer>
#include <QFile>
#include <QJsonObject>

class IVTRNetMessage;

// Writes one JSON object per received message, so tests can check what a console really sent:
// {"time": seconds since start, "via": "tcp"|"udp", "name": ..., "fields": {...}}. Every line is flushed at
// once, so a reader sees it while the simulator still runs.
class MessageRecorder
{
public:
    MessageRecorder();

    // Without a file name nothing is recorded. False with *error when the file cannot be written.
    bool open(const QString& fileName, QString* error);
    bool isOpen() const { return m_file.isOpen(); }

    void record(const char* via, const IVTRNetMessage& msg);
    // The login request has no class; the simulator may keep its password because it is only a test peer.
    void recordLogin(const QString& username, const QString& password);
    void recordUnknown(const char* via, int type);

private:
    void write(const char* via, const QString& name, const QJsonObject& fields);

    QElapsedTimer m_clock;
    QFile m_file;
};
