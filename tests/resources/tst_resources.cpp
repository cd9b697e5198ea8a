/*
 * Checks the pictures, map files and sounds that the programs load. Embedded pictures are opened
 * through resource paths and tested for size, a transparent corner and icon sizes, while the
 * sample map and the sounds are plain files under the source directory. initTestCase must run
 * first, because it registers the resources and sets the directory that dataFile builds on. The
 * sound test walks the WAV chunks by hand and then measures the samples.
 */
#include "vtrresources.h"

#include <QFile>
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QPixmap>
#include <QtEndian>
#include <QtTest>

#include <cstdio>

class TestResources : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void embeddedPicture_data();
    void embeddedPicture();
    void sampleMap();
    void chatSound_data();
    void chatSound();

private:
    QString dataFile(const QString& relative) const;
    QString m_sourceDir;
};

void TestResources::initTestCase()
{
    // Has to come before any ":/" path is opened. Qt Test calls initTestCase first and skips the
    // other tests if it fails, so a missing variable gives one clear message.
    vtrInitResources();
    m_sourceDir = qEnvironmentVariable("VTR_SOURCE_DIR");
    QVERIFY2(!m_sourceDir.isEmpty(), "VTR_SOURCE_DIR is not set");
}

QString TestResources::dataFile(const QString& relative) const
{
    return m_sourceDir + QStringLiteral("/resources/data/") + relative;
}

// Every embedded path the programs load. An empty size means "any size"; markers are drawn over the
// map, so their corners must be see-through.
void TestResources::embeddedPicture_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("transparentCorner");

    const char* icons[] = {"AdminChat.ico", "Admins.ico", "Chat.ico",    "HL.ico",       "Status2.ico",
                           "maplist.ico",   "maps.ico",   "players.ico", "settings.ico", "vtr2.ico"};
    for (const char* f : icons)
        QTest::newRow(f) << QStringLiteral(":/images/images/") + f << QSize() << true;
    QTest::newRow("player.gif") << ":/images/images/player.gif" << QSize() << true;
    for (const char* f : {"camera.gif", "dot_target.gif", "skull.gif"})
        QTest::newRow(f) << QStringLiteral(":/images/images/") + f << QSize(16, 16) << true;
    QTest::newRow("grid.gif") << ":/images/images/grid.gif" << QSize(1024, 1024) << false;
    QTest::newRow("UnknownMap.jpg") << ":/images/images/UnknownMap.jpg" << QSize(320, 240) << false;
    for (const char* c : {"nocolor", "red", "blue", "green", "yellow"}) {
        const QString path = QStringLiteral(":/teams/images/guy2_%1.gif").arg(c);
        QTest::newRow(qPrintable(path)) << path << QSize(16, 16) << true;
    }
    for (const char* c :
         {"scout", "sniper", "soldier", "demoman", "medic", "heavy", "pyro", "spy", "engineer"}) {
        // Nine classes and two teams give 18 rows, with file names such as scout_2.png and
        // scout_3.png.
        for (int team : {2, 3}) {
            const QString path =
                QStringLiteral(":/class_icons/images/class_icons/%1_%2.png").arg(c).arg(team);
            QTest::newRow(qPrintable(path)) << path << QSize(64, 64) << true;
        }
    }
}

void TestResources::embeddedPicture()
{
    QFETCH(QString, path);
    QFETCH(QSize, size);
    QFETCH(bool, transparentCorner);

    const QImage image(path);
    QVERIFY2(!image.isNull(), qPrintable(path));
    QVERIFY(!QPixmap(path).isNull());
    // A default QSize is invalid, so rows that pass QSize() skip this check.
    if (size.isValid())
        QCOMPARE(image.size(), size);
    if (transparentCorner) {
        // Without an alpha channel, pixel reports full opacity. Checking the channel first makes
        // the cause of a failure clear.
        QVERIFY(image.hasAlphaChannel());
        QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
    }
    if (path.endsWith(QLatin1String(".ico"))) {
        // Tool bars and title bars pick their own size; each icon carries several.
        const QList<QSize> sizes = QIcon(path).availableSizes();
        QVERIFY2(sizes.contains(QSize(16, 16)) && sizes.contains(QSize(32, 32)), qPrintable(path));
    }
}

