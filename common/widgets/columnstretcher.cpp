#include "columnstretcher.h"

#include <QEvent>
#include <QHeaderView>
#include <QTableView>

ColumnStretcher::ColumnStretcher(QTableView* table, int column)
    : QObject(table), m_table(table), m_viewport(table->viewport()), m_column(column),
      m_minimum(table->horizontalHeader()->sectionSize(column))
{
    m_viewport->installEventFilter(this);
    connect(table->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int section) {
        if (section != m_column)
            apply();
    });
}

void ColumnStretcher::apply()
{
    if (m_applying)
        return;
    QHeaderView* header = m_table->horizontalHeader();
    int others = 0;
    for (int i = 0; i < header->count(); ++i)
        if (i != m_column && !header->isSectionHidden(i))
            others += header->sectionSize(i);
    const int room = m_table->viewport()->width() - others;
    m_applying = true;
    header->resizeSection(m_column, qMax(m_minimum, room));
    m_applying = false;
}

bool ColumnStretcher::eventFilter(QObject* watched, QEvent* event)
{
    // Not m_table->viewport(): while the table is being destroyed it is no longer a table.
    if (watched == m_viewport && event->type() == QEvent::Resize)
        apply();
    return QObject::eventFilter(watched, event);
}
