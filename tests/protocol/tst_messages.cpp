/*
 * Checks the message classes against hand-written byte strings, so a change in field order, width
 * or byte order fails here. Most tests feed bytes through a ByteBufRead into ReadFields, compare
 * the fields and the reader's position, and several write the message back to compare the bytes.
 * Others cover limits on lists, voice data and text, the framing around a payload, the two message
 * tables, and dispatch to a handler. The type byte is not part of what ReadFields consumes:
 * written() puts it in front, and the tests add or strip it when they compare.
 */
#include "clc_banplayer.h"
#include "clc_ping.h"
#include "clc_playerchat.h"
#include "clc_requestmaplist.h"
#include "framing.h"
#include "iremoteservermessagehandler.h"
#include "messagetable.h"
#include "svc_adminupdate.h"
#include "svc_maplist.h"
#include "svc_mapplayerupdate.h"
#include "svc_pingresponse.h"
#include "svc_playerchat.h"
#include "svc_playerdisconnect.h"
#include "svc_playerupdate.h"
#include "svc_serverinfo.h"
#include "svc_voicedata.h"

#include <QtTest>

#include <set>
#include <string>

namespace {

ByteBufRead reader(const QByteArray& bytes)
{
    return ByteBufRead(reinterpret_cast<const uint8_t*>(bytes.constData()), bytes.size());
}
// The reader points into the bytes: they must outlive it.
ByteBufRead reader(QByteArray&& bytes) = delete;

QByteArray written(const IVTRNetMessage& msg)
{
    // Static storage keeps this large buffer off the stack. Every call overwrites it, which is
    // harmless because the returned QByteArray holds its own copy of the first w.pos bytes.
    static uint8_t out[kMaxFrameSize * 32];
    ByteBufWrite w(out, sizeof out);
    w.writeU8(uint32_t(msg.GetType()));
    msg.WriteFields(w);
    return QByteArray(reinterpret_cast<char*>(out), w.pos);
}

// One player entry as the wire tables lay it out.
QByteArray playerEntryBytes(int index)
{
    QByteArray b;
    // Integers go high byte first: index 3 becomes 00 03.
    b += char(index >> 8);
    b += char(index);
    // The explicit length of 3 keeps the terminating NUL, which the reader needs to find the end
    // of the name.
    b += QByteArray("Bo\0", 3);
    b += QByteArray::fromHex("0110000100000007"); // steamId
    b += QByteArray::fromHex("0000000a");         // frags 10
    // Negative counts travel as 32-bit two's complement, so fffffffe reads back as -2.
    b += QByteArray::fromHex("fffffffe");         // deaths -2
    b += QByteArray::fromHex("0002");             // team
    b += QByteArray::fromHex("0005");             // class
    b += QByteArray::fromHex("04030201");         // address
    b += QByteArray::fromHex("00000064");         // credits
    b += QByteArray::fromHex("00000e10");         // 3600 s
    b += char(1);                                 // gagged
    return b;
}

// Unlike a player entry, an admin entry has a one-byte index. Two NUL-terminated strings, name and
// status, enclose a flag byte of 1.
QByteArray adminEntryBytes(int index)
{
    return QByteArray(1, char(index)) + QByteArray("ann\0", 4) + QByteArray(1, 1) + QByteArray("busy\0", 5);
}

// Logs each callback as a short word and a space, so one string shows which callbacks ran, how
// often and in what order. The message pointers are ignored.
class RecordingHandler : public IRemoteServerMessageHandler
{
public:
    std::string calls;
    // What every callback returns. Setting it to false makes the dispatcher see a handler that
    // refuses the message.
    bool answer = true;
    bool note(const char* what)
    {
        calls += what;
        calls += ' ';
        return answer;
    }
    bool ProcessPlayerUpdate(SVC_PlayerUpdate*) override { return note("player"); }
    bool ProcessPlayerDisconnect(SVC_PlayerDisconnect*) override { return note("disconnect"); }
    bool ProcessServerInfo(SVC_ServerInfo*) override { return note("serverinfo"); }
    bool ProcessLogData(SVC_LogData*) override { return note("log"); }
    bool ProcessVoiceData(SVC_VoiceData*) override { return note("voice"); }
    bool ProcessStatusMessage(SVC_StatusMessage*) override { return note("status"); }
    bool ProcessPingResponse(SVC_PingResponse*) override { return note("ping"); }
    bool ProcessMapPlayerUpdate(SVC_MapPlayerUpdate*) override { return note("map"); }
    bool ProcessMapChange(SVC_MapChange*) override { return note("mapchange"); }
    bool ProcessPlayerChat(SVC_PlayerChat*) override { return note("chat"); }
    bool ProcessAdminChat(SVC_AdminChat*) override { return note("adminchat"); }
    bool ProcessAdminUpdate(SVC_AdminUpdate*) override { return note("admins"); }
    bool ProcessAdminDisconnect(SVC_AdminDisconnect*) override { return note("admindisconnect"); }
    bool ProcessMapList(SVC_MapList*) override { return note("maplist"); }
};

} // namespace

