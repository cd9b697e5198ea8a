#pragma once

#include <QStringList>
#include <QVector>

class QTableWidget;

// The read-only tables of the player memory windows: whole rows selected, stretching last column, sorting
// off (the store gives the order), cell texts on one line.
namespace historytable {

QTableWidget* make(const QStringList& headers, const QString& accessibleName, const char* objectName);
// Replaces every row; `data` (optional, one per row) goes into the first cell's UserRole.
void fill(QTableWidget* table, const QVector<QStringList>& rows, const QVector<qint64>& data = {});
qint64 rowData(const QTableWidget* table, int row);

} // namespace historytable
