#include "accessiblenames.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleInterface>
#include <QAction>
#include <QHash>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTabBar>
#include <QWidget>

namespace {

bool isControl(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::PushButton:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ComboBox:
    case QAccessible::EditableText:
    case QAccessible::SpinBox:
    case QAccessible::Slider:
    case QAccessible::Dial:
    case QAccessible::ButtonMenu:
    case QAccessible::ButtonDropDown:
    case QAccessible::ButtonDropGrid:
    case QAccessible::Table:
    case QAccessible::List:
    case QAccessible::Tree:
    case QAccessible::PageTab:
    case QAccessible::ProgressBar:
    case QAccessible::MenuItem:
        return true;
    default:
        return false;
    }
}

// These roles are a subset of those in isControl, so a view is still reported when it has no name,
// while its cells are never visited.
bool isData(QAccessible::Role role)
{
    return role == QAccessible::Table || role == QAccessible::List || role == QAccessible::Tree;
}

template <typename Visit> void walk(QAccessibleInterface* iface, int depth, const Visit& visit)
{
    // An invisible interface cuts off its whole subtree. The root is tested too, so a window that
    // is not visible gives an empty list, just as a fully named one does in unnamedControls. The
    // depth limit bounds the recursion.
    if (!iface || !iface->isValid() || depth > 64 || iface->state().invisible)
        return;
    visit(iface);
    // Views hold data, and a combo box's list is its own popup, read through the combo box.
    if (isData(iface->role()) || iface->role() == QAccessible::ComboBox)
        return;
    for (int i = 0; i < iface->childCount(); ++i)
        walk(iface->child(i), depth + 1, visit);
}

QString describe(QAccessibleInterface* iface)
{
    QObject* object = iface->object();
    // The role is printed in hexadecimal, so a push button (0x2B) shows as 2b.
    return QStringLiteral("%1 %2 (%3)")
        .arg(int(iface->role()), 0, 16)
        .arg(object ? object->objectName() : QStringLiteral("?"),
             object ? QLatin1String(object->metaObject()->className()) : QLatin1String("?"));
}

} // namespace

QStringList unnamedControls(QWidget* window)
{
    QStringList unnamed;
    walk(QAccessible::queryAccessibleInterface(window), 0, [&](QAccessibleInterface* iface) {
        if (isControl(iface->role()) && iface->text(QAccessible::Name).trimmed().isEmpty())
            unnamed << describe(iface);
    });
    return unnamed;
}

QStringList walkedControls(QWidget* window)
{
    QStringList controls;
    walk(QAccessible::queryAccessibleInterface(window), 0, [&](QAccessibleInterface* iface) {
        if (isControl(iface->role()))
            controls << describe(iface) + QStringLiteral(": ") + iface->text(QAccessible::Name);
    });
    return controls;
}

// Every entry of a menu, and every menu of the bar, has a mnemonic of its own; entries shown together
// never share one.
QStringList menuMnemonicClashes(QMenuBar* bar, const QList<QMenu*>& popups)
{
    QStringList problems;
    const auto mnemonic = [](const QString& text) {
        const int amp = text.indexOf(QLatin1Char('&'));
        return amp < 0 || amp + 1 >= text.size() ? QChar() : text.at(amp + 1).toLower();
    };
    const auto check = [&](const QString& where, const QList<QAction*>& actions) {
        QHash<QChar, QString> seen;
        for (QAction* a : actions) {
            if (a->isSeparator() || !a->isVisible())
                continue;
            const QString text = a->text();
            const QChar key = mnemonic(text);
            if (key.isNull()) {
                problems << where + QStringLiteral(": no mnemonic in ") + text;
                continue;
            }
            if (seen.contains(key))
                problems << where + QStringLiteral(": ") + text + QStringLiteral(" and ") + seen.value(key);
            seen.insert(key, text);
        }
    };
    check(QStringLiteral("menu bar"), bar->actions());
    for (QAction* a : bar->actions()) {
        if (a->menu())
            check(a->text(), a->menu()->actions());
    }
    for (QMenu* menu : popups)
        check(menu->objectName(), menu->actions());
    // A label's Alt key is the window's too: with a menu's, neither opens reliably.
    QHash<QChar, QString> menus;
    for (QAction* a : bar->actions())
        menus.insert(mnemonic(a->text()), a->text());
    // Two labels shown together with one Alt key: a press may reach either field. An MDI sub-window's
    // keys count only while it is the active one, so each is a scope of its own.
    const auto scopeOf = [](const QWidget* w) {
        while (w && w->windowType() != Qt::SubWindow && !w->isWindow())
            w = w->parentWidget();
        return w;
    };
    // Buttons and tabs take their Alt key the same way a label does for its field.
    struct Keyed
    {
        const QWidget* widget;
        QString text;
        bool shown;
    };
    QList<Keyed> keyed;
    for (const QLabel* label : bar->window()->findChildren<QLabel*>())
        if (label->buddy())
            keyed.push_back({label, label->text(), label->isVisible()});
    for (const QAbstractButton* button : bar->window()->findChildren<QAbstractButton*>())
        keyed.push_back({button, button->text(), button->isVisible()});
    for (const QTabBar* tabs : bar->window()->findChildren<QTabBar*>())
        for (int i = 0; i < tabs->count(); ++i)
            keyed.push_back({tabs, tabs->tabText(i), tabs->isVisible() && tabs->isTabVisible(i)});
    QHash<QPair<const QWidget*, QChar>, QString> labels;
    for (const Keyed& k : keyed) {
        const QChar key = mnemonic(k.text);
        if (key.isNull())
            continue;
        if (menus.contains(key))
            problems << QStringLiteral("control ") + k.text + QStringLiteral(" and menu ") + menus.value(key);
        if (!k.shown)
            continue;
        const QPair<const QWidget*, QChar> scoped(scopeOf(k.widget), key);
        if (labels.contains(scoped))
            problems << QStringLiteral("control ") + k.text + QStringLiteral(" and control ") +
                            labels.value(scoped);
        labels.insert(scoped, k.text);
    }
    return problems;
}
