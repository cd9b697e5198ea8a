// Draws every committed picture of the programs into a resources folder:
//   vtr_assetpainter <resources folder>
// Embedded pictures go to images/, the maps' files (the sample map and every map of the simulator) to
// data/images/.
// The programs' desktop icons (not committed; the build draws them for installing):
//   vtr_assetpainter --desktop-icons <folder> <icon name prefix>
#include "desktopicons.h"
#include "gifwriter.h"
#include "iconart.h"
#include "icowriter.h"
#include "mapart.h"
#include "maplibrary.h"
#include "markerart.h"
#include "palette.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTextStream>

#include <cstdio>

namespace {

int g_failures = 0;

void report(bool ok, const QString& path)
{
    if (!ok) {
        std::fprintf(stderr, "failed: %s\n", qPrintable(path));
        ++g_failures;
    }
}

// Our GIF encoder is checked against Qt's decoder on every run: the written file must give back the
// picture (see-through where it was, colours within the palette's rounding).
bool gifRoundTrip(const QImage& source, const QString& path)
{
    if (!writeGif(source, path))
        return false;
    const QImage back = QImage(path).convertToFormat(QImage::Format_ARGB32);
    const QImage want = source.convertToFormat(QImage::Format_ARGB32);
    if (back.size() != want.size())
        return false;
    for (int y = 0; y < want.height(); ++y) {
        for (int x = 0; x < want.width(); ++x) {
            const QRgb a = want.pixel(x, y);
            const QRgb b = back.pixel(x, y);
            const bool opaque = qAlpha(a) >= 110;
            if (opaque != (qAlpha(b) == 255))
                return false;
            if (opaque && (qAbs(qRed(a) - qRed(b)) > 16 || qAbs(qGreen(a) - qGreen(b)) > 16 ||
                           qAbs(qBlue(a) - qBlue(b)) > 16))
                return false;
        }
    }
    return true;
}

void saveImage(const QImage& img, const QString& path, int quality = -1)
{
    report(img.save(path, nullptr, quality), path);
}

void writeIcons(const QDir& images)
{
    for (const WindowIconArt& art : windowIcons()) {
        QList<QImage> sizes;
        // Up to 96 pixels, so the 48-pixel tool bar buttons stay sharp on a screen at scale 2.
        for (int s : {16, 24, 32, 48, 64, 96})
            sizes.append(renderWindowIcon(art, s));
        const QString path = images.filePath(art.fileName);
        report(writeIco(sizes, path), path);
    }
    // The Players tool bar button, the size of the others' buttons; Qt picks the @2x picture by itself at
    // scale 2.
    const QString player = images.filePath("player.gif");
    report(gifRoundTrip(renderWindowIcon({"player.gif", drawPlayerGlyph}, 48), player), player);
    const QString player2x = images.filePath("player@2x.gif");
    report(gifRoundTrip(renderWindowIcon({"player@2x.gif", drawPlayerGlyph}, 96), player2x), player2x);
    // The face of a player whose profile names no avatar picture.
    saveImage(renderWindowIcon({"defaultavatar.png", drawPlayerGlyph}, 32),
              images.filePath("defaultavatar.png"));
}

void writeMarkers(const QDir& images)
{
    const struct
    {
        const char* word;
        QColor colour;
    } teams[] = {{"nocolor", art::kTeamGrey},
                 {"red", art::kTeamRed},
                 {"blue", art::kTeamBlue},
                 {"green", art::kTeamGreen},
                 {"yellow", art::kTeamYellow}};
    for (const auto& t : teams) {
        const QString path = images.filePath(QStringLiteral("guy2_%1.gif").arg(t.word));
        report(gifRoundTrip(renderTeamMarker(t.colour), path), path);
    }
    const struct
    {
        const char* file;
        QImage img;
    } singles[] = {{"camera.gif", renderCamera()},
                   {"skull.gif", renderSkull()},
                   {"dot_target.gif", renderTarget()},
                   {"grid.gif", renderGrid()}};
    for (const auto& s : singles) {
        const QString path = images.filePath(s.file);
        report(gifRoundTrip(s.img, path), path);
    }
    saveImage(renderUnknownMap(), images.filePath("UnknownMap.jpg"), 90);

    QDir classDir(images.filePath("class_icons"));
    classDir.mkpath(".");
    // Class pictures exist for the two playing teams of the class-based game: team 2 red, team 3 blue.
    for (const ClassBadgeArt& art : classBadges()) {
        saveImage(renderClassBadge(art, art::kTeamRed), classDir.filePath(art.className + "_2.png"));
        saveImage(renderClassBadge(art, art::kTeamBlue), classDir.filePath(art.className + "_3.png"));
    }
}

void writeSampleMap(const QDir& data)
{
    const QString map = QStringLiteral("cp_saltworks");
    QDir overviews(data.filePath("images/overviews"));
    QDir previews(data.filePath("images/maps"));
    overviews.mkpath(".");
    previews.mkpath(".");
    saveImage(renderOverview(), overviews.filePath(map + ".jpg"), 88);
    saveImage(renderMapPreview(), previews.filePath(map + ".jpg"), 90);

    // scale (world units per pixel), world x of the left edge, world y of the top edge:
    // 1024 pixels at 4 units cover -2048..2048 on both axes.
    const QString info = overviews.filePath(map + ".txt");
    QFile f(info);
    const bool ok = f.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text);
    if (ok) {
        QTextStream out(&f);
        out << "4.0, -2048, 2048\n";
    }
    report(ok && f.error() == QFile::NoError, info);
}

// Every other map the simulator plays or lists gets pictures and a description too.
void writeSimulatorMaps(const QDir& data)
{
    QDir overviews(data.filePath("images/overviews"));
    QDir previews(data.filePath("images/maps"));
    for (const QByteArray& name : MapLibrary::installedMaps()) {
        const QString map = QString::fromLatin1(name);
        if (map == QLatin1String("cp_saltworks"))
            continue;
        saveImage(renderSimOverview(map), overviews.filePath(map + ".jpg"), 80);
        saveImage(renderSimPreview(map), previews.filePath(map + ".jpg"), 85);
        const QString info = overviews.filePath(map + ".txt");
        QFile f(info);
        const bool ok = f.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text);
        if (ok) {
            QTextStream out(&f);
            out << "8.0, -2048, 2048\n";
        }
        report(ok && f.error() == QFile::NoError, info);
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 4 && qstrcmp(argv[1], "--desktop-icons") == 0) {
        const QDir root(QString::fromLocal8Bit(argv[2]));
        return writeDesktopIcons(root, QString::fromLocal8Bit(argv[3])) ? 0 : 1;
    }
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <resources folder>\n", argv[0]);
        return 2;
    }
    const QDir root(QString::fromLocal8Bit(argv[1]));
    QDir images(root.filePath("images"));
    images.mkpath(".");
    writeIcons(images);
    writeMarkers(images);
    writeSampleMap(QDir(root.filePath("data")));
    writeSimulatorMaps(QDir(root.filePath("data")));
    return g_failures == 0 ? 0 : 1;
}
