/*
 * Checks placement: where a window goes within a screen area, which column takes up a table's
 * spare width and how a layout wraps its buttons. The window tests compare plain rectangles with
 * worked-out results. The table and layout tests use real widgets and derive most expected values
 * from measured sizes, so they hold under different fonts and styles.
 */
#include "tst_widgets.h"

#include "columnstretcher.h"
#include "flowlayout.h"
#include "windowfit.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

void TestPlacement::windowFitsTheArea_data()
{
    QTest::addColumn<QRect>("window");
    QTest::addColumn<QRect>("area");
    QTest::addColumn<QRect>("expected");
    const QRect screen(0, 0, 1280, 720);
    QTest::newRow("inside stays") << QRect(100, 50, 400, 300) << screen << QRect(100, 50, 400, 300);
    // The size is kept and only the corner moves: 1280 - 400 = 880 and 720 - 300 = 420.
    QTest::newRow("off the right and bottom")
        << QRect(1100, 600, 400, 300) << screen << QRect(880, 420, 400, 300);
    QTest::newRow("off the left and top") << QRect(-50, -20, 400, 300) << screen << QRect(0, 0, 400, 300);
    QTest::newRow("from a larger screen") << QRect(2400, 1500, 2000, 1400) << screen << screen;
    QTest::newRow("second screen to the right")
        << QRect(1500, 100, 400, 300) << QRect(1280, 0, 1920, 1080) << QRect(1500, 100, 400, 300);
    QTest::newRow("empty area leaves it") << QRect(10, 10, 50, 50) << QRect() << QRect(10, 10, 50, 50);
}

void TestPlacement::windowFitsTheArea()
{
    QFETCH(QRect, window);
    QFETCH(QRect, area);
    QFETCH(QRect, expected);
    QCOMPARE(windowfit::within(window, area), expected);
}

void TestPlacement::firstStartTakesMostOfTheScreen()
{
    // Nine tenths of each side, centred: 1280 gives 1152 with 64 left of it, 720 gives 648 with 36
    // above. On the large screen the caps apply, so x is 1280 + (3840 - 1600) / 2 = 2400.
    QCOMPARE(windowfit::firstStart(QRect(0, 0, 1280, 720)), QRect(64, 36, 1152, 648));
    // A large second screen: at most 1600×1100, in its middle.
    QCOMPARE(windowfit::firstStart(QRect(1280, 0, 3840, 2160)), QRect(2400, 530, 1600, 1100));
    QVERIFY(windowfit::firstStart(QRect()).isNull());
}

void TestPlacement::stretchedColumnTakesTheRoomLeft()
{
    QTableWidget table(3, 4);
    // These widths are set before the stretcher is made; 80 is the start width that column 1 must
    // return to below.
    for (int c = 0; c < 4; ++c)
        table.horizontalHeader()->resizeSection(c, 80);
    new ColumnStretcher(&table, 1);
    table.resize(800, 200);
    table.show();
    QVERIFY(QTest::qWaitForWindowExposed(&table));
    QHeaderView* header = table.horizontalHeader();
    QCOMPARE(header->sectionSize(1), table.viewport()->width() - 3 * 80);

    // Narrower than the columns: the stretched one keeps its start width, the table scrolls.
    table.resize(200, 200);
    // The new width may arrive only through the event loop, so the comparison is repeated until it
    // holds or times out.
    QTRY_COMPARE(header->sectionSize(1), 80);
    // Another column resized by hand: the stretched one gives way.
    table.resize(800, 200);
    QTRY_VERIFY(header->sectionSize(1) > 80);
    const int before = header->sectionSize(1);
    // Column 3 grows from 80 to 180, and column 1 must lose those 100 pixels at once, with no
    // event loop in between.
    header->resizeSection(3, 180);
    QCOMPARE(header->sectionSize(1), before - 100);
}

void TestPlacement::flowWrapsInsteadOfCutting_data()
{
    QTest::addColumn<int>("extra"); // pixels beyond the widest button; -1 for one row of all
    QTest::newRow("one row") << -1;
    QTest::newRow("one pixel short of one row") << -2;
    QTest::newRow("the widest button") << 0;
    QTest::newRow("a little more") << 30;
}

void TestPlacement::flowWrapsInsteadOfCutting()
{
    QFETCH(int, extra);
    QWidget host;
    auto* flow = new FlowLayout(&host);
    flow->setContentsMargins(0, 0, 0, 0);
    QVector<QPushButton*> buttons;
    for (const char* text : {"Back", "Play from here", "On", "A longer button text", "Live", "Players"}) {
        buttons.push_back(new QPushButton(QString::fromLatin1(text), &host));
        flow->addWidget(buttons.back());
    }
    QPushButton* trailing = buttons.back();
    flow->setAlignment(trailing, Qt::AlignRight);

    int widest = 0;
    for (QPushButton* b : buttons)
        widest = qMax(widest, b->sizeHint().width());
    QCOMPARE(flow->minimumSize().width(), widest);
    const int oneRow = flow->sizeHint().width();
    // -1 and -2 are markers and not pixel counts: they choose the full row width and one pixel
    // less, which must already wrap.
    const int width = extra == -1 ? oneRow : extra == -2 ? oneRow - 1 : widest + extra;
    const int height = flow->heightForWidth(width);
    flow->setGeometry(QRect(0, 0, width, height));

    // Every button whole, inside the width and the answered height, in reading order, none on another.
    int rows = 0;
    for (int i = 0; i < buttons.size(); ++i) {
        const QRect r = buttons[i]->geometry();
        QCOMPARE(r.size(), buttons[i]->sizeHint());
        QVERIFY2(QRect(0, 0, width, height).contains(r), qPrintable(buttons[i]->text()));
        // A top below the previous button's bottom means a new row; otherwise the button must lie
        // to the right of its predecessor.
        if (i == 0 || r.top() > buttons[i - 1]->geometry().bottom())
            ++rows;
        else
            QVERIFY(r.left() > buttons[i - 1]->geometry().right());
    }
    QCOMPARE(rows == 1, extra == -1);
    // The trailing button keeps to the right end of its row.
    QCOMPARE(trailing->geometry().right(), width - 1);
}
