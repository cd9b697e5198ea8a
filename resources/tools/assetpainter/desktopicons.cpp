/*
 * Writes the icons of both programs as PNG pictures and one SVG each, all from the same drawing
 * code, making the folders on the way.
 */
#include "desktopicons.h"

#include "iconart.h"

#include <QPainter>
#include <QSvgGenerator>

namespace {

bool writeScalable(const WindowIconArt& art, const QString& path)
{
    QSvgGenerator svg;
    svg.setFileName(path);
    svg.setSize(QSize(48, 48));
    // The view box equals the 48-unit square the glyphs are drawn in, so their coordinates need no
    // scaling.
    svg.setViewBox(QRectF(0, 0, 48, 48));
    svg.setTitle(art.fileName);
    QPainter p;
    if (!p.begin(&svg))
        return false;
    p.setRenderHint(QPainter::Antialiasing);
    drawWindowIcon(p, art, false);
    return p.end();
}

} // namespace

bool writeDesktopIcons(const QDir& root, const QString& idPrefix)
{
    bool ok = true;
    for (const WindowIconArt& art : {consoleAppIcon(), monitorAppIcon()}) {
        const QString id = idPrefix + art.fileName;
        for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
            const QString dir = QStringLiteral("hicolor/%1x%1/apps").arg(size);
            // The old result stands last in the chain: one failure is remembered, yet the
            // remaining files are still attempted.
            ok = root.mkpath(dir) &&
                 renderWindowIcon(art, size).save(root.filePath(dir + "/" + id + ".png")) && ok;
        }
        ok = root.mkpath(QStringLiteral("hicolor/scalable/apps")) &&
             writeScalable(art, root.filePath(QStringLiteral("hicolor/scalable/apps/") + id + ".svg")) && ok;
    }
    return ok;
}
