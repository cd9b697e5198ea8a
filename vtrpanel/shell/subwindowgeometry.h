#pragma once

#include <QString>

class QWidget;

// The geometry every console sub-window keeps of its MDI frame, in the group "windows/" + its name, keys
// "width", "height" (0 when not stored), "x" and "y" (-99999 when not stored). A window with keys of its own
// opens the same group(). Both operations do nothing while the window is not in an MDI frame.
namespace SubWindowGeometry {

constexpr int kNoPosition = -99999;

QString group(const QString& name);
void save(const QWidget* window, const QString& name);
// Resizes the frame when both sizes are stored, moves it when both coordinates are, and sets the whole
// rectangle at once when all four are; then brings the frame wholly into the MDI area (a place saved in a
// larger main window or on a larger screen).
void load(QWidget* window, const QString& name);
// Moves (and if need be shrinks) an MDI frame so that all of it lies inside its area, once the area is shown.
void fitOntoArea(QWidget* frame);

} // namespace SubWindowGeometry
