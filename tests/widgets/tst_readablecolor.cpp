#include "tst_widgets.h"

#include "chatline.h"
#include "readablecolor.h"

#include <QColor>
#include <QTest>

void TestReadableColor::fixedColoursReadOnLightAndDark_data()
{
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<QColor>("base");
    // The colours the design fixes (chat kinds, admin names, teams, the rcon log, the monitor's figures),
    // each on the bases of a light and a dark theme: a view's base and a window's background.
    const struct
    {
        const char* name;
        QColor colour;
    } fixed[] = {{"chat orange", chat::chatColor()},
                 {"time stamp grey", chat::timeStampColor()},
                 {"console green", QColor(128, 255, 128)},
                 {"admin marker green", QColor(62, 255, 62)},
                 {"admin name green", QColor(154, 255, 154)},
                 {"spectator grey", QColor(205, 205, 205)},
                 {"blue team", QColor(154, 205, 255)},
                 {"red team", QColor(255, 61, 61)},
                 {"error red", QColor(255, 0, 0)},
                 {"rcon orange", QColor(255, 128, 65)},
                 {"rcon teal", QColor(0, 96, 128)},
                 {"busy green", QColor(0, 128, 0)}};
    const struct
    {
        const char* name;
        QColor base;
    } bases[] = {{"white", QColor(255, 255, 255)},
                 {"light window", QColor(239, 239, 239)},
                 {"dark base", QColor(42, 42, 42)},
                 {"dark window", QColor(53, 53, 53)},
                 {"black", QColor(0, 0, 0)}};
    for (const auto& f : fixed)
        for (const auto& b : bases)
            QTest::addRow("%s on %s", f.name, b.name) << f.colour << b.base;
}

void TestReadableColor::fixedColoursReadOnLightAndDark()
{
    QFETCH(QColor, colour);
    QFETCH(QColor, base);
    const QColor shown = readablecolor::fixedOn(colour, base);
    QVERIFY2(readablecolor::contrast(shown, base) >= readablecolor::kBodyText,
             qPrintable(QStringLiteral("%1 → %2: %3")
                            .arg(colour.name(), shown.name())
                            .arg(readablecolor::contrast(shown, base))));
    // Changed in lightness only, and only as far as needed: a colour that reads already stays as it is.
    if (readablecolor::contrast(colour, base) >= readablecolor::kBodyText)
        QCOMPARE(shown, colour);
    else if (colour.hslSaturation() > 0 && shown.lightness() > 0 && shown.lightness() < 255)
        QCOMPARE(shown.hslHue(), colour.hslHue());
}
