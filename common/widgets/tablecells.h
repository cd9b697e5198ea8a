#pragma once

#include <QString>

class QTableWidget;
class QVariant;
class QTableWidgetItem;

// Cells and headers of the compact item tables both programs show.
namespace tablecells {

constexpr int kCellPointSize = 8;

// A plain item whose font is its default font at point size 8.
QTableWidgetItem* newTableWidgetItem();
// The item of a cell, created with newTableWidgetItem() when the cell has none, so refills reuse cells.
QTableWidgetItem* cellAt(QTableWidget* table, int row, int column);
// Writes only what differs: an unchanged cell costs no repaint and no re-sort.
void setIfChanged(QTableWidgetItem* item, int role, const QVariant& value);

// Header labels (the first one as given, the rest already translated by the caller) and initial widths.
void setColumns(QTableWidget* table, const QStringList& labels, const int* widths);
// Widens every column that would cut off its own header text (translated headers are often longer).
void widenToHeaders(QTableWidget* table);
// The row header: its own font at `pointSize`, a default row height, no padding, and hidden.
void setupRowHeader(QTableWidget* table, int pointSize, int rowHeight);

// Seconds on the server as "%02id:%02ih:%02im:%02is", which sorts in time order.
QString timeOnServerText(int seconds);

} // namespace tablecells
