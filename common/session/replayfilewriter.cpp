/*
 * Packs a replay into one gzip stream and writes it to the device as it goes. The header and each
 * record are laid out as big-endian bytes and handed to pack(), which is where data is compressed
 * and reaches the device. The header has to go first, then records in time order, then finish().
 * The first error is kept in m_error and makes later packing fail, so nothing is added behind a
 * broken spot.
 */
#include "replayfilewriter.h"

#include "addressmask.h"

#include <QIODevice>

#include <zlib.h>

#include <cstring>

// Keeps zlib's types out of the header. ready records that deflateInit2 succeeded, since only then
// may deflateEnd run.
struct ReplayFileWriter::Deflate
{
    z_stream stream{};
    bool ready = false;
};

namespace {

constexpr int kGzipWindowBits = 15 + 16; // zlib's way of asking for a gzip wrapper
constexpr int kOutChunk = 16384;

// High byte first: 300 becomes 01 2C. Bits above the low 16 are dropped.
void putU16(uint8_t* p, uint32_t v)
{
    p[0] = uint8_t(v >> 8);
    p[1] = uint8_t(v);
}

void putU32(uint8_t* p, uint32_t v)
{
    p[0] = uint8_t(v >> 24);
    p[1] = uint8_t(v >> 16);
    p[2] = uint8_t(v >> 8);
    p[3] = uint8_t(v);
}

} // namespace

ReplayFileWriter::ReplayFileWriter(QIODevice* device, bool leaveOutAddresses)
    : m_device(device), m_leaveOutAddresses(leaveOutAddresses), m_z(std::make_unique<Deflate>())
{
    m_z->ready = deflateInit2(&m_z->stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, kGzipWindowBits, 8,
                              Z_DEFAULT_STRATEGY) == Z_OK;
    if (!m_z->ready)
        m_error = tr("The packer could not be started.");
}

// Only frees zlib's memory. Without an earlier finish() the gzip stream has no end.
ReplayFileWriter::~ReplayFileWriter()
{
    if (m_z->ready)
        deflateEnd(&m_z->stream);
}

bool ReplayFileWriter::pack(const uint8_t* data, int length, int mode)
{
    if (!m_z->ready || m_finished || !m_error.isEmpty())
        return false;
    z_stream& z = m_z->stream;
    z.next_in = const_cast<Bytef*>(data);
    z.avail_in = uInt(length);
    uint8_t out[kOutChunk];
    do {
        z.next_out = out;
        z.avail_out = kOutChunk;
        const int rc = deflate(&z, mode);
        // Other codes are no failure here: Z_BUF_ERROR, for one, only means there was nothing left
        // to do.
        if (rc == Z_STREAM_ERROR) {
            m_error = tr("The packer failed.");
            return false;
        }
        const qint64 produced = kOutChunk - qint64(z.avail_out);
        if (produced > 0 && m_device->write(reinterpret_cast<const char*>(out), produced) != produced) {
            m_error = m_device->errorString();
            return false;
        }
    } while (z.avail_out == 0 || (mode == Z_FINISH && z.avail_in > 0));
    return true;
}

bool ReplayFileWriter::writeHeader(const replayfile::Header& header)
{
    QByteArray bytes(replayfile::kMagic, replayfile::kMagicLength);
    uint8_t word[2];
    putU16(word, replayfile::kVersion);
    bytes.append(reinterpret_cast<const char*>(word), 2);
    for (const QString* text : {&header.serverName, &header.address, &header.game, &header.startUtc}) {
        QByteArray utf8 = text->toUtf8();
        // Cut at a character boundary, so the reader never meets half a character.
        while (utf8.size() > replayfile::kMaxTextBytes) {
            int cut = replayfile::kMaxTextBytes;
            // utf8[cut] is the first byte dropped. If it continues a character, the cut moves back
            // to that character's lead byte, so the whole character goes.
            while (cut > 0 && (uint8_t(utf8[cut]) & 0xC0) == 0x80)
                --cut;
            utf8.truncate(cut);
        }
        putU16(word, uint32_t(utf8.size()));
        bytes.append(reinterpret_cast<const char*>(word), 2);
        bytes.append(utf8);
    }
    return pack(reinterpret_cast<const uint8_t*>(bytes.constData()), bytes.size(), Z_NO_FLUSH);
}

bool ReplayFileWriter::writeRecord(uint32_t ms, const uint8_t* payload, int length)
{
    if (length < 1 || length > 0xFFFF)
        return true; // nothing a server can send; skipped rather than written wrong
    // Declared outside the block because payload points into it until the last pack().
    QByteArray masked;
    if (m_leaveOutAddresses) {
        masked = addressmask::withoutAddresses(payload, length);
        payload = reinterpret_cast<const uint8_t*>(masked.constData());
        length = masked.size();
    }
    uint8_t head[6];
    putU32(head, ms);
    // The length is the one after masking, so it matches the bytes that follow.
    putU16(head + 4, uint32_t(length));
    return pack(head, 6, Z_NO_FLUSH) && pack(payload, length, Z_NO_FLUSH);
}

bool ReplayFileWriter::flush()
{
    return pack(nullptr, 0, Z_SYNC_FLUSH);
}

bool ReplayFileWriter::finish()
{
    // A second call repeats the first outcome instead of failing.
    if (m_finished)
        return m_error.isEmpty();
    const bool ok = pack(nullptr, 0, Z_FINISH);
    m_finished = true;
    return ok;
}
