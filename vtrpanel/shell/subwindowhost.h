#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

class QAction;
class QMdiArea;
class QSettings;

// The life of the console's sub-windows, so that MainWindow stays a dispatcher and a frame. For each window
// it knows its name (its "openSubWindows" key), its action, how it is made, and whether it is long-lived
// (made once, closing it hides it and takes it out of the MDI area) or on demand (made on show, closing its
// MDI frame destroys it). The windows themselves keep their geometry through loadState()/saveState(),
// which the host calls through the meta-object: every sub-window declares both as public slots.
class SubWindowHost : public QObject
{
    Q_OBJECT

public:
    enum class Life { LongLived, OnDemand };
    // Makes the window (with its parent set to the host's owner) and connects it to what it listens to.
    using Factory = std::function<QWidget*()>;

    // `owner` holds the windows while they are out of the MDI area and lends its icon rule (below).
    SubWindowHost(QWidget* owner, QMdiArea* area);
    ~SubWindowHost() override;

    // `remembered` windows are written to and restored from "openSubWindows"; a long-lived window is made
    // at once and kept hidden. The action, when given, shows the window.
    void add(const QString& name, Life life, QAction* action, Factory make, bool remembered = true);

    // Places the window in the MDI area (making it first when on demand), shows and focuses it.
    QWidget* show(const QString& name);
    // The answer to a long-lived window's hideWindow(): hidden, geometry saved, out of the MDI area.
    void hide(const QString& name);
    // The window, or null while an on-demand window does not exist.
    QWidget* window(const QString& name) const;
    template <class T> T* windowAs(const QString& name) const { return qobject_cast<T*>(window(name)); }
    // Long-lived: in the MDI area; on demand: exists.
    bool isOpen(const QString& name) const;

    // Inside the "openSubWindows" group: shows the remembered windows whose flag is set, in the order they
    // were added; writes every remembered window's flag.
    void restoreOpen(QSettings& group);
    void saveOpen(QSettings& group) const;

    // Shows the desk's windows (status, players, map, chat) and lays them out edge to edge over the whole
    // MDI area (the Window menu's Reset Layout, and the first start).
    void arrangeDesk();
    // Every frame moved (and if need be shrunk) wholly into the MDI area.
    void fitAllOntoArea();

    // What the main window's destructor does: long-lived windows hidden (saving their state), then every
    // window destroyed.
    void closeAll();

signals:
    // An on-demand window has been made and placed (after its loadState()).
    void windowCreated(const QString& name, QWidget* window);

private:
    struct Entry {
        QString name;
        Life life;
        QAction* action;
        Factory make;
        bool remembered;
        QPointer<QWidget> widget;
        bool shown = false; // long-lived: in the MDI area
    };

    Entry* find(const QString& name);
    const Entry* find(const QString& name) const;
    void place(QWidget* window);

    QWidget* m_owner;  // not owned
    QMdiArea* m_area;  // not owned
    std::vector<Entry> m_entries;
};
