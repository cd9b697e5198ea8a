#pragma once

#include <QColor>
#include <QSlider>
#include <QString>
#include <QVector>

// A horizontal slider with small coloured marks along its groove; hovering a mark shows what it stands for.
class MarkedSlider : public QSlider
{
    Q_OBJECT

public:
    struct Mark
    {
        int value;
        QColor color;
        QString text;
    };

    explicit MarkedSlider(QWidget* parent = nullptr);
    void setMarks(QVector<Mark> marks);
    const QVector<Mark>& marks() const { return m_marks; }
    // The tooltip text for a point of the widget: the marks within a few pixels, newest last.
    QString marksNear(int x) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    int xFor(int value) const;

    QVector<Mark> m_marks;
};
