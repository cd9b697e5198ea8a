#pragma once

#include <QList>
#include <QStringList>

class QMenu;
class QMenuBar;
class QWidget;

// Walks a window's accessible tree through Qt's accessibility interface, as a screen reader reaches it
// (QAccessible::queryAccessibleInterface, then child by child), and lists every visible control that has no
// name it could read: "role objectName (class)". The cells of tables and lists are their data and are not
// walked; the views themselves must be named.
QStringList unnamedControls(QWidget* window);

// The visible controls the walk met, with their names, so a test can see it reached them at all.
QStringList walkedControls(QWidget* window);

// For the keyboard: every menu of the bar and every entry of its menus (and of `popups`, the window's
// context menus) has a mnemonic, and entries shown together never share one; no label, button or tab of the
// bar's window takes the Alt key of a menu of the bar, and none shown together in one window or MDI
// sub-window share one. One line per problem.
QStringList menuMnemonicClashes(QMenuBar* bar, const QList<QMenu*>& popups = {});
