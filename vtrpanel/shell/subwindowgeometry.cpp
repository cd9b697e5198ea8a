#include "subwindowgeometry.h"

#include "consolesettings.h"

#include "windowfit.h"

#include <QMdiArea>
#include <QSettings>
#include <QWidget>

namespace SubWindowGeometry {

namespace {

// Only an MDI frame: out of the MDI area a long-lived window's parent is the main window itself, and a
// window under construction has the main window as parent too, whose geometry is not the window's. The
// frame is known by its place in the area's viewport, because a frame that is being destroyed (an on-demand
// window saves from its destructor) no longer answers as a QMdiSubWindow.
QWidget* frameOf(const QWidget* window)
{
    QWidget* frame = window->parentWidget();
    QWidget* viewport = frame ? frame->parentWidget() : nullptr;
    return viewport && qobject_cast<QMdiArea*>(viewport->parentWidget()) ? frame : nullptr;
}

} // namespace

QString group(const QString& name)
{
    return QStringLiteral("windows/") + name;
}

void save(const QWidget* window, const QString& name)
{
    const QWidget* frame = frameOf(window);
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
    QWidget* frame = frameOf(window);
    if (!frame)
        return;
    QSettings s{QLatin1String(ConsoleSettings::kOrganization), QLatin1String(ConsoleSettings::kApplication)};
    s.beginGroup(group(name));
    const int width = s.value(QStringLiteral("width"), 0).toInt();
    const int height = s.value(QStringLiteral("height"), 0).toInt();
    const int x = s.value(QStringLiteral("x"), kNoPosition).toInt();
    const int y = s.value(QStringLiteral("y"), kNoPosition).toInt();
    s.endGroup();

    const bool haveSize = width != 0 && height != 0;
    const bool havePosition = x != kNoPosition && y != kNoPosition;
    if (haveSize && havePosition)
        frame->setGeometry(x, y, width, height);
    else if (haveSize)
        frame->resize(width, height);
    else if (havePosition)
        frame->move(x, y);
    fitOntoArea(frame);
}

void fitOntoArea(QWidget* frame)
{
    // Before the main window is first shown the area has no size of its own yet; the main window fits
    // every frame again then.
    QWidget* area = frame->parentWidget();
    if (area && area->isVisible())
        frame->setGeometry(windowfit::within(frame->geometry(), area->rect()));
}

} // namespace SubWindowGeometry
