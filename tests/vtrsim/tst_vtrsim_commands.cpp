// What the simulator does with a console's commands: kick, ban, gag, team moves, chat, rcon, map lists.

#include "simclient.h"

#include "clc_banplayer.h"
#include "clc_gagplayer.h"
#include "clc_kickplayer.h"
#include "clc_playerchat.h"
#include "clc_rcon.h"
#include "clc_requestmaplist.h"
#include "clc_setplayerteam.h"
#include "svc_logdata.h"
#include "svc_mapchange.h"
#include "svc_maplist.h"
#include "svc_mapplayerupdate.h"
#include "svc_playerchat.h"
#include "svc_playerdisconnect.h"
#include "svc_playerupdate.h"
#include "svc_serverinfo.h"
#include "svc_statusmessage.h"

#include <QRegularExpression>
#include <QSet>
#include <QTest>

#include <numeric>

// Drives a simulator process over its network link as a console would and judges it by the
// messages that come back. Each test starts its own simulator, joins with a client, sends CLC
// messages and looks for SVC answers in the client's list of received messages. The length of that
// list is noted before sending and the search starts there, so that an older message of the same
// type cannot pass for the answer. Players are addressed by user id, which is their slot index
// plus one.
class TestVtrsimCommands : public QObject
{
    Q_OBJECT

private slots:
    void kickAndBan_data();
    void kickAndBan();
    void unbanThroughRconLiftsTheBan();
    void gagTogglesAndTeamMoves();
    void chatComesBackFromTheAdmin_data();
    void chatComesBackFromTheAdmin();
    void rconAnswersWithLogLines_data();
    void rconAnswersWithLogLines();
    void mapListComesInBatches_data();
    void mapListComesInBatches();
};

void TestVtrsimCommands::kickAndBan_data()
{
    // The rows differ only in which message removes the player; the body expects the same outcome
    // from both.
    QTest::addColumn<int>("type");
    QTest::newRow("kick") << int(CLC_KickPlayer::kType);
    QTest::newRow("ban") << int(CLC_BanPlayer::kType);
}

void TestVtrsimCommands::kickAndBan()
{
    QFETCH(int, type);
    START_SIM(sim, "--event-rate", "0");
    JOIN(client, sim);
    // 'F' is the type of SVC_MapPlayerUpdate. The player list is read only after the first of
    // these has arrived.
    QVERIFY(client.waitFor('F') >= 0);
    const QMap<int, PlayerEntry> before = knownPlayers(client);
    QVERIFY(before.size() >= 20);
    const int slot = before.lastKey();

    CLC_KickPlayer kick;
    CLC_BanPlayer ban;
    // Slots count from 0 and user ids from 1, so the player in slot 19 is sent as 20.
    kick.userId = ban.userId = uint16_t(slot + 1);
    ban.duration = 60;
    setText<CLC_BanPlayer>(ban.reason, sizeof ban.reason, "spawn camping");
    const int from = client.received.size();
    // The two messages have different types, so one is cast to the common base to give the
    // conditional expression a single type.
    client.send(type == CLC_KickPlayer::kType ? static_cast<const IVTRNetMessage&>(kick) : ban);

    const int gone = client.waitForMatch<SVC_PlayerDisconnect>(
        SVC_PlayerDisconnect::kType, from, 3000,
        [&](const SVC_PlayerDisconnect& m) { return m.index == slot; });
    QVERIFY(gone >= 0);
    // Gives further position updates time to arrive. Only those after the disconnect message are
    // checked, since the player may rightly appear in earlier ones.
    client.pump(300);
    for (int i = gone + 1; i < client.received.size(); ++i) {
        if (client.received.at(i).type != 'F')
            continue;
        const auto msg = decode<SVC_MapPlayerUpdate>(client.received.at(i));
        for (int e = 0; e < msg->count; ++e)
            QVERIFY(msg->entries[e].index != slot);
    }
    QVERIFY(!knownPlayers(client).contains(slot));

    // Nobody left in that slot to remove: the console is told so.
    const int again = client.received.size();
    // The same message again, now aimed at an empty slot. The status text has to contain the user
    // id that was sent, not the slot index.
    client.send(type == CLC_KickPlayer::kType ? static_cast<const IVTRNetMessage&>(kick) : ban);
    const int status = client.waitFor(SVC_StatusMessage::kType, again, 3000);
    QVERIFY(status >= 0);
    QVERIFY(QByteArray(decode<SVC_StatusMessage>(client.received.at(status))->text)
                .contains(QByteArray::number(slot + 1)));
}

