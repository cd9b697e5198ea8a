#pragma once

#include <QStyledItemDelegate>

// An item view's delegate that shows a cell's whole text as its tooltip when the cell is too narrow for it,
// so a cut-off entry can always be read; cells with a tooltip of their own keep it.
class ElidedCellTips : public QStyledItemDelegate
{
public:
    explicit ElidedCellTips(QObject* parent = nullptr);

    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;
};
