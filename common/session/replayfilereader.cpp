/*
 * Reads a replay file into memory in two stages: unpack inflates the gzip stream into one array,
 * and parse splits that into the header and the records. A file whose header cannot be read fails
 * with an error text. Damage further on still succeeds, with the whole records kept and damaged
 * set.
 */
#include "replayfilereader.h"

#include <QFile>

#include <zlib.h>

#include <cstring>

namespace {

// For zlib, 15 is the largest window, and adding 16 makes it expect a gzip header instead of its
// own.
constexpr int kGzipWindowBits = 15 + 16;
constexpr int kChunk = 65536;

// Reads big-endian values from an array that must outlive it unchanged. The reading methods check
// the bytes left first; skip does not, so its callers have to.
class Cursor
{
public:
    explicit Cursor(const QByteArray& bytes)
        : m_p(reinterpret_cast<const uint8_t*>(bytes.constData())), m_left(bytes.size())
    {
    }
    qint64 left() const { return m_left; }
    qint64 offset(const QByteArray& bytes) const
    {
        return m_p - reinterpret_cast<const uint8_t*>(bytes.constData());
    }
    bool u16(uint32_t* v)
    {
        if (m_left < 2)
            return false;
        *v = uint32_t(m_p[0]) << 8 | m_p[1];
        skip(2);
        return true;
    }
    bool u32(uint32_t* v)
    {
        if (m_left < 4)
            return false;
        *v = uint32_t(m_p[0]) << 24 | uint32_t(m_p[1]) << 16 | uint32_t(m_p[2]) << 8 | m_p[3];
        skip(4);
        return true;
    }
    bool text(QString* out)
    {
        uint32_t n = 0;
        if (!u16(&n) || n > uint32_t(replayfile::kMaxTextBytes) || m_left < qint64(n))
            return false;
        *out = QString::fromUtf8(reinterpret_cast<const char*>(m_p), int(n));
        skip(n);
        return true;
    }
    const uint8_t* here() const { return m_p; }
    void skip(qint64 n)
    {
        m_p += n;
        m_left -= n;
    }

private:
    const uint8_t* m_p;
    qint64 m_left;
};

// Unpacks the whole stream up to the bound. false with `broken` when the packing is damaged or ends early;
// what was unpacked until then is kept.
bool unpack(QIODevice* device, QByteArray* out, bool* broken, QString* error)
{
    // Zeroed because zlib reads the allocator and input fields when it starts.
    z_stream z{};
    if (inflateInit2(&z, kGzipWindowBits) != Z_OK) {
        *error = ReplayFileReader::tr("The unpacker could not be started.");
        return false;
    }
    QByteArray in;
    uint8_t buffer[kChunk];
    int rc = Z_OK;
    bool ended = false;
    while (!ended) {
        // Input is replaced only once it is used up, since next_in points into it.
        if (z.avail_in == 0) {
            in = device->read(kChunk);
            if (in.isEmpty())
                break; // the file ends before the stream does
            z.next_in = reinterpret_cast<Bytef*>(in.data());
            z.avail_in = uInt(in.size());
        }
        z.next_out = buffer;
        z.avail_out = kChunk;
        rc = inflate(&z, Z_NO_FLUSH);
        const qint64 produced = kChunk - qint64(z.avail_out);
        // Keeps just enough to reach the bound and leaves ended false, so the result counts as
        // broken. A stream that unpacks to exactly the bound is still accepted.
        if (out->size() + produced > replayfile::kMaxUnpackedBytes) {
            out->append(reinterpret_cast<const char*>(buffer),
                        int(replayfile::kMaxUnpackedBytes - out->size()));
            break;
        }
        // Appended before rc is looked at, so the output made ahead of an error is kept.
        out->append(reinterpret_cast<const char*>(buffer), int(produced));
        // Z_BUF_ERROR with no input left only asks for the next chunk; with input left it means no
        // progress is possible, and the loop must end.
        if (rc == Z_STREAM_END)
            ended = true;
        else if (rc != Z_OK && rc != Z_BUF_ERROR)
            break;
        else if (rc == Z_BUF_ERROR && z.avail_in > 0)
            break;
    }
    inflateEnd(&z);
    *broken = !ended;
    return true;
}

} // namespace

bool ReplayFileReader::parse(const QByteArray& unpacked, bool packingBroken, replayfile::Contents* out,
                             QString* error)
{
    *out = replayfile::Contents();
    Cursor c(unpacked);
    if (c.left() < replayfile::kMagicLength ||
        std::memcmp(c.here(), replayfile::kMagic, replayfile::kMagicLength) != 0) {
        *error = tr("This is not a replay file.");
        return false;
    }
    c.skip(replayfile::kMagicLength);
    uint32_t version = 0;
    if (!c.u16(&version)) {
        *error = tr("The replay file ends inside its header.");
        return false;
    }
    // Checked before the texts, because another format may lay out the rest differently.
    if (version != replayfile::kVersion) {
        *error = tr("The replay file has format %1; this console reads format %2.")
                     .arg(version)
                     .arg(replayfile::kVersion);
        return false;
    }
    replayfile::Header& h = out->header;
    if (!c.text(&h.serverName) || !c.text(&h.address) || !c.text(&h.game) || !c.text(&h.startUtc)) {
        *error = tr("The replay file's header is damaged.");
        return false;
    }
    const qint64 payloadStart = c.offset(unpacked);
    // The payloads go into one array of their own, without the record heads.
    out->payloads.reserve(int(qMax<qint64>(0, unpacked.size() - payloadStart)));
    bool whole = true;
    while (c.left() > 0) {
        uint32_t ms = 0;
        uint32_t length = 0;
        // A payload has at least its type byte, so length 0 counts as damage. A record with 3
        // payload bytes takes 4 + 2 + 3 = 9; with 8 left, reading stops and the earlier records
        // stay.
        if (!c.u32(&ms) || !c.u16(&length) || length == 0 || c.left() < qint64(length)) {
            whole = false;
            break;
        }
        replayfile::Record r;
        r.ms = ms;
        // Taken before the append, so it is where this payload will start: payloads of 5 and 3
        // bytes get offsets 0 and 5.
        r.offset = uint32_t(out->payloads.size());
        r.length = uint16_t(length);
        out->payloads.append(reinterpret_cast<const char*>(c.here()), int(length));
        out->records.push_back(r);
        c.skip(length);
    }
    // The reservation also counted the 6-byte record heads, which are not stored; this gives that
    // room back.
    out->payloads.squeeze();
    out->damaged = packingBroken || !whole;
    return true;
}

bool ReplayFileReader::read(QIODevice* device, replayfile::Contents* out, QString* error)
{
    QByteArray unpacked;
    bool broken = false;
    if (!unpack(device, &unpacked, &broken, error))
        return false;
    // Nothing came out at all, as with an empty file or one that is not gzip. Partly unpacked data
    // goes on to parse, which is told of the damage.
    if (unpacked.isEmpty() && broken) {
        *error = tr("This is not a replay file.");
        return false;
    }
    return parse(unpacked, broken, out, error);
}

bool ReplayFileReader::readFile(const QString& path, replayfile::Contents* out, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return false;
    }
    return read(&file, out, error);
}
