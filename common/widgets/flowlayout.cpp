#include "flowlayout.h"

#include <QWidget>

FlowLayout::FlowLayout(QWidget* parent, int horizontalSpacing, int verticalSpacing)
    : QLayout(parent), m_horizontalSpacing(horizontalSpacing), m_verticalSpacing(verticalSpacing)
{
}

FlowLayout::~FlowLayout()
{
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

void FlowLayout::addItem(QLayoutItem* item)
{
    m_items.append(item);
}

int FlowLayout::count() const
{
    return m_items.size();
}

QLayoutItem* FlowLayout::itemAt(int index) const
{
    return m_items.value(index);
}

QLayoutItem* FlowLayout::takeAt(int index)
{
    return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
}

Qt::Orientations FlowLayout::expandingDirections() const
{
    return {};
}

bool FlowLayout::hasHeightForWidth() const
{
    return true;
}

int FlowLayout::heightForWidth(int width) const
{
    return arrange(QRect(0, 0, width, 0), false);
}

QSize FlowLayout::minimumSize() const
{
    int width = 0;
    for (const QLayoutItem* item : m_items)
        if (!item->isEmpty())
            width = qMax(width, item->minimumSize().width());
    const QMargins m = contentsMargins();
    width += m.left() + m.right();
    // As tall as the rows are at that width: a window held at its minimum size still shows every item.
    // Layouts that ask for the height at the width they give (box and grid layouts) use less when wider.
    return QSize(width, heightForWidth(width));
}

QSize FlowLayout::sizeHint() const
{
    // One row of everything.
    int width = 0;
    int height = 0;
    for (const QLayoutItem* item : m_items) {
        if (item->isEmpty())
            continue;
        const QSize hint = item->sizeHint();
        width += (width > 0 ? m_horizontalSpacing : 0) + hint.width();
        height = qMax(height, hint.height());
    }
    const QMargins m = contentsMargins();
    return QSize(width + m.left() + m.right(), height + m.top() + m.bottom());
}

void FlowLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

int FlowLayout::arrange(const QRect& rect, bool apply) const
{
    const QRect area = rect.marginsRemoved(contentsMargins());
    const int width = qMax(1, area.width());
    int top = area.y();
    int i = 0;
    while (i < m_items.size()) {
        // The items of this row: as many as fit, at least one.
        int end = i;
        int used = 0;
        int rowHeight = 0;
        int trailingFrom = -1;
        for (; end < m_items.size(); ++end) {
            const QLayoutItem* item = m_items[end];
            if (item->isEmpty())
                continue;
            const int w = qMin(item->sizeHint().width(), width);
            const int needed = used + (used > 0 ? m_horizontalSpacing : 0) + w;
            if (used > 0 && needed > width)
                break;
            used = needed;
            rowHeight = qMax(rowHeight, item->sizeHint().height());
            if (trailingFrom < 0 && (item->alignment() & Qt::AlignRight))
                trailingFrom = end;
        }
        if (apply) {
            // What the row leaves free goes before its trailing items.
            int x = area.x();
            for (int k = i; k < end; ++k) {
                QLayoutItem* item = m_items[k];
                if (item->isEmpty())
                    continue;
                if (k == trailingFrom)
                    x += width - used;
                const QSize hint = item->sizeHint();
                const int w = qMin(hint.width(), width);
                item->setGeometry(QRect(x, top + (rowHeight - hint.height()) / 2, w, hint.height()));
                x += w + m_horizontalSpacing;
            }
        }
        if (rowHeight > 0)
            top += rowHeight + m_verticalSpacing;
        i = end;
    }
    const int height = top > area.y() ? top - m_verticalSpacing - area.y() : 0;
    const QMargins m = contentsMargins();
    return height + m.top() + m.bottom();
}
