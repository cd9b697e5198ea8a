#include "subwindowhost.h"

#include "desklayout.h"
#include "subwindowgeometry.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSettings>

namespace {

// Keyboard focus to where typing is meant to go: the window's focus proxy when it names one, else the
// control that had the focus when the window was last used, else its first tab stop. The window itself
// takes no keys, so focusing it would leave the keyboard with nowhere to go.
void focusInside(QWidget* window)
{
    if (window->focusProxy()) {
        window->setFocus(Qt::OtherFocusReason);
        return;
    }
    QWidget* last = window->focusWidget();
    if (last && last != window && window->isAncestorOf(last) && last->isVisibleTo(window) &&
        last->isEnabled()) {
        last->setFocus(Qt::OtherFocusReason);
        return;
    }
    for (QWidget* w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain()) {
        if (window->isAncestorOf(w) && w->isVisibleTo(window) && w->isEnabled() &&
            (w->focusPolicy() & Qt::TabFocus)) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    }
    window->setFocus(Qt::OtherFocusReason);
}

} // namespace

SubWindowHost::SubWindowHost(QWidget* owner, QMdiArea* area) : QObject(owner), m_owner(owner), m_area(area) {}

SubWindowHost::~SubWindowHost() = default;

void SubWindowHost::add(const QString& name, Life life, QAction* action, Factory make, bool remembered)
{
    Entry entry{name, life, action, std::move(make), remembered, nullptr, false};
    if (life == Life::LongLived) {
        entry.widget = entry.make();
        entry.widget->hide();
    }
    m_entries.push_back(std::move(entry));
    // The lambda holds the name and not a pointer to the entry, since a later add() can reallocate
    // m_entries.
    if (action)
        connect(action, &QAction::triggered, this, [this, name]() { show(name); });
}

// The pointer holds only until the next add(). If a name was added twice, the first entry is
// found.
SubWindowHost::Entry* SubWindowHost::find(const QString& name)
{
    for (Entry& e : m_entries)
        if (e.name == name)
            return &e;
    return nullptr;
}

const SubWindowHost::Entry* SubWindowHost::find(const QString& name) const
{
    return const_cast<SubWindowHost*>(this)->find(name);
}

void SubWindowHost::place(QWidget* window)
{
    // A frame made while the main window has an icon takes that icon; the sub-window keeps its own.
    const QIcon ownIcon = m_owner->windowIcon();
    m_owner->setWindowIcon(QIcon());
    QMdiSubWindow* frame = m_area->addSubWindow(window);
    m_owner->setWindowIcon(ownIcon);
    // A window with no saved geometry opens at the size its contents ask for (every column, every tab),
    // within the area; loadState() then applies a saved one.
    frame->resize(frame->size().expandedTo(frame->sizeHint()));
    SubWindowGeometry::fitOntoArea(frame);
}

QWidget* SubWindowHost::show(const QString& name)
{
    Entry* e = find(name);
    if (!e)
        return nullptr;
    if (e->life == Life::LongLived) {
        if (!e->widget)
            return nullptr;
        if (!e->shown) {
            place(e->widget);
            QMetaObject::invokeMethod(e->widget, "loadState");
        }
        e->shown = true;
    } else if (!e->widget) {
        QWidget* made = e->make();
        e->widget = made;
        place(made);
        QMetaObject::invokeMethod(made, "loadState");
        emit windowCreated(name, made);
    }
    e->widget->show();
    focusInside(e->widget);
    return e->widget;
}

void SubWindowHost::hide(const QString& name)
{
    Entry* e = find(name);
    if (!e || e->life != Life::LongLived || !e->widget)
        return;
    QWidget* w = e->widget;
    w->hide();
    if (e->shown) {
        QMetaObject::invokeMethod(w, "saveState");
        // Fetched before the removal, which takes this parent from w. Given the inner widget,
        // removeSubWindow() leaves the emptied frame behind, so it is deleted below.
        auto* frame = qobject_cast<QMdiSubWindow*>(w->parentWidget());
        m_area->removeSubWindow(w);
        // Out of the MDI area the window stays the owner's child, hidden, until it is shown again.
        w->setParent(m_owner);
        w->hide();
        // Deferred, because hide() can be reached from an event the frame is still handling.
        if (frame)
            frame->deleteLater();
    }
    e->shown = false;
}

