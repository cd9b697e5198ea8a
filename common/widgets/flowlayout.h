#pragma once

#include <QLayout>
#include <QVector>

// Lays its widgets out left to right and starts a new row where the next one would not fit, so a row of
// controls stays usable in a narrow window instead of being cut off. Its minimum width is its widest item,
// its minimum height that of the rows at that width.
// An item added with Qt::AlignRight, and every item after it in the same row, sits at the row's right end.
class FlowLayout : public QLayout
{
public:
    explicit FlowLayout(QWidget* parent = nullptr, int horizontalSpacing = 4, int verticalSpacing = 2);
    ~FlowLayout() override;

    void addItem(QLayoutItem* item) override;
    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;

    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect& rect) override;

private:
    // Places the items in `rect` (when `apply`) and answers the height the rows take.
    int arrange(const QRect& rect, bool apply) const;

    QVector<QLayoutItem*> m_items;
    int m_horizontalSpacing;
    int m_verticalSpacing;
};