// QtTest runs the private slots as test cases in declaration order. Each builds its own messages
// and readers, so none depends on an earlier one; a new case must be declared here to be run.
class TestMessages : public QObject
{
    Q_OBJECT

private slots:
    void playerUpdateVector();
    void playerUpdateSurplusEntriesAreSkipped();
    void mapPlayerUpdateOptionalFields();
    void chatLinesBackToBack();
    void serverInfoVector();
    void voiceDataIsCutTo512();
    void voiceDataThatEndsEarlyKeepsNothing();
    void mapListKeepsAtMost32Names();
    void adminUpdateSurplusEntriesAreSkipped();
    void clientVectors();
    void pingDatagramAndLoginFrame();
    void openDatagramRules();
    void tablesArePerDirectionAndComplete();
    void everyMessageRoundTrips();
    void dispatchWalksTheRegisteredObjects();
};

void TestMessages::playerUpdateVector()
{
    // The leading byte is the entry count, 1, followed by that many entries.
    const QByteArray wire = QByteArray(1, 1) + playerEntryBytes(3);
    SVC_PlayerUpdate msg;
    ByteBufRead r = reader(wire);
    QVERIFY(msg.ReadFields(r));
    QVERIFY(!r.overflowed);
    QCOMPARE(r.pos, wire.size());
    QCOMPARE(int(msg.count), 1);
    const PlayerEntry& e = msg.entries[0];
    QCOMPARE(int(e.index), 3);
    QCOMPARE(QByteArray(e.name), QByteArray("Bo"));
    QCOMPARE(e.steamId, Q_UINT64_C(0x0110000100000007));
    QCOMPARE(e.frags, 10);
    QCOMPARE(e.deaths, -2);
    QCOMPARE(int(e.team), 2);
    QCOMPARE(int(e.playerClass), 5);
    QCOMPARE(e.address, 0x04030201u); // low byte is the first dotted octet: 1.2.3.4
    QCOMPARE(e.credits, 100);
    QCOMPARE(e.timeOnServer, 3600);
    QVERIFY(e.gagged);
    QCOMPARE(written(msg), QByteArray("P") + wire);
}

void TestMessages::playerUpdateSurplusEntriesAreSkipped()
{
    QByteArray wire(1, char(66));
    for (int i = 0; i < 66; ++i)
        wire += playerEntryBytes(i);
    wire += QByteArray::fromHex("abcd"); // whatever follows the list stays in place
    SVC_PlayerUpdate msg;
    ByteBufRead r = reader(wire);
    msg.ReadFields(r);
    // All 66 announced entries are present, but only the first kMaxEntries are stored.
    QCOMPARE(int(msg.count), SVC_PlayerUpdate::kMaxEntries);
    QCOMPARE(int(msg.entries[63].index), 63);
    // Entries that are not stored must still be read through, strings included, or the reader
    // would stop inside the list and the next read would not give abcd.
    QCOMPARE(r.pos, wire.size() - 2);
    QCOMPARE(r.readU16(), uint16_t(0xabcd));

    // A failed read of the count leaves an empty list.
    ByteBufRead empty(nullptr, 0);
    // The same object still holds the full list from above, so a count of 0 shows that the failed
    // read resets it.
    msg.ReadFields(empty);
    QCOMPARE(int(msg.count), 0);
}

