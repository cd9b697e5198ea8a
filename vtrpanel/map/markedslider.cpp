/*
 * Draws coloured ticks over a normal horizontal slider and answers tooltip events with the texts
 * of nearby ticks; painting and hit-testing share xFor(), so a tick is found where it is drawn.
 */
#include "markedslider.h"

#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QToolTip>

namespace {

constexpr int kNear = 4;     // pixels a pointer may be off a mark
constexpr int kMaxLines = 8; // tooltip lines at most; the rest are counted

} // namespace

MarkedSlider::MarkedSlider(QWidget* parent) : QSlider(Qt::Horizontal, parent)
{
    setMinimumHeight(qMax(minimumSizeHint().height(), fontMetrics().height() + 8));
}

void MarkedSlider::setMarks(QVector<Mark> marks)
{
    m_marks = std::move(marks);
    update();
}

int MarkedSlider::xFor(int value) const
{
    // The span leaves out one handle width because the handle's centre cannot reach the groove's
    // ends. With a groove of 210 pixels at 0, a 10 pixel handle and a range of 0 to 100, value 50
    // lands at 5 + 100 = 105.
    QStyleOptionSlider opt;
    initStyleOption(&opt);
    const QRect groove = style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderGroove, this);
    const QRect handle = style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderHandle, this);
    const int span = groove.width() - handle.width();
    return groove.x() + handle.width() / 2 +
           QStyle::sliderPositionFromValue(minimum(), maximum(), value, qMax(span, 1));
}

void MarkedSlider::paintEvent(QPaintEvent* event)
{
    // The slider paints first so that the marks lie on top; among marks on the same pixel, the
    // later one covers the earlier.
    QSlider::paintEvent(event);
    if (m_marks.isEmpty())
        return;
    QPainter p(this);
    const int top = height() - 7;
    for (const Mark& m : m_marks) {
        p.setPen(QPen(m.color, 2));
        const int x = xFor(m.value);
        p.drawLine(x, top, x, height() - 1);
    }
}

QString MarkedSlider::marksNear(int x) const
{
    QStringList lines;
    int more = 0;
    for (const Mark& m : m_marks) {
        if (qAbs(xFor(m.value) - x) > kNear)
            continue;
        // The first eight texts in vector order are kept: ten marks in reach give eight lines and
        // a count of 2.
        if (lines.size() < kMaxLines)
            lines << m.text;
        else
            ++more;
    }
    if (more > 0)
        lines << tr("… and %n more", nullptr, more);
    return lines.join(QLatin1Char('\n'));
}

bool MarkedSlider::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QString text = marksNear(help->pos().x());
        if (text.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), text, this);
        return true;
    }
    return QSlider::event(event);
}
