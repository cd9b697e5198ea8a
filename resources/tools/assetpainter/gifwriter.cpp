/*
 * Turns a picture into a single-frame GIF in memory and optionally saves it. The palette is built
 * first, dropping low colour bits until the opaque colours fit; the pixels are then mapped to
 * indices with the same mask and alpha threshold, so each opaque one finds its entry. The indices
 * go through the LZW encoder, whose codes of varying width are packed into bytes by CodeSink. An
 * empty result means that even the coarsest colours were too many.
 */
#include "gifwriter.h"

#include <QFile>
#include <QHash>
#include <QVector>

#include <array>
#include <vector>

namespace {

constexpr int kMaxColours = 255; // index 0 is kept for transparency

// Low byte first, as GIF stores its numbers: 300 becomes 2c 01.
void putU16(QByteArray& out, int v)
{
    out.append(char(v & 0xff));
    out.append(char((v >> 8) & 0xff));
}

// Packs LZW codes LSB-first into 255-byte sub-blocks.
class CodeSink
{
public:
    explicit CodeSink(QByteArray& out) : m_out(out) {}
    // Fewer than 8 bits wait between calls and a code has at most 12, so 32 bits are ample. For
    // the 3-bit codes 4, 1 and 5 the accumulator reaches 0x14c: byte 4c goes out and one bit stays
    // behind.
    void put(int code, int bits)
    {
        m_acc |= uint32_t(code) << m_accBits;
        m_accBits += bits;
        while (m_accBits >= 8) {
            pushByte(uint8_t(m_acc & 0xff));
            m_acc >>= 8;
            m_accBits -= 8;
        }
    }
    // Call once, after the last code: it pads the remaining bits with zeros to a full byte and
    // ends the data.
    void finish()
    {
        if (m_accBits > 0)
            pushByte(uint8_t(m_acc & 0xff));
        flushBlock();
        m_out.append(char(0)); // block terminator
    }

private:
    void pushByte(uint8_t b)
    {
        m_block[m_blockLen++] = b;
        if (m_blockLen == 255)
            flushBlock();
    }
    void flushBlock()
    {
        // A block of length 0 would read as the terminator and cut the picture short.
        if (m_blockLen == 0)
            return;
        m_out.append(char(m_blockLen));
        m_out.append(reinterpret_cast<const char*>(m_block.data()), m_blockLen);
        m_blockLen = 0;
    }
    QByteArray& m_out;
    uint32_t m_acc = 0;
    int m_accBits = 0;
    std::array<uint8_t, 255> m_block{};
    int m_blockLen = 0;
};

// Greedy LZW: cur is the code of the longest known string that ends at the current pixel. When the
// next pixel no longer extends it, cur is written and the extended string gets the next free code.
void lzwEncode(const std::vector<uint8_t>& indices, int minCodeSize, QByteArray& out)
{
    const int clearCode = 1 << minCodeSize;
    const int endCode = clearCode + 1;
    // Dictionary as a tree: child[code][byte] = code of the extended string, 0 = absent.
    std::vector<std::array<uint16_t, 256>> child(4096);
    auto resetTable = [&] {
        for (auto& row : child)
            row.fill(0);
    };
    resetTable();

    CodeSink sink(out);
    int codeSize = minCodeSize + 1;
    int maxCode = endCode;
    sink.put(clearCode, codeSize);

    int cur = -1;
    for (uint8_t v : indices) {
        if (cur < 0) {
            cur = v;
            continue;
        }
        if (child[cur][v] != 0) {
            cur = child[cur][v];
            continue;
        }
        sink.put(cur, codeSize);
        child[cur][v] = uint16_t(++maxCode);
        // The width grows as soon as the newest code no longer fits. With minCodeSize 2 the new
        // codes start at 6, and adding 8 moves the output from 3 to 4 bits.
        if (maxCode >= (1 << codeSize))
            ++codeSize;
        // The table is full. The clear code must still go out at the old width, since the reader
        // changes width only after seeing it.
        if (maxCode == 4095) {
            sink.put(clearCode, codeSize);
            resetTable();
            codeSize = minCodeSize + 1;
            maxCode = endCode;
        }
        cur = v;
    }
    if (cur >= 0)
        sink.put(cur, codeSize);
    sink.put(endCode, codeSize);
    sink.finish();
}

// Opaque colours of the picture, coarsened bit by bit until they fit the palette.
QVector<QRgb> buildPalette(const QImage& img, int alphaThreshold, int* dropBits)
{
    for (int drop = 0; drop <= 4; ++drop) {
        // Dropping 3 bits gives the mask 0xf8, which turns a red of 203 into 200. The last try
        // drops 4 bits, so a channel loses at most 15.
        const uint32_t mask = (0xffu << drop) & 0xffu;
        QHash<QRgb, int> seen;
        QVector<QRgb> palette;
        bool overflow = false;
        for (int y = 0; y < img.height() && !overflow; ++y) {
            const QRgb* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
            for (int x = 0; x < img.width(); ++x) {
                if (qAlpha(line[x]) < alphaThreshold)
                    continue;
                const QRgb c = qRgb(qRed(line[x]) & mask, qGreen(line[x]) & mask, qBlue(line[x]) & mask);
                if (!seen.contains(c)) {
                    // The 256th colour ends this attempt; the flag also stops the loop over the
                    // rows.
                    if (palette.size() == kMaxColours) {
                        overflow = true;
                        break;
                    }
                    seen.insert(c, palette.size());
                    palette.append(c);
                }
            }
        }
        if (!overflow) {
            *dropBits = drop;
            return palette;
        }
    }
    *dropBits = -1;
    return {};
}

} // namespace