void TestMessages::mapPlayerUpdateOptionalFields()
{
    // gameTime 1.5, two entries: slot 7 with x, y and health (6 bytes after flags), slot 8 with nothing.
    const QByteArray wire = QByteArray::fromHex("000000000000f83f"
                                                "02"
                                                "00070a0064ff9c0032"
                                                "000800");
    SVC_MapPlayerUpdate msg;
    msg.entries[1].health = 77; // a field whose bit is clear keeps what the object held
    ByteBufRead r = reader(wire);
    msg.ReadFields(r);
    QVERIFY(!r.overflowed);
    QCOMPARE(r.pos, wire.size());
    // The double 1.5 is 0x3ff8000000000000, and the wire holds its bytes lowest first (00 .. f8
    // 3f), unlike the integers after it, which go highest first.
    QCOMPARE(msg.gameTime, 1.5);
    QCOMPARE(int(msg.count), 2);
    QCOMPARE(int(msg.entries[0].index), 7);
    // 0x0a has two bits set but brings three fields, so not every field has a bit of its own. The
    // bytes after it split into 0064 = 100, ff9c = -100 as a signed 16-bit value, and 32 = 50.
    QCOMPARE(msg.entries[0].flags, 0x0a);
    QCOMPARE(int(msg.entries[0].x), 100);
    QCOMPARE(int(msg.entries[0].y), -100);
    QCOMPARE(int(msg.entries[0].health), 50);
    QCOMPARE(int(msg.entries[1].index), 8);
    QCOMPARE(int(msg.entries[1].health), 77);
    // Entry 1 still holds health 77, but its flags are 0, so the value stays off the wire and the
    // output matches the input.
    QCOMPARE(written(msg), QByteArray("F") + wire);
    // One class serves two type bytes: 'F' by default, as written above, and 'M' when the
    // constructor is given kMonitorType.
    QCOMPARE(SVC_MapPlayerUpdate(SVC_MapPlayerUpdate::kMonitorType).GetType(), int('M'));
}

void TestMessages::chatLinesBackToBack()
{
    const QByteArray wire = QByteArray::fromHex("0002" "00") + QByteArray("hi\0", 3) + QByteArray::fromHex("0081" "20")
                            + QByteArray("Ad\0yo\0", 6) + QByteArray::fromHex("0003" "00") + QByteArray("ok\0", 3);
    ByteBufRead r = reader(wire);
    // One object reads all three lines in turn, so anything a read fails to reset shows up in the
    // next line.
    SVC_PlayerChat msg;
    QCOMPARE(int(msg.index), -1);
    msg.ReadFields(r);
    QCOMPARE(int(msg.index), 2);
    QCOMPARE(QByteArray(msg.text), QByteArray("hi"));
    msg.ReadFields(r);
    // 0x0081 is 129, a value that would turn negative if the index were narrowed to a signed byte.
    // The flag value 0x20 on this line goes with an extra string, the admin's name, ahead of the
    // text.
    QCOMPARE(int(msg.index), 129);
    QCOMPARE(msg.flags, 0x20);
    QCOMPARE(QByteArray(msg.adminName), QByteArray("Ad"));
    QCOMPARE(QByteArray(msg.text), QByteArray("yo"));
    msg.ReadFields(r);
    QCOMPARE(QByteArray(msg.adminName), QByteArray()); // not inherited from the admin's line
    QCOMPARE(r.pos, wire.size());
    QVERIFY(!r.overflowed);
}

void TestMessages::serverInfoVector()
{
    const QByteArray wire = QByteArray("Host\0tf\0", 8) + QByteArray::fromHex("0018"       // maxPlayers 24
                                                                           "0000001e"   // timeLimit 30
                                                                           "00000708"   // timeLeft 1800
                                                                           "00000000"   // fragLimit
                                                                           "00000000"   // fragsLeft
                                                                           "00000005"   // teamScoreLimit
                                                                           "00000003"   // maxRounds
                                                                           "01" "00"    // ff, ban reason
                                                                           "0000");     // serverPort
    SVC_ServerInfo msg;
    ByteBufRead r = reader(wire);
    msg.ReadFields(r);
    // The reader must end exactly at 38: 8 bytes of strings, 2 for maxPlayers, six 4-byte numbers,
    // two flag bytes and 2 for the port.
    QCOMPARE(r.pos, wire.size());
    QCOMPARE(QByteArray(msg.hostname), QByteArray("Host"));
    QCOMPARE(QByteArray(msg.gameDir), QByteArray("tf"));
    QCOMPARE(int(msg.maxPlayers), 24);
    QCOMPARE(msg.timeLimit, 30);
    QCOMPARE(msg.timeLeft, 1800);
    QCOMPARE(msg.teamScoreLimit, 5);
    QCOMPARE(msg.maxRounds, 3);
    QVERIFY(msg.friendlyFire);
    QVERIFY(!msg.acceptsBanReason);
    QCOMPARE(msg.serverPort, 0);
    QCOMPARE(written(msg), QByteArray("S") + wire);
}

