/*
 * Checks the map's drawing rules as plain functions, without a window or a session. Each test is a
 * pair of slots: Qt Test runs the one ending in _data first, then calls its partner once per row,
 * and QFETCH reads the columns by name. A column's name and type must therefore agree in both
 * slots. Results are compared exactly, so a change in rounding or in the order of the rules fails
 * a row.
 */
#include "mapdescription.h"
#include "markerrules.h"
#include "player.h"

#include <QtTest>

// The rules the map draws by, as tables: which picture a player gets, how a health bar looks, and where a
// world position lies on the picture.
class TestMapRules : public QObject
{
    Q_OBJECT

private slots:
    void markerChoice_data();
    void markerChoice();
    void healthFill_data();
    void healthFill();
    void description_data();
    void description();
};

// Lets the enum travel through the QVariant behind addColumn and QFETCH. It has to stand at global
// scope, before the first use of the type as a column.
Q_DECLARE_METATYPE(MarkerRules::Picture)

void TestMapRules::markerChoice_data()
{
    using P = MarkerRules::Picture;
    QTest::addColumn<bool>("alive");
    QTest::addColumn<bool>("spectator");
    QTest::addColumn<bool>("selected");
    QTest::addColumn<bool>("showClasses");
    QTest::addColumn<bool>("hasClassImage");
    QTest::addColumn<P>("picture");

    QTest::newRow("alive: team") << true << false << false << false << true << P::Team;
    QTest::newRow("class pictures on, one exists") << true << false << false << true << true << P::Class;
    QTest::newRow("class pictures on, none for this class")
        << true << false << false << true << false << P::Team;
    QTest::newRow("dead: skull, even with class pictures")
        << false << false << false << true << true << P::Skull;
    // Spectators have alive false too, so a test of alive alone would give them the skull.
    QTest::newRow("spectator (not alive) keeps the camera")
        << false << true << false << false << false << P::Team;
    // Selection is decided first, then death, then the class picture, with the team picture as the
    // fallback.
    QTest::newRow("selected wins over death") << false << false << true << false << false << P::Target;
    QTest::newRow("selected wins over the class") << true << false << true << true << true << P::Target;
}

void TestMapRules::markerChoice()
{
    QFETCH(bool, alive);
    QFETCH(bool, spectator);
    QFETCH(bool, selected);
    QFETCH(bool, showClasses);
    QFETCH(bool, hasClassImage);
    QFETCH(MarkerRules::Picture, picture);
    Player p;
    p.inUse = true;
    p.alive = alive;
    p.isSpectator = spectator;
    QCOMPARE(MarkerRules::choose(p, selected, showClasses, hasClassImage), picture);
}

void TestMapRules::healthFill_data()
{
    QTest::addColumn<int>("health");
    QTest::addColumn<int>("maxHealth");
    QTest::addColumn<bool>("drawn");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<int>("width");

    QTest::newRow("full") << 100 << 100 << true << QColor(0, 255, 0) << 38;
    // Half of 255 is 127.5, cut to 127 for red and green; half of the full 38 pixels is 19.
    QTest::newRow("half: red and green halves") << 50 << 100 << true << QColor(127, 127, 0) << 19;
    QTest::newRow("empty") << 0 << 100 << true << QColor(255, 0, 0) << 0;
    QTest::newRow("overhealed to 1.5: cyan, full width") << 150 << 100 << true << QColor(0, 255, 255) << 38;
    // Above the maximum the width stays full and blue shows the excess, reaching 255 at a ratio of
    // 1.5: 0.25 / 0.5 * 255 = 127.5, cut to 127.
    QTest::newRow("overhealed to 1.25") << 125 << 100 << true << QColor(0, 255, 127) << 38;
    QTest::newRow("far over the maximum stays cyan") << 900 << 100 << true << QColor(0, 255, 255) << 38;
    QTest::newRow("negative health is an empty red bar") << -20 << 100 << true << QColor(255, 0, 0) << 0;
    // Without a positive maximum there is no ratio to work out. The colour and width here are
    // fillers that are not compared.
    QTest::newRow("maximum not known: no bar") << 80 << 0 << false << QColor() << 0;
    QTest::newRow("negative maximum: no bar") << 80 << -5 << false << QColor() << 0;
}