QByteArray encodeGif(const QImage& source, int alphaThreshold)
{
    const QImage img = source.convertToFormat(QImage::Format_ARGB32);
    int dropBits = 0;
    const QVector<QRgb> opaque = buildPalette(img, alphaThreshold, &dropBits);
    if (dropBits < 0)
        return {};

    QHash<QRgb, int> indexOf;
    // Shifted by one, because index 0 belongs to the transparent pixels.
    for (int i = 0; i < opaque.size(); ++i)
        indexOf.insert(opaque[i], i + 1);
    // Smallest power of two that holds the colours and the transparent entry: 5 colours need 6
    // entries, so 3 bits and a table of 8.
    int tableBits = 1;
    while ((1 << tableBits) < opaque.size() + 1)
        ++tableBits;

    const uint32_t mask = (0xffu << dropBits) & 0xffu;
    std::vector<uint8_t> indices;
    indices.reserve(size_t(img.width()) * size_t(img.height()));
    bool anyTransparent = false;
    for (int y = 0; y < img.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            if (qAlpha(line[x]) < alphaThreshold) {
                indices.push_back(0);
                anyTransparent = true;
                continue;
            }
            const QRgb c = qRgb(qRed(line[x]) & mask, qGreen(line[x]) & mask, qBlue(line[x]) & mask);
            indices.push_back(uint8_t(indexOf.value(c)));
        }
    }

    QByteArray out("GIF89a");
    putU16(out, img.width());
    putU16(out, img.height());
    out.append(char(0x80 | 0x70 | (tableBits - 1))); // global table, 8-bit colour resolution
    out.append(char(0));                             // background index
    out.append(char(0));                             // square pixels
    // The header promises a full power of two, so entry 0 and the unused tail are written as
    // black.
    for (int i = 0; i < (1 << tableBits); ++i) {
        const QRgb c = (i >= 1 && i <= opaque.size()) ? opaque[i - 1] : qRgb(0, 0, 0);
        out.append(char(qRed(c)));
        out.append(char(qGreen(c)));
        out.append(char(qBlue(c)));
    }
    if (anyTransparent) {
        out.append("\x21\xf9\x04", 3);
        out.append(char(0x01)); // transparent index present, no disposal
        putU16(out, 0);         // no delay
        out.append(char(0));    // transparent index
        out.append(char(0));
    }
    out.append(char(0x2c));
    putU16(out, 0);
    putU16(out, 0);
    putU16(out, img.width());
    putU16(out, img.height());
    out.append(char(0)); // no local table, not interlaced
    // GIF asks for at least 2 here, even when the table has only two entries.
    const int minCodeSize = qMax(2, tableBits);
    out.append(char(minCodeSize));
    lzwEncode(indices, minCodeSize, out);
    out.append(char(0x3b));
    return out;
}

bool writeGif(const QImage& image, const QString& path, int alphaThreshold)
{
    const QByteArray data = encodeGif(image, alphaThreshold);
    if (data.isEmpty())
        return false;
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // A short write counts as failure.
    return f.write(data) == data.size();
}
