/*
 * Measures how well a window's text stands out from its background and lists the texts that fall
 * below a given ratio. The window is drawn once into an image, and headers, item cells and plain
 * widgets are judged by the pixels of their own cut-out. Rich and plain text editors are judged by
 * the colours of their documents and palettes instead. Both ways end in the same ratio of
 * luminances and the same report line. Two ready palettes, one dark and one light, can be applied
 * before a check.
 */
#include "contrastcheck.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QHash>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStyle>
#include <QStyleFactory>
#include <QTextBlock>
#include <QTextEdit>
#include <QToolButton>
#include <QWidget>

#include <cmath>
#include <memory>

namespace {

// Relative luminance as WCAG defines it, 0 for black to 1 for white. Each sRGB channel is made
// linear before weighting: grey 53 gives about 0.036, far less than 53/255.
double luminance(const QColor& c)
{
    const auto channel = [](int v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
}

struct Measured
{
    QColor text;
    QColor background;
    // The highest ratio there is, so an empty cut-out that could not be measured does not count as
    // too faint.
    double ratio = 21;
};

// Takes the most common colour as the background and the pixel that contrasts most with it as the
// text. Expects 32-bit pixels, since scan lines are read as QRgb.
Measured measure(const QImage& picture)
{
    // Colours in coarse buckets, so a gradient face (a button's) counts as one background.
    QHash<QRgb, int> buckets;
    for (int y = 0; y < picture.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        // Keeps the top four bits of each channel and drops alpha: 0x353535 falls into 0x303030
        // together with every grey from 48 to 63.
        for (int x = 0; x < picture.width(); ++x)
            ++buckets[line[x] & 0x00f0f0f0u];
    }
    Measured m;
    if (buckets.isEmpty())
        return m;
    QRgb bucket = buckets.constBegin().key();
    for (auto it = buckets.constBegin(); it != buckets.constEnd(); ++it) {
        if (it.value() > buckets.value(bucket))
            bucket = it.key();
    }
    // The background is the mean of the real colours in the winning bucket, not the rounded key.
    // The bucket came from this same picture, so n is at least 1.
    qint64 r = 0, g = 0, b = 0, n = 0;
    for (int y = 0; y < picture.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            if ((line[x] & 0x00f0f0f0u) == bucket) {
                r += qRed(line[x]);
                g += qGreen(line[x]);
                b += qBlue(line[x]);
                ++n;
            }
        }
    }
    m.background = QColor(int(r / n), int(g / n), int(b / n));
    // 1 means no contrast at all. A picture of one flat colour keeps it, so text painted in its
    // own background colour is reported.
    m.ratio = 1;
    m.text = m.background;
    for (int y = 0; y < picture.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            // Smoothed glyph edges blend text and background and score lower, so the strongest
            // pixel comes closest to the true text colour.
            const double ratio = contrastRatio(QColor(line[x]), m.background);
            if (ratio > m.ratio) {
                m.ratio = ratio;
                m.text = QColor(line[x]);
            }
        }
    }
    return m;
}

// Builds a line such as: okButton (QPushButton) "OK": 3.06 (#7f7f7f on #353535). Long texts are
// cut to 40 characters.
QString describe(const QWidget* w, const QString& text, const Measured& m)
{
    return QStringLiteral("%1 (%2) \"%3\": %4 (%5 on %6)")
        .arg(w->objectName(), QLatin1String(w->metaObject()->className()), text.left(40))
        .arg(m.ratio, 0, 'f', 2)
        .arg(m.text.name(), m.background.name());
}

// An empty result makes the caller skip the widget: pictures, icon-only tool buttons, line edits
// that do not echo plainly, and widget types not handled here.
QString shownText(QWidget* w)
{
    if (auto* label = qobject_cast<QLabel*>(w))
        return label->pixmap(Qt::ReturnByValue).isNull() ? label->text() : QString();
    // Must come before QAbstractButton, its base class, or an icon-only button would return text
    // it does not paint.
    if (auto* tool = qobject_cast<QToolButton*>(w))
        return tool->toolButtonStyle() == Qt::ToolButtonIconOnly ? QString() : tool->text();
    if (auto* button = qobject_cast<QAbstractButton*>(w))
        return button->text();
    if (auto* edit = qobject_cast<QLineEdit*>(w))
        return edit->echoMode() == QLineEdit::Normal ? edit->text() : QString();
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(w))
        return spin->text();
    if (auto* combo = qobject_cast<QComboBox*>(w))
        return combo->currentText();
    return QString();
}

// Reads colours from the text formats rather than from pixels, so passages scrolled out of view
// are checked too.
void checkDocument(QWidget* view, const QTextDocument* doc, const QPalette& palette, double minRatio,
                   QStringList* found)
{
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.text().trimmed().isEmpty())
                continue;
            const QTextCharFormat format = fragment.charFormat();
            Measured m;
            // A format without a brush sets no colour of its own, and the palette's applies.
            m.text = format.foreground().style() == Qt::NoBrush ? palette.color(QPalette::Text)
                                                                : format.foreground().color();
            m.background = format.background().style() == Qt::NoBrush ? palette.color(QPalette::Base)
                                                                      : format.background().color();
            m.ratio = contrastRatio(m.text, m.background);
            if (m.ratio < minRatio)
                *found << describe(view, fragment.text(), m);
        }
    }
}

} // namespace

// The order of the arguments does not matter, as the lighter colour goes on top. White on black
// gives 1.05 / 0.05 = 21; white on grey 53 gives about 12.3.
double contrastRatio(const QColor& a, const QColor& b)
{
    double la = luminance(a);
    double lb = luminance(b);
    if (la < lb)
        std::swap(la, lb);
    return (la + 0.05) / (lb + 0.05);
}

