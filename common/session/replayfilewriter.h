#pragma once

#include "replayfile.h"

#include <QCoreApplication>
#include <QString>

#include <cstdint>
#include <memory>

class QIODevice;

// Writes a replay file to a device opened for writing (a file of a whole-session recording, or a save
// file for a kept span). With addresses left out, the players' addresses are zeroed and addresses in log
// and status lines masked before anything is written.
class ReplayFileWriter
{
    Q_DECLARE_TR_FUNCTIONS(ReplayFileWriter)

public:
    explicit ReplayFileWriter(QIODevice* device, bool leaveOutAddresses = false);
    ~ReplayFileWriter();

    bool writeHeader(const replayfile::Header& header);
    bool writeRecord(uint32_t ms, const uint8_t* payload, int length);
    // Pushes what is packed so far to the device, so a recording cut short by a crash still opens.
    bool flush();
    // Ends the gzip stream. Writing after it fails.
    bool finish();
    QString errorText() const { return m_error; }

private:
    bool pack(const uint8_t* data, int length, int mode);

    struct Deflate;
    QIODevice* m_device; // not owned
    bool m_leaveOutAddresses;
    std::unique_ptr<Deflate> m_z;
    bool m_finished = false;
    QString m_error;
};