void TestMessages::voiceDataIsCutTo512()
{
    QByteArray wire = QByteArray::fromHex("0004" "0258"); // slot 4, length 600
    for (int i = 0; i < 600; ++i)
        wire += char(i & 0xff);
    SVC_VoiceData msg;
    ByteBufRead r = reader(wire);
    msg.ReadFields(r);
    QCOMPARE(int(msg.length), 512);
    // The fill pattern repeats every 256 bytes, so byte 511 is 0xff. Comparing it with 255 also
    // requires the data to be unsigned.
    QCOMPARE(int(msg.data[511]), 511 & 0xff);
    // Unlike the surplus list entries, the 88 bytes beyond the limit are left unread: the reader
    // stands at 516, not 604, so nothing after the voice data can be parsed from it.
    QCOMPARE(r.pos, 4 + 512);
}

void TestMessages::voiceDataThatEndsEarlyKeepsNothing()
{
    SVC_VoiceData msg;
    const QByteArray fullBytes = QByteArray::fromHex("0001" "0002" "aabb");
    ByteBufRead full = reader(fullBytes);
    msg.ReadFields(full);
    // A good read first leaves length 2 in the object, so the 0 checked below has to come from the
    // failed read.
    QCOMPARE(int(msg.length), 2);
    // Slot 1 announces 0x10 = 16 bytes, but only one follows.
    const QByteArray shortBytes = QByteArray::fromHex("0001" "0010" "cc");
    ByteBufRead shortOne = reader(shortBytes);
    msg.ReadFields(shortOne);
    QCOMPARE(int(msg.length), 0);
}

void TestMessages::mapListKeepsAtMost32Names()
{
    QByteArray wire = QByteArray::fromHex("01" "00000007" "28"); // all maps, request 7, 40 names
    for (int i = 0; i < 40; ++i)
        wire += QByteArray("map") + QByteArray::number(i) + '\0';
    SVC_MapList msg;
    ByteBufRead r = reader(wire);
    msg.ReadFields(r);
    QCOMPARE(msg.listKind, 1);
    QCOMPARE(msg.requestNumber, 7);
    // 0x28 announces 40 names, and the count is lowered to the 32 kept, so that it can serve as
    // the bound for mapNames. The last valid index is 31.
    QCOMPARE(msg.count, 32);
    QCOMPARE(QByteArray(msg.mapNames[31]), QByteArray("map31"));

    const QByteArray noneBytes = QByteArray::fromHex("00" "00000001" "00");
    ByteBufRead none = reader(noneBytes);
    msg.ReadFields(none);
    // Reusing the object that held 32 names shows that an empty list replaces the old one.
    QCOMPARE(msg.count, 0);
}

void TestMessages::adminUpdateSurplusEntriesAreSkipped()
{
    QByteArray wire(1, char(34));
    for (int i = 0; i < 34; ++i)
        wire += adminEntryBytes(i);
    wire += char(0x5a);
    SVC_AdminUpdate msg;
    ByteBufRead r = reader(wire);
    msg.ReadFields(r);
    // Two of the 34 entries exceed the limit. They are dropped from the list but still consumed,
    // which the marker byte 0x5a read below confirms.
    QCOMPARE(int(msg.count), 32);
    QCOMPARE(QByteArray(msg.entries[31].status), QByteArray("busy"));
    QVERIFY(msg.entries[31].flag);
    QCOMPARE(r.readU8(), uint8_t(0x5a));
}