// Bans one player by id and another by address, then lists and lifts both bans through rcon. The
// steps build on each other: the entries must be seen in the lists before they are removed, and
// the later refusals need lists that are empty again.
void TestVtrsimCommands::unbanThroughRconLiftsTheBan()
{
    START_SIM(sim, "--event-rate", "0");
    JOIN(client, sim);
    QVERIFY(client.waitFor('F') >= 0);
    const QMap<int, PlayerEntry> players = knownPlayers(client);
    // The first and the last player must be two different people: the second ban waits for a
    // disconnect, which a player who is already gone would not cause.
    QVERIFY(players.size() >= 2);
    const PlayerEntry byId = players.first();
    const PlayerEntry byAddress = players.last();
    // The low 32 bits of the 64-bit id are the account number that the [U:1:n] form shows.
    const uint32_t account = uint32_t(byId.steamId & 0xFFFFFFFFu);
    // The wire carries the address octets reversed.
    const QString dotted = QStringLiteral("%1.%2.%3.%4")
                               .arg(byAddress.address & 0xff)
                               .arg((byAddress.address >> 8) & 0xff)
                               .arg((byAddress.address >> 16) & 0xff)
                               .arg(byAddress.address >> 24);

    // Bans for good, as duration 0 means permanent; type 0 bans the id and type 1 the address.
    // Returns whether the player's disconnect came within three seconds, so a true result shows
    // that the ban also threw the player out.
    const auto ban = [&](const PlayerEntry& who, int banType) {
        CLC_BanPlayer msg;
        msg.userId = uint16_t(who.index + 1);
        msg.banType = uint8_t(banType);
        msg.duration = 0;
        const int from = client.received.size();
        client.send(msg);
        return client.waitForMatch<SVC_PlayerDisconnect>(
                   SVC_PlayerDisconnect::kType, from, 3000,
                   [&](const SVC_PlayerDisconnect& m) { return m.index == who.index; }) >= 0;
    };
    // The console output of a command, up to and including the line that holds `last`.
    const auto rcon = [&](const QByteArray& command, const QString& last) {
        CLC_Rcon msg;
        setText<CLC_Rcon>(msg.command, sizeof msg.command, command);
        const int from = client.received.size();
        client.send(msg);
        // The result of the wait is not looked at. If the line never comes, the output gathered so
        // far is returned and the caller's check for the text fails.
        client.waitForMatch<SVC_LogData>(SVC_LogData::kType, from, 3000, [&](const SVC_LogData& m) {
            return QString::fromUtf8(m.text).contains(last);
        });
        QString output;
        for (const QString& line : logTexts(client, from)) {
            if (!line.startsWith(QLatin1String("L "))) // not the game's log
                output += line;
        }
        return output;
    };

    QVERIFY(ban(byId, 0));
    QVERIFY(ban(byAddress, 1));
    // Serves both as the text to wait for and as the text to find, so the whole entry has to stand
    // in one log message.
    const QString idEntry = QStringLiteral("[U:1:%1] : permanent").arg(account);
    QVERIFY(rcon("listid", idEntry).contains(idEntry));
    QVERIFY(rcon("listip", dotted).contains(dotted + QStringLiteral(" : permanent")));

    // Lifted in the legacy text form, then written out, as the console's unban does it.
    const QString legacy = QStringLiteral("STEAM_0:%1:%2").arg(account % 2).arg(account / 2);
    // Account 47 becomes STEAM_0:1:23, from 47 % 2 and 47 / 2. The ban was listed in the bracketed
    // form, so this also shows that both forms lead to the same entry; the reply repeats the form
    // that was typed.
    QVERIFY(rcon("removeid " + legacy.toLatin1(), "removeid").contains("ban of " + legacy + " removed"));
    // No ID bans are left, although the address ban still stands: the two lists are counted apart.
    QVERIFY(rcon("writeid", "writeid").contains("writeid: 0 ID bans kept"));
    QVERIFY(rcon("listid", "ID ban list").contains("ID ban list: 0 entries"));
    QVERIFY(rcon("removeip " + dotted.toLatin1(), "removeip").contains("ban of " + dotted + " removed"));
    QVERIFY(rcon("listip", "IP ban list").contains("IP ban list: 0 entries"));

    // Not on the list, or not an id at all: said so, nothing else happens.
    QVERIFY(rcon("removeid " + legacy.toLatin1(), "removeid").contains("is not on the ban list"));
    // Everything after the command name belongs to the argument, so the semicolon does not start a
    // second command and the answer is the usage line.
    QVERIFY(rcon("removeid someone; quit", "Usage").contains("Usage: removeid <steamid>"));
    QVERIFY(rcon("removeip 203.0.113", "Usage").contains("Usage: removeip <ip address>"));
}

