#include "windowmenu.h"

#include "subwindowgeometry.h"
#include "subwindowhost.h"

#include <QAction>
#include <QKeySequence>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QWidget>

WindowMenu::WindowMenu(QMdiArea* area, SubWindowHost* host, QWidget* parent)
    : QObject(parent), m_menu(new QMenu(tr("&Window"), parent))
{
    m_menu->setObjectName(QStringLiteral("menuWindow"));
    auto add = [this, parent](const char* name, const QString& text, const QString& tip) {
        auto* action = new QAction(text, parent);
        action->setObjectName(QLatin1String(name));
        action->setStatusTip(tip);
        m_menu->addAction(action);
        // Shortcuts of the menu's actions work while the menu is closed only when the window holds them.
        parent->addAction(action);
        return action;
    };
    QAction* tile = add("actionTile", tr("&Tile"), tr("Lays the open windows side by side"));
    QAction* cascade = add("actionCascade", tr("&Cascade"), tr("Stacks the open windows, each title in sight"));
    m_menu->addSeparator();
    QAction* next = add("actionNextWindow", tr("&Next Window"), tr("Brings the next window to the front"));
    next->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Tab));
    QAction* previous =
        add("actionPreviousWindow", tr("&Previous Window"), tr("Brings the previous window to the front"));
    // X11 reports Shift+Tab as Backtab; the menu shows the first, the keys as they are pressed.
    previous->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab),
                            QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab)});
    m_menu->addSeparator();
    m_resetLayout = add("actionResetLayout", tr("&Reset Layout"),
                        tr("Shows Status, Players, Map and Chat side by side over the whole window"));

    for (QAction* a : {tile, cascade, next, previous, m_resetLayout})
        a->setShortcutContext(Qt::WindowShortcut);
    connect(tile, &QAction::triggered, area, [area] {
        // Where the windows do not fit side by side at their smallest, Qt's tiling makes the whole top-level
        // window bigger, beyond the screen's edges; they stay within the window the user has instead.
        QWidget* top = area->window();
        const QRect before = top->geometry();
        area->tileSubWindows();
        if (top->geometry() == before || top->isMaximized() || top->isFullScreen())
            return;
        top->setGeometry(before);
        for (QMdiSubWindow* frame : area->subWindowList())
            SubWindowGeometry::fitOntoArea(frame);
    });
    connect(cascade, &QAction::triggered, area, &QMdiArea::cascadeSubWindows);
    connect(next, &QAction::triggered, area, &QMdiArea::activateNextSubWindow);
    connect(previous, &QAction::triggered, area, &QMdiArea::activatePreviousSubWindow);
    connect(m_resetLayout, &QAction::triggered, host, &SubWindowHost::arrangeDesk);
}