void TestMessages::clientVectors()
{
    CLC_BanPlayer ban;
    ban.userId = 3;
    ban.banType = 1;
    ban.duration = 60;
    setStringField(ban.reason, "x", 1);
    // By field: 42 is 'B', 0003 the user id, 01 the ban type, 0000003c the duration of 60, and
    // 7800 the text "x" with its NUL.
    QCOMPARE(written(ban), QByteArray::fromHex("42" "0003" "01" "0000003c" "7800"));

    CLC_RequestMapList req;
    req.listKind = 1;
    req.requestNumber = 2;
    QCOMPARE(written(req), QByteArray::fromHex("51" "01" "00000002"));

    // A 300-byte line goes out as its first 255 bytes and a NUL.
    CLC_PlayerChat chat;
    chat.sayMode = 3;
    chat.team = 2;
    const QByteArray line(300, 'a');
    setStringField(chat.text, line.constData(), line.size());
    const QByteArray bytes = written(chat);
    QCOMPARE(bytes.left(4), QByteArray::fromHex("43" "03" "0002"));
    // Four bytes come before the text: the type 'C', a one-byte sayMode and a two-byte team. With
    // 255 characters and the NUL, that makes 260.
    QCOMPARE(bytes.size(), 4 + 255 + 1);
    QCOMPARE(bytes.back(), '\0');
}

void TestMessages::pingDatagramAndLoginFrame()
{
    uint8_t payloadBytes[kMaxFrameSize];
    ByteBufWrite payload(payloadBytes, sizeof payloadBytes);
    CLC_Ping ping;
    payload.writeU8(uint32_t(ping.GetType()));
    ping.WriteFields(payload);
    uint8_t out[kMaxFrameSize];
    ByteBufWrite datagram(out, sizeof out);
    writeDatagram(datagram, 0xdeadbeef, payload);
    // A datagram starts with the 32-bit value passed in, then a 16-bit payload length. A ping has
    // no fields, so its payload is the type byte 'P' alone and the length is 1.
    QCOMPARE(QByteArray(reinterpret_cast<char*>(out), datagram.pos), QByteArray::fromHex("deadbeef" "0001" "50"));

    uint8_t login[kLoginPayloadCapacity];
    ByteBufWrite request(login, sizeof login);
    QVERIFY(writeLoginRequest(request, "demo", "pw"));
    ByteBufWrite frame(out, sizeof out);
    writeFrame(frame, request);
    // A frame has only the length in front: 9 is the type byte '0', "demo" with its NUL (5) and
    // "pw" with its NUL (3).
    QCOMPARE(QByteArray(reinterpret_cast<char*>(out), frame.pos), QByteArray::fromHex("0009" "30" "64656d6f00" "707700"));

    // The user name alone fills the whole buffer, leaving no room for the type byte, the NULs or
    // the password, so the writer must report failure.
    const QByteArray tooLong(kLoginPayloadCapacity, 'u');
    ByteBufWrite overLong(login, sizeof login);
    QVERIFY(!writeLoginRequest(overLong, tooLong.constData(), "pw"));
}

void TestMessages::openDatagramRules()
{
    int type = 0;
    ByteBufRead r(nullptr, 0);
    const QByteArray good = QByteArray::fromHex("01020304" "ffff" "52" "0000000c" "00000018");
    // On success the type byte has already been taken off, so r starts at the first field and can
    // go straight to ReadFields.
    QVERIFY(openDatagram(reinterpret_cast<const uint8_t*>(good.constData()), good.size(), 0x01020304, &type, &r));
    QCOMPARE(type, int('R'));
    SVC_PingResponse pong;
    pong.ReadFields(r); // the oversized length field is not trusted; the datagram's end is
    QCOMPARE(pong.players, 12);
    QCOMPARE(pong.maxplayers, 24);
    // The first four bytes must equal the expected value exactly; a difference of one is enough to
    // refuse the datagram.
    QVERIFY(!openDatagram(reinterpret_cast<const uint8_t*>(good.constData()), good.size(), 0x01020305, &type, &r));
    // Six bytes hold only the leading value and the length, with no type byte, so there is no
    // message to open.
    QVERIFY(!openDatagram(reinterpret_cast<const uint8_t*>(good.constData()), 6, 0x01020304, &type, &r));
}