void TestMapRules::healthFill()
{
    QFETCH(int, health);
    QFETCH(int, maxHealth);
    QFETCH(bool, drawn);
    QFETCH(QColor, colour);
    QFETCH(int, width);
    const MarkerRules::HealthFill fill = MarkerRules::healthFill(health, maxHealth, 38);
    QCOMPARE(fill.drawn, drawn);
    if (drawn) {
        QCOMPARE(fill.colour, colour);
        QCOMPARE(fill.width, width);
    }
}

void TestMapRules::description_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    QTest::addColumn<int>("zoom");
    QTest::addColumn<QPoint>("pixel");

    // The defaults are 32 units per pixel from -16384, 16384 at the top left: (0 + 16384) / 32 =
    // 512.
    QTest::newRow("no file: the middle of the grid") << QByteArray() << 0.0 << 0.0 << 100 << QPoint(512, 512);
    QTest::newRow("no file: the corner") << QByteArray() << -16384.0 << 16384.0 << 100 << QPoint(0, 0);
    QTest::newRow("file: the middle")
        << QByteArray("4.0, -2048, 2048\n") << 0.0 << 0.0 << 100 << QPoint(512, 512);
    QTest::newRow("file: top left") << QByteArray("4.0, -2048, 2048") << -2048.0 << 2048.0 << 100
                                    << QPoint(0, 0);
    // x is (400 + 2048) / 4 = 612, while y is subtracted from the origin: (2048 - 400) / 4 = 412.
    QTest::newRow("world y grows upwards")
        << QByteArray("4.0, -2048, 2048") << 400.0 << 400.0 << 100 << QPoint(612, 412);
    QTest::newRow("zoom 200 doubles")
        << QByteArray("4.0, -2048, 2048") << 400.0 << 400.0 << 200 << QPoint(1224, 824);
    // 522 / 4.75 = 109.9 and 768 / 4.75 = 161.7; rounding would give 110 and 162.
    QTest::newRow("fractions are cut")
        << QByteArray("4.75, -512, 768") << 10.0 << 0.0 << 100 << QPoint(109, 161);
    // A description counts as a whole or not at all: keeping the scale of 4 with the default y
    // origin would put y at 16384 / 4 = 4096.
    QTest::newRow("short file keeps the defaults")
        << QByteArray("4.0, -2048") << 0.0 << 0.0 << 100 << QPoint(512, 512);
    QTest::newRow("words keep the defaults")
        << QByteArray("scale four") << 0.0 << 0.0 << 100 << QPoint(512, 512);
    QTest::newRow("zero scale keeps the defaults")
        << QByteArray("0, 0, 0") << 0.0 << 0.0 << 100 << QPoint(512, 512);
    // Far off the picture, and not a number: held where drawing around them cannot overflow.
    const int far = MapDescription::kFarPixel;
    QTest::newRow("far off to the east and south") << QByteArray() << 1e30 << -1e30 << 100 << QPoint(far, far);
    QTest::newRow("far off to the west and north") << QByteArray() << -1e30 << 1e30 << 100 << QPoint(-far, -far);
    // Comparisons with NaN are false, so a plain range check can let it through, and converting it
    // to int is undefined. It ends at the negative limit.
    QTest::newRow("not a number") << QByteArray() << qQNaN() << qInf() << 100 << QPoint(-far, -far);
}

void TestMapRules::description()
{
    QFETCH(QByteArray, file);
    QFETCH(double, x);
    QFETCH(double, y);
    QFETCH(int, zoom);
    QFETCH(QPoint, pixel);
    QCOMPARE(MapDescription::parse(file).toPixel(x, y, zoom), pixel);
}

// QColor and QPoint are plain values, so a QCoreApplication is enough and no display is needed. A
// test using QPixmap or widgets would need QTEST_MAIN.
QTEST_GUILESS_MAIN(TestMapRules)
#include "tst_maprules.moc"
