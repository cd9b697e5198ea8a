#pragma once

#include "boundedtextview.h"
#include "mainwindow.h"
#include "memorycredentialstore.h"
#include "savedserverlist.h"

#include <QLabel>
#include <QTableWidget>
#include <QVector>

#include <memory>

// A saved entry on the loopback with the demo account.
inline SavedServer monitorEntry(const QString& name, quint16 port)
{
    SavedServer s;
    s.name = name;
    s.ip = QStringLiteral("127.0.0.1");
    s.port = port;
    s.username = QStringLiteral("demo");
    s.password = QStringLiteral("demo");
    return s;
}

// The monitor window over a saved list; nothing in the tests writes the list back unless they say so.
struct MonitorWindowFixture
{
    explicit MonitorWindowFixture(const QVector<SavedServer>& entries) : list(&store)
    {
        list.entries = entries;
        window = std::make_unique<MainWindow>(list);
        servers = window->findChild<QTableWidget*>(QStringLiteral("tblServers"));
        talking = window->findChild<QTableWidget*>(QStringLiteral("tblTalkingPlayers"));
        players = window->findChild<QTableWidget*>(QStringLiteral("tblServerPlayers"));
        chat = window->findChild<BoundedTextView*>(QStringLiteral("txtChat"));
    }
    ~MonitorWindowFixture()
    {
        window.reset();
        list.entries.clear(); // as loaded: nothing for the destructor to save
        list.load();
    }

    QString label(const char* name) const { return window->findChild<QLabel*>(QLatin1String(name))->text(); }
    // The row showing saved entry `index`, wherever sorting put it.
    int rowOf(int index) const
    {
        for (int row = 0; row < servers->rowCount(); ++row) {
            if (servers->item(row, 0) && servers->item(row, 0)->data(Qt::DisplayRole).toInt() == index)
                return row;
        }
        return -1;
    }
    QTableWidgetItem* cell(int index, int column) const { return servers->item(rowOf(index), column); }

    MemoryCredentialStore store;
    SavedServerList list;
    std::unique_ptr<MainWindow> window;
    QTableWidget* servers = nullptr;
    QTableWidget* talking = nullptr;
    QTableWidget* players = nullptr;
    BoundedTextView* chat = nullptr;
};
