/*
 * Layers over a table's earlier style. Metrics, hints and the palette are forwarded to that style,
 * or to QCommonStyle when it is null, while drawControl always uses QCommonStyle and may first
 * hide the focus state from it. install() wires the layer to a table and ties its lifetime to it.
 */
#include "qtablestyle.h"

#include <QStyleOptionHeader>
#include <QStyleOptionViewItem>
#include <QTableWidget>

QTableStyle::QTableStyle(QStyle* previous, Options options) : m_previous(previous), m_options(options) {}

QTableStyle* QTableStyle::install(QTableWidget* table, Options options)
{
    // The current style is read before setStyle replaces it. A second install layers over the
    // first, which stays alive as a child of the table.
    auto* style = new QTableStyle(table->style(), options);
    // QWidget::setStyle does not take ownership.
    style->setParent(table);
    table->setStyle(style);
    return style;
}

int QTableStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const
{
    // Answered before the previous style is asked, so its own margin never applies. QCommonStyle
    // adds one pixel to this metric when it places item text, so the text keeps a one-pixel inset.
    if (metric == PM_FocusFrameHMargin)
        return 0;
    return m_previous ? m_previous->pixelMetric(metric, option, widget)
                      : QCommonStyle::pixelMetric(metric, option, widget);
}

int QTableStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                           QStyleHintReturn* returnData) const
{
    return m_previous ? m_previous->styleHint(hint, option, widget, returnData)
                      : QCommonStyle::styleHint(hint, option, widget, returnData);
}

QPalette QTableStyle::standardPalette() const
{
    return m_previous ? m_previous->standardPalette() : QCommonStyle::standardPalette();
}

void QTableStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                              const QWidget* widget) const
{
    // The null test must precede the read of `state`. Without the option, or without focus, the
    // caller's option is passed on uncopied.
    if (!(m_options & NoFocusFrame) || !option || !(option->state & State_HasFocus)) {
        QCommonStyle::drawControl(element, option, painter, widget);
        return;
    }
    // The option belongs to the caller; draw from a copy of its full type with the bit cleared.
    if (const auto* item = qstyleoption_cast<const QStyleOptionViewItem*>(option)) {
        QStyleOptionViewItem copy(*item);
        // Only the focus bit goes; the selected bit stays, so a selected cell keeps its highlight.
        copy.state &= ~State_HasFocus;
        QCommonStyle::drawControl(element, &copy, painter, widget);
    } else if (const auto* header = qstyleoption_cast<const QStyleOptionHeader*>(option)) {
        QStyleOptionHeader copy(*header);
        copy.state &= ~State_HasFocus;
        QCommonStyle::drawControl(element, &copy, painter, widget);
    } else if (option->type == QStyleOption::SO_Default) {
        // A bare QStyleOption has no fields beyond the base class, so this copy is complete.
        QStyleOption copy(*option);
        copy.state &= ~State_HasFocus;
        QCommonStyle::drawControl(element, &copy, painter, widget);
    } else {
        // Other option types never reach a table's cells; a partial copy would lose their data.
        QCommonStyle::drawControl(element, option, painter, widget);
    }
}
