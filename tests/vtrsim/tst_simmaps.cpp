#include "gameworld.h"
#include "mapdescription.h"
#include "maplibrary.h"

#include <QDir>
#include <QImage>
#include <QtTest>

// Every map the simulator plays or lists comes with the console's files for it, and its description puts
// the whole area the simulator moves players in onto the picture.
class TestSimMaps : public QObject
{
    Q_OBJECT

private slots:
    void everyMapHasItsFiles();
};

void TestSimMaps::everyMapHasItsFiles()
{
    const QDir data(qEnvironmentVariable("VTR_SOURCE_DIR") + QStringLiteral("/resources/data/images"));
    QVERIFY(data.exists());
    for (const QByteArray& name : MapLibrary::installedMaps()) {
        const QString map = QString::fromLatin1(name);
        const QImage overview(data.filePath(QStringLiteral("overviews/") + map + QStringLiteral(".jpg")));
        QVERIFY2(!overview.isNull(), qPrintable(map));
        QFile text(data.filePath(QStringLiteral("overviews/") + map + QStringLiteral(".txt")));
        QVERIFY2(text.open(QIODevice::ReadOnly), qPrintable(map));
        const MapDescription d = MapDescription::parse(text.readAll());
        QVERIFY2(d.scale != MapDescription().scale, qPrintable(map)); // read, not the default
        const double edge = GameWorld::kHalfExtent;
        const QRect picture(QPoint(0, 0), overview.size());
        for (const QPointF corner : {QPointF(-edge, edge), QPointF(edge, -edge)})
            QVERIFY2(picture.contains(d.toPixel(corner.x(), corner.y(), 100)), qPrintable(map));
        const QImage preview(data.filePath(QStringLiteral("maps/") + map + QStringLiteral(".jpg")));
        QCOMPARE(preview.size(), QSize(320, 240));
    }
}

QTEST_GUILESS_MAIN(TestSimMaps)
#include "tst_simmaps.moc"
