/*
 * Builds a whole .ico in memory and writes it in one go. The pictures are encoded first, because
 * the directory in front of them needs their sizes and offsets. A null or oversized picture ends
 * the work before the file is opened, so an existing file is left as it was.
 */
#include "icowriter.h"

#include <QByteArray>
#include <QFile>

namespace {

void putU16(QByteArray& out, int v)
{
    out.append(char(v & 0xff));
    out.append(char((v >> 8) & 0xff));
}

void putU32(QByteArray& out, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        out.append(char((v >> (8 * i)) & 0xff));
}

QByteArray bitmapEntry(const QImage& source)
{
    const QImage img = source.convertToFormat(QImage::Format_ARGB32);
    const int w = img.width();
    const int h = img.height();
    // Mask rows have one bit per pixel and are padded to 4 bytes: a width of 16 takes 4 bytes, 48
    // takes 8.
    const int maskStride = ((w + 31) / 32) * 4;

    QByteArray out;
    putU32(out, 40); // BITMAPINFOHEADER
    putU32(out, quint32(w));
    putU32(out, quint32(2 * h)); // colour rows followed by mask rows
    putU16(out, 1);
    putU16(out, 32);
    putU32(out, 0); // uncompressed
    putU32(out, quint32(w * h * 4 + maskStride * h));
    putU32(out, 0);
    putU32(out, 0);
    putU32(out, 0);
    putU32(out, 0);

    for (int y = h - 1; y >= 0; --y) { // bottom-up
        const QRgb* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            // The bitmap stores its channels as blue, green, red, alpha.
            out.append(char(qBlue(line[x])));
            out.append(char(qGreen(line[x])));
            out.append(char(qRed(line[x])));
            out.append(char(qAlpha(line[x])));
        }
    }
    for (int y = h - 1; y >= 0; --y) {
        QByteArray row(maskStride, 0);
        const QRgb* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            // Only fully transparent pixels are masked; partly transparent ones rely on their
            // alpha. The leftmost pixel is the highest bit, so x 10 sets 0x20 in byte 1.
            if (qAlpha(line[x]) == 0)
                row[x / 8] = char(row[x / 8] | (0x80 >> (x % 8)));
        }
        out.append(row);
    }
    return out;
}

} // namespace

bool writeIco(const QList<QImage>& images, const QString& path)
{
    QList<QByteArray> entries;
    for (const QImage& img : images) {
        if (img.isNull() || img.width() > 256 || img.height() > 256)
            return false;
        entries.append(bitmapEntry(img));
    }

    QByteArray out;
    putU16(out, 0);
    putU16(out, 1); // icon
    putU16(out, entries.size());
    // The data starts after the 6-byte header and 16 bytes per entry: at 102 for six pictures.
    quint32 offset = quint32(6 + 16 * entries.size());
    for (int i = 0; i < entries.size(); ++i) {
        const QImage& img = images[i];
        // The size has a single byte, so 256 is stored as 0; this is also why larger pictures are
        // refused above.
        out.append(char(img.width() == 256 ? 0 : img.width()));
        out.append(char(img.height() == 256 ? 0 : img.height()));
        out.append(char(0)); // no palette
        out.append(char(0));
        putU16(out, 1);
        putU16(out, 32);
        putU32(out, quint32(entries[i].size()));
        putU32(out, offset);
        offset += quint32(entries[i].size());
    }
    // Must keep the order of the directory, whose offsets were added up in that order.
    for (const QByteArray& e : entries)
        out.append(e);

    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return f.write(out) == out.size();
}