QPalette darkPalette()
{
    QPalette p;
    const QColor window(53, 53, 53), base(42, 42, 42), disabled(127, 127, 127);
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, Qt::white);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::AlternateBase, QColor(66, 66, 66));
    p.setColor(QPalette::ToolTipBase, Qt::white);
    p.setColor(QPalette::ToolTipText, window);
    p.setColor(QPalette::Text, Qt::white);
    p.setColor(QPalette::Button, window);
    p.setColor(QPalette::ButtonText, Qt::white);
    p.setColor(QPalette::BrightText, Qt::red);
    p.setColor(QPalette::Link, QColor(42, 130, 218));
    p.setColor(QPalette::Highlight, QColor(42, 130, 218));
    p.setColor(QPalette::HighlightedText, Qt::black);
    // The calls above set a role for every colour group, so the disabled greys have to follow them
    // or they would be overwritten.
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, disabled);
    return p;
}

QPalette lightPalette()
{
    // The factory hands over ownership and returns null for a style it does not know; the default
    // palette then serves.
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    QPalette p = fusion ? fusion->standardPalette() : QPalette();
    // Fusion's own selection blue gives white text only 3.7; that is the theme's choice, not the program's,
    // so the check uses a selection that reads, as accessible light themes have it.
    p.setColor(QPalette::Highlight, QColor(31, 95, 168));
    // White on the blue set above comes to about 6.4.
    p.setColor(QPalette::HighlightedText, Qt::white);
    return p;
}

// Returns one line per text below minRatio, and an empty list when there is none. Each kind of
// widget is handled once and left with continue, so the order of the casts decides how it is
// measured.
QStringList lowContrastTexts(QWidget* window, double minRatio)
{
    QStringList found;
    const QPixmap shot = window->grab();
    // When set, the variable names a folder that receives the picture, called after the window's
    // object name.
    if (!qEnvironmentVariableIsEmpty("VTR_CONTRAST_SHOTS"))
        shot.save(QString::fromLocal8Bit(qgetenv("VTR_CONTRAST_SHOTS")) + QLatin1Char('/') +
                  window->objectName() + QStringLiteral(".png"));
    // measure() depends on this 32-bit format.
    const QImage picture = shot.toImage().convertToFormat(QImage::Format_ARGB32);
    const qreal dpr = shot.devicePixelRatio();
    const auto cut = [&](QWidget* w, const QRect& local) {
        // Widget geometry is in logical pixels, the picture in device pixels: at a ratio of 2, a
        // 100x30 area at (10, 20) is cut as 200x60 at (20, 40). Clipping to the picture matters
        // because copy() fills whatever lies outside with blank pixels, which would be measured as
        // a colour.
        const QRect r(w->mapTo(window, local.topLeft()) * dpr, local.size() * dpr);
        return picture.copy(r.intersected(picture.rect()));
    };

    const QList<QWidget*> widgets = window->findChildren<QWidget*>();
    for (QWidget* w : widgets) {
        if (!w->isVisibleTo(window) || !w->isEnabled() || w->visibleRegion().isEmpty())
            continue;
        if (auto* text = qobject_cast<QTextEdit*>(w)) {
            checkDocument(w, text->document(), text->viewport()->palette(), minRatio, &found);
            continue;
        }
        if (auto* plain = qobject_cast<QPlainTextEdit*>(w)) {
            checkDocument(w, plain->document(), plain->viewport()->palette(), minRatio, &found);
            continue;
        }
        // A header is itself a QAbstractItemView, so it has to be caught before the general view
        // branch, which would look for cells instead of section labels.
        if (auto* header = qobject_cast<QHeaderView*>(w)) {
            for (int i = 0; i < header->count(); ++i) {
                if (header->isSectionHidden(i) || header->sectionSize(i) == 0)
                    continue;
                const QString label = header->model()->headerData(i, header->orientation()).toString();
                const int pos = header->sectionViewportPosition(i);
                const QRect section = header->orientation() == Qt::Horizontal
                                          ? QRect(pos, 0, header->sectionSize(i), header->height())
                                          : QRect(0, pos, header->width(), header->sectionSize(i));
                const Measured m = measure(cut(header->viewport(), section));
                if (!label.isEmpty() && m.ratio < minRatio)
                    found << describe(header, label, m);
            }
            continue;
        }
        if (auto* view = qobject_cast<QAbstractItemView*>(w)) {
            const QAbstractItemModel* model = view->model();
            if (!model)
                continue;
            // Tries the first 40 top-level rows; index() gets no parent, so child rows of a tree
            // are not visited.
            for (int row = 0; row < qMin(model->rowCount(), 40); ++row) {
                for (int col = 0; col < model->columnCount(); ++col) {
                    const QModelIndex index = model->index(row, col);
                    const QString text = index.data().toString();
                    // Only whole cells: the part of a row cut off at the bottom may show no text at all.
                    const QRect cell = view->visualRect(index);
                    if (text.isEmpty() || !view->viewport()->rect().contains(cell))
                        continue;
                    const Measured m = measure(cut(view->viewport(), cell));
                    if (m.ratio < minRatio)
                        found << describe(view, text, m);
                }
            }
            continue;
        }
        const QString text = shownText(w);
        if (text.trimmed().isEmpty())
            continue;
        // Inside a button's or an edit's frame, which is not text.
        const QRect inner = qobject_cast<QLabel*>(w) ? w->rect() : w->rect().adjusted(3, 3, -3, -3);
        const Measured m = measure(cut(w, inner));
        if (m.ratio < minRatio)
            found << describe(w, text, m);
    }
    return found;
}
