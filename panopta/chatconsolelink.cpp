/*
 * Adds an entry for the player under the mouse to the chat view's standard context menu. A right
 * click reaches showMenu, which asks playerAt for a server and slot; playerAt lets serverAbove
 * search upwards for a heading, then matches the clicked line against that server's players.
 * Nothing is remembered between clicks: headings are worked out anew from the servers' current
 * state.
 */
#include "chatconsolelink.h"

#include "boundedtextview.h"
#include "chatline.h"
#include "playerattext.h"
#include "server.h"

#include <QMenu>
#include <QPointer>
#include <QTextBlock>

#include <memory>

namespace {

// A server's heading in the merged chat, as the window writes it.
QString headingOf(const Server& server)
{
    // serverAbove compares whole block texts with this result, so it has to stay identical to what
    // the window writes.
    return chat::oneLine(server.state.hostname.isEmpty()
                             ? server.host() + QLatin1Char(':') + QString::number(server.port())
                             : server.state.hostname);
}

} // namespace

ChatConsoleLink::ChatConsoleLink(BoundedTextView* view, const QList<Server*>& servers, QObject* parent)
    : QObject(parent), m_view(view), m_servers(servers)
{
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(view, &QWidget::customContextMenuRequested, this, &ChatConsoleLink::showMenu);
}

Server* ChatConsoleLink::serverAbove(int blockNumber) const
{
    // The search starts at the clicked block itself, so a click on a heading finds that heading's
    // server. With equal headings the first server in the list wins.
    for (QTextBlock b = m_view->document()->findBlockByNumber(blockNumber); b.isValid(); b = b.previous()) {
        for (Server* server : m_servers)
            if (b.text() == headingOf(*server))
                return server;
    }
    return nullptr;
}

bool ChatConsoleLink::playerAt(const QPoint& viewportPos, Server** server, int* slot) const
{
    const QTextCursor cursor = m_view->cursorForPosition(viewportPos);
    // The cursor sits between characters, at the boundary nearest the click. On the right half of
    // character 4 it reports 5 and its rectangle lies right of the mouse, so the column goes back
    // to 4.
    int column = cursor.positionInBlock();
    if (viewportPos.x() < m_view->cursorRect(cursor).x() && column > 0)
        --column;
    Server* found = serverAbove(cursor.blockNumber());
    if (!found)
        return false;
    const int at = session::playerAtText(cursor.block().text(), column, found->state);
    if (at < 0)
        return false;
    *server = found;
    *slot = at;
    return true;
}

void ChatConsoleLink::showMenu(const QPoint& pos)
{
    // The view's own position: the custom menu is asked for in widget coordinates.
    const QPoint inViewport = m_view->viewport()->mapFrom(m_view, pos);
    std::unique_ptr<QMenu> menu(m_view->createStandardContextMenu(inViewport));
    Server* server = nullptr;
    int slot = -1;
    QAction* console = new QAction(tr("&Open in console"), menu.get());
    console->setObjectName(QStringLiteral("actionOpenInConsole"));
    if (playerAt(inViewport, &server, &slot)) {
        console->setText(tr("&Open in console: %1").arg(chat::oneLine(server->state.playerNames[slot])));
        const QPointer<Server> guarded(server);
        // The id is read before the menu opens, because exec runs an event loop in which the slot
        // can change hands. The server can go in that time too; the signal then carries null.
        const quint64 id = server->state.players[slot].steamId;
        connect(console, &QAction::triggered, this,
                [this, guarded, id] { emit openInConsoleRequested(guarded.data(), id); });
    } else {
        console->setEnabled(false);
    }
    // With a null `first`, both inserts append, so an empty standard menu works as well.
    QAction* first = menu->actions().isEmpty() ? nullptr : menu->actions().constFirst();
    menu->insertAction(first, console);
    menu->insertSeparator(first);
    menu->exec(m_view->mapToGlobal(pos));
}
