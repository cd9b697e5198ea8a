/*
 * Builds, refreshes and sizes the cells and headers of item tables. A refresh gets its item from
 * cellAt and writes through setIfChanged, so existing items are reused and equal values are
 * skipped. Call setColumns before widenToHeaders, which starts from the widths already set and
 * only enlarges them.
 */
#include "tablecells.h"

#include <QHeaderView>
#include <QStringList>
#include <QTableWidget>

#include <algorithm>

namespace tablecells {

QTableWidgetItem* newTableWidgetItem()
{
    auto* item = new QTableWidgetItem();
    QFont font = item->font();
    font.setPointSize(kCellPointSize);
    item->setFont(font);
    return item;
}

QTableWidgetItem* cellAt(QTableWidget* table, int row, int column)
{
    QTableWidgetItem* item = table->item(row, column);
    if (!item) {
        item = newTableWidgetItem();
        // The table takes ownership of the item. With sorting enabled, setItem may move the row,
        // so `row` may no longer name this cell afterwards.
        table->setItem(row, column, item);
    }
    return item;
}

void setIfChanged(QTableWidgetItem* item, int role, const QVariant& value)
{
    if (item->data(role) != value)
        item->setData(role, value);
}

// `widths` must hold at least as many entries as `labels`, since its length cannot be checked
// here.
void setColumns(QTableWidget* table, const QStringList& labels, const int* widths)
{
    table->setColumnCount(labels.size());
    table->setHorizontalHeaderLabels(labels);
    QHeaderView* header = table->horizontalHeader();
    header->setUpdatesEnabled(false);
    for (int i = 0; i < labels.size(); ++i)
        table->setColumnWidth(i, widths[i]);
    header->setUpdatesEnabled(true);
}

void widenToHeaders(QTableWidget* table)
{
    QHeaderView* header = table->horizontalHeader();
    for (int c = 0; c < table->columnCount(); ++c)
        table->setColumnWidth(c, std::max(table->columnWidth(c), header->sectionSizeHint(c)));
}

void setupRowHeader(QTableWidget* table, int pointSize, int rowHeight)
{
    QHeaderView* header = table->verticalHeader();
    QFont font = header->font();
    font.setPointSize(pointSize);
    header->setFont(font);
    // Row height comes from this header's section size, which still applies once the header is
    // hidden.
    header->setDefaultSectionSize(rowHeight);
    header->setStyleSheet(QStringLiteral("QHeaderView::section {padding-bottom: 0px;padding-top: 0px;"
                                         "padding-left: 3px;padding-right: 3px;margin: 0px;}"));
    header->hide();
}

QString timeOnServerText(int s)
{
    // 93784 seconds give 1 day, 26 - 24 = 2 hours, 1563 - 1560 = 3 minutes and 4 seconds:
    // "01d:02h:03m:04s". The zero padding makes text order match time order up to 99 days.
    const int days = s / 86400;
    const int hours = s / 3600 - days * 24;
    const int minutes = s / 60 - (s / 3600) * 60;
    const int seconds = s % 60;
    return QString::asprintf("%02id:%02ih:%02im:%02is", days, hours, minutes, seconds);
}

} // namespace tablecells
