/*
 * Checks that QTableStyle hands questions on to the style it was given, overrides the focus
 * margin, draws or leaves out the focus frame as its options say, and dies with the table it is
 * installed on. MarkedStyle sits beneath it with recognisable answers, while CountingTableStyle
 * derives from it to count drawing requests. The last test sends tooltip events to a table with
 * ElidedCellTips and reads what QToolTip shows.
 */
#include "tst_widgets.h"

#include "elidedcelltips.h"
#include "qtablestyle.h"

#include <QApplication>
#include <QHelpEvent>
#include <QToolTip>

#include <QImage>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOptionViewItem>
#include <QTableWidget>
#include <QTest>

namespace {

// A previous style with answers nobody else gives.
class MarkedStyle : public QProxyStyle
{
public:
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override
    {
        // Not zero, so the 0 that the test expects from QTableStyle cannot have come from here.
        if (metric == PM_FocusFrameHMargin)
            return 7;
        if (metric == PM_DefaultFrameWidth)
            return 42;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        if (hint == SH_Table_GridLineColor)
            return 0x123456;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
    QPalette standardPalette() const override
    {
        QPalette palette;
        palette.setColor(QPalette::Base, QColor(1, 2, 3));
        return palette;
    }
};

// Counts the focus frames the common drawing asks for.
class CountingTableStyle : public QTableStyle
{
public:
    using QTableStyle::QTableStyle;
    // The item drawing reaches this override through the virtual call, so a frame is counted when
    // it is requested, whatever ends up in the pixels.
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override
    {
        if (element == PE_FrameFocusRect)
            ++focusFrames;
        QTableStyle::drawPrimitive(element, option, painter, widget);
    }
    // Mutable because drawPrimitive() is const.
    mutable int focusFrames = 0;
};

} // namespace

void TestTableStyle::answersFromThePreviousStyleWithoutFocusMargin()
{
    // Declared before the style that receives its address, so it is destroyed after it.
    MarkedStyle previous;
    QTableStyle style(&previous);
    QCOMPARE(style.pixelMetric(QStyle::PM_FocusFrameHMargin), 0);
    QCOMPARE(style.pixelMetric(QStyle::PM_DefaultFrameWidth), 42);
    QCOMPARE(style.styleHint(QStyle::SH_Table_GridLineColor), 0x123456);
    QCOMPARE(style.standardPalette().color(QPalette::Base), QColor(1, 2, 3));
}

void TestTableStyle::focusFrame_data()
{
    // Carried as int, a type QTest can store without registration, and turned back into Options in
    // the test.
    QTest::addColumn<int>("options");
    QTest::addColumn<int>("focusFrames");
    QTest::newRow("console: focus frame drawn") << int(QTableStyle::NoOptions) << 1;
    QTest::newRow("monitor: never a focus frame") << int(QTableStyle::NoFocusFrame) << 0;
}

void TestTableStyle::focusFrame()
{
    QFETCH(int, options);
    QFETCH(int, focusFrames);
    MarkedStyle previous;
    CountingTableStyle style(&previous, QTableStyle::Options(options));

    QImage image(100, 20, QImage::Format_ARGB32);
    QPainter painter(&image);
    QStyleOptionViewItem cell;
    cell.rect = QRect(0, 0, 100, 20);
    cell.text = QStringLiteral("cell");
    cell.features = QStyleOptionViewItem::HasDisplay;
    // State_HasFocus is what makes the item drawing ask for a focus frame; without it both rows
    // would count 0.
    cell.state = QStyle::State_Enabled | QStyle::State_HasFocus | QStyle::State_Selected;
    style.drawControl(QStyle::CE_ItemViewItem, &cell, &painter);

    QCOMPARE(style.focusFrames, focusFrames);
    // The caller's option is not touched.
    QVERIFY(cell.state & QStyle::State_HasFocus);
}

void TestTableStyle::installGivesTheTableItsOwnStyle()
{
    // On the heap, so that the test can delete it and see through the QPointer that the style goes
    // with it.
    auto* table = new QTableWidget;
    QStyle* before = table->style();
    QPointer<QTableStyle> style = QTableStyle::install(table, QTableStyle::NoFocusFrame);
    QCOMPARE(table->style(), static_cast<QStyle*>(style.data()));
    QCOMPARE(style->previousStyle(), before);
    delete table;
    QVERIFY(style.isNull());
}

void TestTableStyle::cutOffCellsShowTheirWholeText()
{
    QTableWidget table(2, 2);
    table.setItemDelegate(new ElidedCellTips(&table));
    table.setColumnWidth(0, 40);
    table.setColumnWidth(1, 300);
    const QString cut = QStringLiteral("The player had left the server already");
    table.setItem(0, 0, new QTableWidgetItem(cut));
    table.setItem(0, 1, new QTableWidgetItem(QStringLiteral("fits")));
    // The same cut-off text as in the first cell, but with a tooltip on the item, which must win
    // over the generated one.
    auto* own = new QTableWidgetItem(cut);
    own->setToolTip(QStringLiteral("its own"));
    table.setItem(1, 0, own);
    table.resize(500, 200);
    table.show();
    QVERIFY(QTest::qWaitForWindowExposed(&table));
    // Sent to the viewport, where item views handle tooltip events. sendEvent() delivers at once,
    // so the result can be read directly afterwards.
    const auto tipOver = [&table](int row, int column) {
        const QPoint at = table.visualItemRect(table.item(row, column)).center();
        QHelpEvent e(QEvent::ToolTip, at, table.viewport()->mapToGlobal(at));
        QApplication::sendEvent(table.viewport(), &e);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    // Asked first, while no earlier tip is on screen; QToolTip may keep a tip visible for a moment
    // after it is told to hide.
    QCOMPARE(tipOver(0, 1), QString()); // a text that fits has none
    QCOMPARE(tipOver(0, 0), cut);
    QCOMPARE(tipOver(1, 0), QStringLiteral("its own"));
}