QWidget* SubWindowHost::window(const QString& name) const
{
    const Entry* e = find(name);
    return e ? e->widget.data() : nullptr;
}

bool SubWindowHost::isOpen(const QString& name) const
{
    const Entry* e = find(name);
    if (!e)
        return false;
    return e->life == Life::LongLived ? e->shown : !e->widget.isNull();
}

void SubWindowHost::restoreOpen(QSettings& group)
{
    // A name with no stored flag counts as closed.
    for (const Entry& e : m_entries)
        if (e.remembered && group.value(e.name, false).toBool())
            show(e.name);
}

void SubWindowHost::saveOpen(QSettings& group) const
{
    for (const Entry& e : m_entries)
        if (e.remembered)
            group.setValue(e.name, isOpen(e.name));
}

void SubWindowHost::arrangeDesk()
{
    QMdiSubWindow* frames[desklayout::kWindowCount] = {};
    const char* const names[desklayout::kWindowCount] = {"players", "chat", "status", "map"};
    for (int i = 0; i < desklayout::kWindowCount; ++i) {
        QWidget* w = show(QLatin1String(names[i]));
        frames[i] = w ? qobject_cast<QMdiSubWindow*>(w->parentWidget()) : nullptr;
        if (frames[i])
            frames[i]->showNormal();
    }
    const auto minimum = [](QMdiSubWindow* frame) { return frame ? frame->minimumSizeHint() : QSize(); };
    desklayout::Minimums minimums{minimum(frames[0]), minimum(frames[1]), minimum(frames[2]), minimum(frames[3])};
    // Where the players table can show all its columns while status and map keep their smallest widths (the
    // map's picture scrolls at any width), it gets them. Where it cannot, it scrolls anyway: then it asks for
    // up to two thirds of the area and the map for the width it shows whole at, shared in proportion.
    const QSize area = m_area->viewport()->size();
    const int allColumns = frames[0] ? frames[0]->sizeHint().width() : 0;
    const int rightColumn = qMax(minimums.map.width(), minimums.status.width());
    if (frames[0] && allColumns <= area.width() - rightColumn) {
        minimums.players.setWidth(qMax(minimums.players.width(), allColumns));
    } else {
        if (frames[0])
            minimums.players.setWidth(qMin(allColumns, area.width() * 2 / 3));
        if (frames[3])
            minimums.map.setWidth(qMax(minimums.map.width(), frames[3]->sizeHint().width()));
    }
    for (const desklayout::Place& place : desklayout::arrange(area, minimums)) {
        for (int i = 0; i < desklayout::kWindowCount; ++i)
            if (frames[i] && qstrcmp(names[i], place.window) == 0)
                frames[i]->setGeometry(place.frame);
    }
}

void SubWindowHost::fitAllOntoArea()
{
    for (QMdiSubWindow* frame : m_area->subWindowList())
        SubWindowGeometry::fitOntoArea(frame);
}

void SubWindowHost::closeAll()
{
    for (Entry& e : m_entries)
        if (e.life == Life::LongLived)
            hide(e.name);
    for (Entry& e : m_entries) {
        // An on-demand window sits in an MDI frame; the frame goes with it.
        QWidget* w = e.widget;
        e.widget = nullptr;
        if (!w)
            continue;
        QWidget* frame = qobject_cast<QMdiSubWindow*>(w->parentWidget());
        // The window goes before its frame: the frame would delete w as its child, and w would
        // then be deleted twice. A long-lived window has the owner as its parent by now, so the
        // cast gave null and only w is deleted.
        delete w;
        delete frame;
    }
}