void TestResources::sampleMap()
{
    const QImage overview(dataFile("images/overviews/cp_saltworks.jpg"));
    QVERIFY(!overview.isNull());
    QCOMPARE(overview.size(), QSize(1024, 1024));
    const QImage preview(dataFile("images/maps/cp_saltworks.jpg"));
    QVERIFY(!preview.isNull());
    QCOMPARE(preview.size(), QSize(320, 240));

    // The map view reads "scale, origin x, origin y" with this pattern; the simulated players walk
    // inside -2048..2048, which the picture must cover exactly.
    QFile info(dataFile("images/overviews/cp_saltworks.txt"));
    QVERIFY(info.open(QIODevice::ReadOnly | QIODevice::Text));
    const QByteArray text = info.readAll();
    double scale = 0;
    int originX = 0;
    int originY = 0;
    // sscanf returns the number of values it converted, so 3 means that the whole line matched.
    // With fewer, some variables would keep their zeros.
    QCOMPARE(std::sscanf(text.constData(), "%lf, %i, %i", &scale, &originX, &originY), 3);
    QCOMPARE(originX, -2048);
    QCOMPARE(originY, 2048);
    // The origin is the top left corner. With a width of 1024 the scale must be 4: -2048 + 4 *
    // 1024 = 2048.
    QCOMPARE(originX + scale * overview.width(), 2048.0);
    // World y falls as picture rows go down, so the height is subtracted: 2048 - 4 * 1024 = -2048.
    QCOMPARE(originY - scale * overview.height(), -2048.0);
}

void TestResources::chatSound_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("beep") << "sound/talk_tfc.wav";
    QTest::newRow("click") << "sound/talk_hl2.wav";
}

// Plain 16-bit PCM, short, audible, never clipped, ending on silence.
void TestResources::chatSound()
{
    QFETCH(QString, file);
    QFile f(dataFile(file));
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray wav = f.readAll();
    // 44 bytes is the smallest usual header: 12 for RIFF and WAVE, 24 for the format chunk and 8
    // for the data chunk header. A larger file has room for samples.
    QVERIFY(wav.size() > 44);
    QCOMPARE(wav.left(4), QByteArray("RIFF"));
    // The RIFF size leaves out its own eight bytes of tag and length.
    QCOMPARE(int(qFromLittleEndian<quint32>(wav.constData() + 4)), wav.size() - 8);
    QCOMPARE(wav.mid(8, 4), QByteArray("WAVE"));

    int pos = 12;
    quint32 rate = 0;
    QByteArray pcm;
    bool sawFormat = false;
    // Goes on only while a full chunk header of eight bytes fits. Chunks with other names are
    // stepped over.
    while (pos + 8 <= wav.size()) {
        const QByteArray id = wav.mid(pos, 4);
        const quint32 len = qFromLittleEndian<quint32>(wav.constData() + pos + 4);
        // The sum is done in 64 bits and checked before len is narrowed to int; a length of
        // 0xffffffff would otherwise turn into -1 and move pos the wrong way.
        QVERIFY(pos + 8 + qint64(len) <= wav.size());
        const char* body = wav.constData() + pos + 8;
        if (id == "fmt ") {
            // The last field read below is two bytes at offset 14, so the chunk needs at least 16.
            QVERIFY(len >= 16);
            QCOMPARE(qFromLittleEndian<quint16>(body), quint16(1));     // PCM
            QCOMPARE(qFromLittleEndian<quint16>(body + 2), quint16(1)); // mono
            rate = qFromLittleEndian<quint32>(body + 4);
            QCOMPARE(qFromLittleEndian<quint16>(body + 14), quint16(16));
            sawFormat = true;
        } else if (id == "data") {
            pcm = QByteArray(body, int(len));
        }
        // Chunks are padded to an even length, and the pad byte is not counted in len. A length of
        // 5 advances pos by 8 + 5 + 1 = 14.
        pos += 8 + int(len) + int(len & 1);
    }
    QVERIFY(sawFormat);
    // Also keeps the division by rate below away from zero.
    QVERIFY(rate >= 8000 && rate <= 48000);
    QVERIFY(!pcm.isEmpty() && pcm.size() % 2 == 0);

    // One channel of 16-bit samples makes a frame two bytes. At 8000 frames a second, the limits
    // below allow more than 160 and fewer than 4000 frames.
    const int frames = pcm.size() / 2;
    const double seconds = frames / double(rate);
    QVERIFY2(seconds > 0.02 && seconds < 0.5, qPrintable(QString::number(seconds)));
    int peak = 0;
    for (int i = 0; i < frames; ++i)
        peak = qMax(peak, qAbs(int(qFromLittleEndian<qint16>(pcm.constData() + 2 * i))));
    // Samples are widened to int before qAbs, so -32768 becomes 32768 and fails the upper limit
    // just as 32767 does.
    QVERIFY2(peak > 3000 && peak < 32767, qPrintable(QString::number(peak)));
    // The last sample must be close to zero, since stopping at a high level is heard as a click.
    QVERIFY(qAbs(int(qFromLittleEndian<qint16>(pcm.constData() + pcm.size() - 2))) < 64);
}

// Unlike the protocol tests, this one needs a GUI application object, because QPixmap cannot be
// used without one.
QTEST_MAIN(TestResources)
#include "tst_resources.moc"