void TestVtrsimCommands::gagTogglesAndTeamMoves()
{
    START_SIM(sim, "--event-rate", "0");
    JOIN(client, sim);
    QVERIFY(client.waitFor('F') >= 0);
    const int slot = knownPlayers(client).firstKey();
    // Picks the entry for the watched slot out of the update at the given position. If the slot is
    // not in it, a default entry comes back.
    const auto entryFor = [&](int at) -> PlayerEntry {
        const auto msg = decode<SVC_PlayerUpdate>(client.received.at(at));
        for (int e = 0; e < msg->count; ++e) {
            if (msg->entries[e].index == slot)
                return msg->entries[e];
        }
        return PlayerEntry();
    };
    // Accepts only an update with a single entry for this slot, so a list of several players that
    // happens to contain the slot is passed over.
    const auto updateOf = [&](int from) {
        return client.waitForMatch<SVC_PlayerUpdate>(
            SVC_PlayerUpdate::kType, from, 3000,
            [&](const SVC_PlayerUpdate& m) { return m.count == 1 && m.entries[0].index == slot; });
    };

    CLC_GagPlayer gag;
    gag.userId = uint16_t(slot + 1);
    // The message carries no on or off. The same bytes are sent twice: the first time gags the
    // player, the second time lifts the gag.
    for (bool expected : {true, false}) {
        const int from = client.received.size();
        client.send(gag);
        const int at = updateOf(from);
        QVERIFY(at >= 0);
        QCOMPARE(entryFor(at).gagged, expected);
    }

    CLC_SetPlayerTeam move;
    move.userId = uint16_t(slot + 1);
    // The order makes each later step a real change, from 1 to 3 and from 3 to 2, so an update
    // that repeats the previous team would fail the comparison.
    for (int team : {1, 3, 2}) {
        move.team = uint16_t(team);
        const int from = client.received.size();
        client.send(move);
        const int at = updateOf(from);
        QVERIFY(at >= 0);
        QCOMPARE(int(entryFor(at).team), team);
    }

    // There is no team 9 to move to. The console gets a status message in answer to the request.
    move.team = 9;
    const int from = client.received.size();
    client.send(move);
    QVERIFY(client.waitFor(SVC_StatusMessage::kType, from, 3000) >= 0);
}

void TestVtrsimCommands::chatComesBackFromTheAdmin_data()
{
    QTest::addColumn<int>("sayMode");
    QTest::addColumn<int>("flags");
    // The bit 0x20 is set in all four rows. Centre and bottom add 0x04 and so share 0x24; team
    // chat adds 0x02 and gives 0x22.
    QTest::newRow("say") << 0 << 0x20;
    QTest::newRow("centre") << 1 << 0x24;
    QTest::newRow("bottom") << 2 << 0x24;
    QTest::newRow("team") << 3 << 0x22;
}

void TestVtrsimCommands::chatComesBackFromTheAdmin()
{
    QFETCH(int, sayMode);
    QFETCH(int, flags);
    START_SIM(sim, "--event-rate", "0");
    JOIN(client, sim);
    QVERIFY(client.waitFor('F') >= 0);

    CLC_PlayerChat chat;
    chat.sayMode = uint8_t(sayMode);
    // Only the team mode names a team; the other modes send 0.
    chat.team = sayMode == 3 ? 2 : 0;
    // The accented letter takes two bytes in UTF-8. The match below compares bytes, so the text
    // must come back without being converted.
    const QByteArray text = "h\xc3\xa9llo from the console";
    setText<CLC_PlayerChat>(chat.text, sizeof chat.text, text);
    const int from = client.received.size();
    client.send(chat);
    const int at =
        client.waitForMatch<SVC_PlayerChat>(SVC_PlayerChat::kType, from, 3000, [&](const SVC_PlayerChat& m) {
            return QByteArray(m.text) == text;
        });
    QVERIFY(at >= 0);
    const auto echo = decode<SVC_PlayerChat>(client.received.at(at));
    QCOMPARE(int(echo->flags), flags);
    QCOMPARE(QByteArray(echo->adminName), QByteArray("demo"));
    QVERIFY(echo->index < 0 || echo->index > 127); // no player spoke
}

void TestVtrsimCommands::rconAnswersWithLogLines_data()
{
    QTest::addColumn<QByteArray>("command");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QByteArray>("mapAfter"); // empty: the map stays
    QTest::newRow("echo") << QByteArray("echo hello world") << QStringLiteral("hello world\n")
                          << QByteArray();
    QTest::newRow("status") << QByteArray("status") << QStringLiteral("hostname: Vantor Demo Server\n")
                            << QByteArray();
    // A variable's name without a value asks for it: the answer shows the current value and the
    // default, and changes nothing.
    QTest::newRow("variable") << QByteArray("mp_timelimit")
                              << QStringLiteral("\"mp_timelimit\" = \"30\" ( def. \"30\" )\n")
                              << QByteArray();
    // The complaint names the first word only, not the arguments after it.
    QTest::newRow("unknown") << QByteArray("frobnicate now")
                             << QStringLiteral("Unknown command \"frobnicate\"\n") << QByteArray();
    QTest::newRow("change map") << QByteArray("changelevel cp_ferngrit")
                                << QStringLiteral("Changing level to cp_ferngrit\n")
                                << QByteArray("cp_ferngrit");
    QTest::newRow("map not installed")
        << QByteArray("changelevel de_nowhere")
        << QStringLiteral("changelevel failed: de_nowhere not found\n") << QByteArray();
}

