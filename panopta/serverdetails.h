#pragma once

#include <QList>
#include <QMetaObject>
#include <QObject>

class ServerRoster;
class Server;

namespace Ui {
class MainWindow;
}

// The "Server Information" dock and the "Player Information" table, following the server selected in the
// server table live.
class ServerDetails : public QObject
{
    Q_OBJECT

public:
    ServerDetails(Ui::MainWindow& ui, const ServerRoster& roster, QObject* parent = nullptr);
    ~ServerDetails() override;

    Server* server() const { return m_server; }
    void setServer(Server* server);

    void updateServerInfo();
    void updateServerPlayers();

private:
    Ui::MainWindow& ui;
    const ServerRoster& m_roster;
    Server* m_server = nullptr;
    QList<QMetaObject::Connection> m_connections;
};
