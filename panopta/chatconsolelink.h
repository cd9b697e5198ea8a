#pragma once

#include <QList>
#include <QObject>
#include <QPoint>

class BoundedTextView;
class Server;

// The merged chat's context menu: besides copying, "Open in console" for the player the line names, on the
// server whose heading the line stands under.
class ChatConsoleLink : public QObject
{
    Q_OBJECT

public:
    // `servers` is the window's list and outlives this object; the view is not owned.
    ChatConsoleLink(BoundedTextView* view, const QList<Server*>& servers, QObject* parent = nullptr);

    // The server and player at a point of the view's viewport; false when the line names nobody there.
    bool playerAt(const QPoint& viewportPos, Server** server, int* slot) const;

signals:
    void openInConsoleRequested(Server* server, quint64 steamId);

private:
    void showMenu(const QPoint& pos);
    Server* serverAbove(int blockNumber) const;

    BoundedTextView* m_view;
    const QList<Server*>& m_servers;
};
