#pragma once

#include <QColor>
#include <QPalette>
#include <QStringList>

class QWidget;

// WCAG 2 contrast ratio of two colours, 1 (none) to 21 (black on white).
double contrastRatio(const QColor& a, const QColor& b);

// Fusion's usual dark palette, as dark desktop themes give it.
QPalette darkPalette();
// Fusion's own light palette (white views on a light grey window, the default of most desktops) with a
// selection that reads.
QPalette lightPalette();

// Every text a window shows, measured as drawn: the window is grabbed once and each text-bearing widget
// (labels, buttons, edits, combo boxes, header sections, table cells) is cut out of the picture; its most
// common colour is the background, the colour farthest from it the text. Text views are read from their
// documents (each fragment's colour on its background). Disabled widgets are left out, as the guidelines
// leave out inactive controls. Returns one line per text below `minRatio`.
QStringList lowContrastTexts(QWidget* window, double minRatio = 4.5);