void TestVtrsimCommands::rconAnswersWithLogLines()
{
    QFETCH(QByteArray, command);
    QFETCH(QString, expected);
    QFETCH(QByteArray, mapAfter);
    START_SIM(sim, "--event-rate", "0");
    JOIN(client, sim);
    QVERIFY(client.waitFor('F') >= 0);
    CLC_Rcon rcon;
    setText<CLC_Rcon>(rcon.command, sizeof rcon.command, command);
    const int from = client.received.size();
    client.send(rcon);
    // The text must be equal, not just contained, so one log message has to hold exactly the
    // expected line with its newline.
    QVERIFY(client.waitForMatch<SVC_LogData>(SVC_LogData::kType, from, 3000, [&](const SVC_LogData& m) {
        return QString::fromUtf8(m.text) == expected;
    }) >= 0);
    // Everyone's log also shows who ran what.
    QVERIFY(
        logTexts(client, from)
            .join(QString())
            .contains(QStringLiteral("rcon from \"demo\": command \"%1\"").arg(QString::fromUtf8(command))));

    // Proving that no map change comes costs the full wait, so that case gets 300 ms. An expected
    // change may take up to three seconds.
    const int change = client.waitFor(SVC_MapChange::kType, from, mapAfter.isEmpty() ? 300 : 3000);
    if (mapAfter.isEmpty()) {
        QCOMPARE(change, -1);
    } else {
        QVERIFY(change >= 0);
        QCOMPARE(QByteArray(decode<SVC_MapChange>(client.received.at(change))->mapName), mapAfter);
        // The search starts at the map change, so server info sent before it does not count.
        QVERIFY(client.waitFor(SVC_ServerInfo::kType, change, 3000) > change); // time left starts again
    }
}

void TestVtrsimCommands::mapListComesInBatches_data()
{
    QTest::addColumn<int>("listKind");
    QTest::addColumn<QList<int>>("batches");
    QTest::newRow("map cycle") << 0 << QList<int>{12};
    // A list is cut into batches of 32 with the rest in the last one: 70 maps arrive as 32 + 32 +
    // 6. The cycle with 12 maps fits into one.
    QTest::newRow("installed maps") << 1 << QList<int>{32, 32, 6};
}

void TestVtrsimCommands::mapListComesInBatches()
{
    QFETCH(int, listKind);
    QFETCH(QList<int>, batches);
    START_SIM(sim, "--event-rate", "0");
    JOIN(client, sim);
    CLC_RequestMapList request;
    request.listKind = uint8_t(listKind);
    request.requestNumber = 0x01020304u; // all four bytes must come back
    const int from = client.received.size();
    client.send(request);

    QList<int> sizes;
    QSet<QByteArray> names;
    QByteArray first;
    int at = from;
    while (sizes.size() < batches.size()) {
        at = client.waitFor(SVC_MapList::kType, at, 3000);
        QVERIFY(at >= 0);
        // Steps past this message after reading it; otherwise the next wait would find the same
        // batch again.
        const auto batch = decode<SVC_MapList>(client.received.at(at++));
        QCOMPARE(batch->listKind, listKind);
        QCOMPARE(batch->requestNumber, 0x01020304);
        sizes << batch->count;
        for (int n = 0; n < batch->count; ++n) {
            const QByteArray name(batch->mapNames[n]);
            QVERIFY(!name.isEmpty());
            QVERIFY(QRegularExpression("^[a-z0-9_]+$").match(QString::fromLatin1(name)).hasMatch());
            names.insert(name);
            // Keeps the very first name of the first batch. Both lists have to begin with the same
            // map, so one check at the end serves both rows.
            if (first.isEmpty())
                first = name;
        }
    }
    client.pump(300);
    QCOMPARE(client.waitFor(SVC_MapList::kType, at, 0), -1); // nothing more
    QCOMPARE(sizes, batches);
    // The set holds one copy of each name, so it reaches the sum, 70 for the installed maps, only
    // if no batch repeats a name from another.
    QCOMPARE(names.size(), std::accumulate(batches.begin(), batches.end(), 0)); // no name twice
    QCOMPARE(first, QByteArray("cp_saltworks"));
}

QTEST_GUILESS_MAIN(TestVtrsimCommands)
#include "tst_vtrsim_commands.moc"
