#pragma once

#include <QCommonStyle>

class QTableWidget;

// The style of the item tables: metrics, hints and palette come from the table's previous style, except that
// cell text gets no focus-frame margin. Drawing is QCommonStyle's.
class QTableStyle : public QCommonStyle
{
    Q_OBJECT

public:
    enum Option
    {
        NoOptions = 0,
        // Clears the has-focus bit before every drawControl, so no cell or row ever shows a focus frame.
        NoFocusFrame = 0x1,
    };
    Q_DECLARE_FLAGS(Options, Option)

    // `previous` is not owned and must outlive this style.
    explicit QTableStyle(QStyle* previous, Options options = NoOptions);

    // Gives the table a QTableStyle over its current style; the new style belongs to the table.
    static QTableStyle* install(QTableWidget* table, Options options = NoOptions);

    QStyle* previousStyle() const { return m_previous; }
    Options options() const { return m_options; }

    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;
    int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;
    QPalette standardPalette() const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;

private:
    QStyle* m_previous; // not owned
    Options m_options;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(QTableStyle::Options)
