// What the console does to the simulated server is kept in the player store with the server's answer, a
// ban goes on the ban list, and Unban lifts it on the server itself.

#include "actionjournal.h"
#include "banlistwindow.h"
#include "clc_banplayer.h"
#include "clc_kickplayer.h"
#include "clc_rcon.h"
#include "consolesettings.h"
#include "isolatedsettings.h"
#include "simconsole.h"
#include "storebackend.h"
#include "svc_authcomplete.h"
#include "vtrresources.h"

#include <QSettings>
#include <QSignalSpy>
#include <QTableWidget>
#include <QtTest>

class TestHistorySim : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void actionsAreKeptWithTheServersAnswer();

private:
    IsolatedSettings m_settings;
};

void TestHistorySim::initTestCase()
{
    QVERIFY(m_settings.isValid());
    vtrInitResources();
}

namespace {

// Two players in use, other than each other.
QList<int> twoPlayers(const SessionState& s)
{
    QList<int> found;
    for (int i = 0; i < SessionState::MAX_PLAYERS && found.size() < 2; ++i) {
        if (s.players[i].inUse)
            found << i;
    }
    return found;
}

ActionRecord newestAction(PlayerStore& store, quint64 steamId)
{
    const PlayerHistory record = loadPlayer(store, steamId);
    return record.actions.isEmpty() ? ActionRecord() : record.actions.first();
}

void sendRcon(MainWindow& window, const QByteArray& command)
{
    CLC_Rcon msg;
    setUtf8Field(msg.command, command.constData(), int32_t(command.size()));
    window.SendNetMessage(msg, false);
}

} // namespace

void TestHistorySim::actionsAreKeptWithTheServersAnswer()
{
    StoreBackend backend(QStringLiteral("sqlite"));
    std::unique_ptr<PlayerStore> store = backend.open();
    QVERIFY(store);
    PlayerStore::setProgramStore(store.get());
    auto unset = qScopeGuard([] { PlayerStore::setProgramStore(nullptr); });

    SimulatorProcess sim({QStringLiteral("--quiet"), QStringLiteral("--voice"), QStringLiteral("off"),
                          QStringLiteral("--event-rate"), QStringLiteral("0")});
    SimConsole c;
    QVERIFY(c.logIn(sim));
    QTRY_VERIFY_WITH_TIMEOUT(twoPlayers(c.state).size() == 2, 10000);
    const QList<int> pair = twoPlayers(c.state);
    const quint64 kicked = c.state.players[pair[0]].steamId;
    const quint64 banned = c.state.players[pair[1]].steamId;
    const QString bannedName = c.state.playerNames[pair[1]];

    CLC_KickPlayer kick;
    kick.userId = uint16_t(pair[0] + 1);
    c.window->SendNetMessage(kick, false);
    CLC_BanPlayer ban;
    ban.userId = uint16_t(pair[1] + 1);
    ban.duration = 0;
    setUtf8Field(ban.reason, "aimbot", 6);
    c.window->SendNetMessage(ban, false);
    QTRY_COMPARE_WITH_TIMEOUT(newestAction(*store, kicked).result,
                              QStringLiteral("The player left the server."), 10000);
    const ActionRecord kickRecord = newestAction(*store, kicked);
    QCOMPARE(kickRecord.kind, QStringLiteral("kick"));
    QCOMPARE(kickRecord.admin, QStringLiteral("demo"));
    QCOMPARE(kickRecord.server, QStringLiteral("127.0.0.1:%1").arg(sim.port()));
    QCOMPARE(kickRecord.serverName, QStringLiteral("Vantor Demo Server"));
    QTRY_COMPARE_WITH_TIMEOUT(newestAction(*store, banned).result,
                              QStringLiteral("The player left the server."), 10000);
    QVERIFY(newestAction(*store, banned).detail.contains(QStringLiteral("aimbot")));

    // A ban of an empty slot takes the server's refusal as its answer and lists no ban.
    CLC_BanPlayer nobody;
    nobody.userId = SessionState::MAX_PLAYERS;
    QVERIFY(!c.state.players[SessionState::MAX_PLAYERS - 1].inUse);
    c.window->SendNetMessage(nobody, false);
    QTRY_VERIFY_WITH_TIMEOUT(
        backend.scalar(QStringLiteral("SELECT result FROM actions WHERE kind = 'ban' AND steamid = 0"))
            .toString()
            .contains(QStringLiteral("no player with user id 128")),
        10000);

    // A command's output is its answer; a password in it never reaches the store.
    sendRcon(*c.window, "rcon_password hunter2");
    sendRcon(*c.window, "changelevel cp_ferngrit");
    // Server-wide actions belong to no player's record: read them behind the store's back.
    QTRY_COMPARE_WITH_TIMEOUT(
        backend.scalar(QStringLiteral("SELECT result FROM actions WHERE kind = 'map' ORDER BY ref DESC"))
            .toString(),
        QStringLiteral("Changing level to cp_ferngrit"), 10000);
    QCOMPARE(backend.scalar(QStringLiteral("SELECT COUNT(*) FROM actions WHERE kind = 'rcon'")).toInt(), 1);
    QCOMPARE(
        backend.scalar(QStringLiteral("SELECT COUNT(*) FROM actions WHERE detail LIKE '%hunter2%'")).toInt(),
        0);

    // The ban is on the list; Unban sends the commands and the simulator's own list is empty again.
    BanListWindow bans(c.window.get(), c.state, c.window->journal());
    bans.show();
    QTRY_COMPARE_WITH_TIMEOUT(bans.table()->rowCount(), 1, 10000);
    QCOMPARE(bans.bans().first().steamId, banned);
    QCOMPARE(bans.bans().first().playerName, bannedName);
    QCOMPARE(bans.bans().first().reason, QStringLiteral("aimbot"));
    bans.table()->selectRow(0);
    QSignalSpy answers(c.window.get(), &MainWindow::logTextArrived);
    bans.unbanSelected(false);
    QTRY_VERIFY_WITH_TIMEOUT(newestAction(*store, banned).kind == QLatin1String("unban") &&
                                 newestAction(*store, banned).result.contains(QStringLiteral("removed")),
                             10000);
    QTRY_COMPARE_WITH_TIMEOUT(bans.table()->rowCount(), 0, 10000); // lifted: not in force any more
    answers.clear();
    sendRcon(*c.window, "listid");
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            for (const QList<QVariant>& a : answers)
                if (a.at(0).toString().contains(QStringLiteral("ID ban list: 0 entries")))
                    return true;
            return false;
        }(),
        10000);
}

QTEST_MAIN(TestHistorySim)
#include "tst_history_sim.moc"
