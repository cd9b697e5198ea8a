#pragma once

#include <QObject>

class QAction;
class QMdiArea;
class QMenu;
class QWidget;
class SubWindowHost;

// The main window's Window menu: tile, cascade, step through the sub-windows (Ctrl+Tab, Ctrl+Shift+Tab)
// and lay the desk out again.
class WindowMenu : public QObject
{
    Q_OBJECT

public:
    // `parent` holds the menu and its actions (their shortcuts work anywhere in it).
    WindowMenu(QMdiArea* area, SubWindowHost* host, QWidget* parent);

    QMenu* menu() const { return m_menu; }
    QAction* resetLayoutAction() const { return m_resetLayout; }

private:
    QMenu* m_menu;
    QAction* m_resetLayout;
};
