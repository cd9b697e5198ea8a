#pragma once

#include <QObject>

class QTableView;

// One column of a table takes the room the others leave, but never less than its own width at the start:
// a wide window shows long names whole, a narrow one scrolls instead of squeezing the column to nothing.
// The user can still resize every column; the stretched one follows.
class ColumnStretcher : public QObject
{
    Q_OBJECT

public:
    // Owned by the table.
    ColumnStretcher(QTableView* table, int column);

    void apply();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTableView* m_table;
    QObject* m_viewport; // compared only: the table sends it events while being destroyed
    int m_column;
    int m_minimum;
    bool m_applying = false;
};
