/*
 * Makes an empty table with fixed behaviour, refills it from plain string lists and reads back the
 * number kept with a row. That number sits in the first cell, so a caller gets from a chosen row
 * to its own record by id, not by position.
 */
#include "historytable.h"

#include "elidedcelltips.h"

#include <QHeaderView>
#include <QTableWidget>

QTableWidget* historytable::make(const QStringList& headers, const QString& accessibleName,
                                 const char* objectName)
{
    auto* table = new QTableWidget(0, headers.size());
    table->setObjectName(QLatin1String(objectName));
    table->setAccessibleName(accessibleName);
    table->setHorizontalHeaderLabels(headers);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setWordWrap(false);
    table->verticalHeader()->hide();
    table->horizontalHeader()->setStretchLastSection(true);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    table->setTabKeyNavigation(false); // Tab leaves the table, arrows move in it
    table->setItemDelegate(new ElidedCellTips(table));
    return table;
}

void historytable::fill(QTableWidget* table, const QVector<QStringList>& rows, const QVector<qint64>& data)
{
    table->setUpdatesEnabled(false);
    table->clearContents();
    table->setRowCount(rows.size());
    for (int r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < table->columnCount(); ++c) {
            // value() gives an empty string past the end of a short row, so each cell gets an
            // item.
            QString text = rows.at(r).value(c);
            text.replace(QLatin1Char('\n'), QChar(0x21B5)); // one line per row
            table->setItem(r, c, new QTableWidgetItem(text));
        }
        if (r < data.size())
            table->item(r, 0)->setData(Qt::UserRole, data.at(r));
    }
    // Sized to the texts once, unless the user sized the columns; the last one stretches.
    for (int c = 0; c + 1 < table->columnCount(); ++c) {
        table->resizeColumnToContents(c);
        // Kept between 60 and 260 pixels: a text that needs 400 gets 260, one that needs 30 gets
        // 60.
        table->setColumnWidth(c, qBound(60, table->columnWidth(c), 260));
    }
    table->setUpdatesEnabled(true);
}

qint64 historytable::rowData(const QTableWidget* table, int row)
{
    // Row -1, which currentRow() gives when nothing is current, yields 0, so 0 cannot serve as a
    // real id.
    const QTableWidgetItem* item = row >= 0 ? table->item(row, 0) : nullptr;
    return item ? item->data(Qt::UserRole).toLongLong() : 0;
}
