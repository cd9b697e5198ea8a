#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <vector>

// The console's replay file: a gzip stream of a header, then one record per handled server message.
//   header: "VTRREPLAY", u16 format version, then four texts (u16 byte length, UTF-8): server name, address,
//           game directory, start time as UTC text (ISO 8601, "2026-12-31T14:02:51Z")
//   record: u32 milliseconds since the start, u16 payload length, the payload (type byte first) as sent
// Integers are big-endian, as on the wire.
namespace replayfile {

constexpr char kMagic[] = "VTRREPLAY";
constexpr int kMagicLength = 9;
constexpr uint16_t kVersion = 1;
// Longest text of the header; a longer one makes the file unreadable.
constexpr int kMaxTextBytes = 1024;
// A file that unpacks to more than this is read up to here and called damaged.
constexpr qint64 kMaxUnpackedBytes = qint64(512) * 1024 * 1024;

struct Header
{
    QString serverName;
    QString address;
    QString game;
    QString startUtc;
};

struct Record
{
    uint32_t ms = 0;
    uint32_t offset = 0; // into Contents::payloads
    uint16_t length = 0;
};

struct Contents
{
    Header header;
    QByteArray payloads; // every record's payload, one after the other
    std::vector<Record> records;
    // The file ended inside a record or its packing was broken: the records up to the last whole one are
    // here.
    bool damaged = false;

    const uint8_t* payload(const Record& r) const
    {
        return reinterpret_cast<const uint8_t*>(payloads.constData()) + r.offset;
    }
};

} // namespace replayfile
