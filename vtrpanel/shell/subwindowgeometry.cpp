/*
 * Keeps the position and size of a sub-window's frame in QSettings and puts them back later.
 * save() and load() open the same group with the same keys, and both work on parentWidget() and
 * not on the window itself, so the window has to be inside its frame before either is called.
 */
#include "subwindowgeometry.h"

#include "consolesettings.h"

#include <QSettings>
#include <QWidget>

namespace SubWindowGeometry {

QString group(const QString& name)
{
    return QStringLiteral("windows/") + name;
}

void save(const QWidget* window, const QString& name)
{
    const QWidget* frame = window->parentWidget();
    if (!frame)
        return;
    QSettings s{QLatin1String(ConsoleSettings::kOrganization), QLatin1String(ConsoleSettings::kApplication)};
    s.beginGroup(group(name));
    s.setValue(QStringLiteral("width"), frame->width());
    s.setValue(QStringLiteral("height"), frame->height());
    s.setValue(QStringLiteral("x"), frame->x());
    s.setValue(QStringLiteral("y"), frame->y());
    s.endGroup();
}

void load(QWidget* window, const QString& name)
{
    QWidget* frame = window->parentWidget();
    if (!frame)
        return;
    QSettings s{QLatin1String(ConsoleSettings::kOrganization), QLatin1String(ConsoleSettings::kApplication)};
    s.beginGroup(group(name));
    // A size of 0 means not stored, so a group holding a width of 480 but no height leaves
    // haveSize false and the frame's size alone.
    const int width = s.value(QStringLiteral("width"), 0).toInt();
    const int height = s.value(QStringLiteral("height"), 0).toInt();
    const int x = s.value(QStringLiteral("x"), kNoPosition).toInt();
    const int y = s.value(QStringLiteral("y"), kNoPosition).toInt();
    s.endGroup();

    const bool haveSize = width != 0 && height != 0;
    // Coordinates may be negative, as on a monitor left of the main one, so 0 or -1 could not mark
    // a missing value.
    const bool havePosition = x != kNoPosition && y != kNoPosition;
    if (haveSize && havePosition) {
        frame->setGeometry(x, y, width, height);
        return;
    }
    if (haveSize)
        frame->resize(width, height);
    if (havePosition)
        frame->move(x, y);
}

} // namespace SubWindowGeometry