void TestMessages::tablesArePerDirectionAndComplete()
{
    // Fixed totals catch an entry that is dropped or added by accident. Adding a message type
    // means raising the count here too.
    QCOMPARE(serverMessageTable().count, 16);
    QCOMPARE(clientMessageTable().count, 10);
    for (const MessageTable* table : {&serverMessageTable(), &clientMessageTable()}) {
        std::set<int> types;
        for (const MessageTypeEntry& e : *table) {
            // insert() gives false in second when the type byte is already in the set, so two
            // entries of one table cannot share a byte. The set is fresh for each table because
            // the directions may reuse bytes.
            QVERIFY2(types.insert(e.type).second, e.className);
            // The type is passed to create because a class such as SVC_MapPlayerUpdate can stand
            // for more than one type byte.
            auto msg = e.create(e.type);
            QCOMPARE(msg->GetType(), e.type);
            QCOMPARE(QByteArray(msg->GetName()), QByteArray(e.className).toLower());
        }
    }
    // 'C' means a chat message in both directions but names a different class in each, so a lookup
    // has to use the table for the right direction.
    QCOMPARE(QByteArray(serverMessageTable().find('C')->className), QByteArray("SVC_PlayerChat"));
    QCOMPARE(QByteArray(clientMessageTable().find('C')->className), QByteArray("CLC_PlayerChat"));
    QVERIFY(!serverMessageTable().find('0')->dispatched);
}

void TestMessages::everyMessageRoundTrips()
{
    for (const MessageTable* table : {&serverMessageTable(), &clientMessageTable()}) {
        for (const MessageTypeEntry& e : *table) {
            auto first = e.create(e.type);
            // The message is written just as created, so this covers every registered type with
            // its initial values; filled-in fields are compared in the vector tests.
            const QByteArray bytes = written(*first);
            auto second = e.create(e.type);
            // mid(1) drops the type byte that written() adds. The result needs a name because
            // reader() refuses a temporary.
            const QByteArray body = bytes.mid(1);
            ByteBufRead r = reader(body);
            QVERIFY(second->ReadFields(r));
            QVERIFY2(!r.overflowed && r.pos == bytes.size() - 1, e.className);
            // Comparing the rewritten bytes checks all fields that reach the wire without having
            // to know each class.
            QCOMPARE(written(*second), bytes);
        }
    }
}

void TestMessages::dispatchWalksTheRegisteredObjects()
{
    RecordingHandler handler;
    // The handler is declared before the list, so it is destroyed after the messages that call it.
    const MessageList registered = createRegisteredMessages(&handler);
    // One fewer than the 16 entries of the server table, in which '0' is marked as not dispatched.
    QCOMPARE(int(registered.size()), 15);
    QCOMPARE(QByteArray(registered.front()->GetName()), QByteArray("svc_playerupdate"));
    QCOMPARE(QByteArray(registered.back()->GetName()), QByteArray("svc_maplist"));

    auto failures = std::string();
    auto onFailure = [&](DispatchFailure f, const IVTRNetMessage& m) {
        failures += f == DispatchFailure::Read ? "read:" : "process:";
        failures += m.GetName();
    };
    const QByteArray disconnect = QByteArray::fromHex("0005");
    ByteBufRead r1 = reader(disconnect);
    // The return value is the number of registered objects that took the message.
    QCOMPARE(dispatchMessage(registered, 'D', r1, onFailure), 1);
    // The map update under either byte, once each.
    const QByteArray nine(9, 0);
    // Nine zero bytes are the shortest complete map update: 8 for gameTime and 1 for a count of 0.
    ByteBufRead r2 = reader(nine);
    QCOMPARE(dispatchMessage(registered, 'M', r2, onFailure), 1);
    ByteBufRead r3 = reader(nine);
    QCOMPARE(dispatchMessage(registered, 'F', r3, onFailure), 1);
    QCOMPARE(handler.calls, std::string("disconnect map map "));
    QVERIFY(failures.empty());

    handler.answer = false;
    // r1 was read to its end by the first dispatch, so the same bytes need a new reader.
    ByteBufRead r4 = reader(disconnect);
    dispatchMessage(registered, 'D', r4, onFailure);
    // The bytes are valid, so reading succeeds and the handler's false answer is reported as a
    // Process failure, not a Read failure.
    QCOMPARE(failures, std::string("process:svc_playerdisconnect"));
}

// These tests need no event loop, so this main creates no application object. The moc output is
// included below because the Q_OBJECT class is declared in this source file, not in a header.
QTEST_APPLESS_MAIN(TestMessages)
#include "tst_messages.moc"
