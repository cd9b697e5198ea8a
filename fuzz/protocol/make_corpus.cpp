// Writes the seed corpus of fuzz_protocol: real frames of every message in both directions, streams of
// several frames in various reads, datagrams, and the list and length limits. Every message comes from its
// own WriteFields, and the tables are walked, so a new message gets seeds without anyone remembering it.
//
//   make_protocol_corpus OUTPUT_DIRECTORY

#include "clc_adminchat.h"
#include "clc_banplayer.h"
#include "clc_gagplayer.h"
#include "clc_kickplayer.h"
#include "clc_modeselection.h"
#include "clc_ping.h"
#include "clc_playerchat.h"
#include "clc_rcon.h"
#include "clc_requestmaplist.h"
#include "clc_setplayerteam.h"
#include "framing.h"
#include "fuzzplan.h"
#include "messagetable.h"
#include "svc_adminchat.h"
#include "svc_admindisconnect.h"
#include "svc_adminupdate.h"
#include "svc_authcomplete.h"
#include "svc_logdata.h"
#include "svc_mapchange.h"
#include "svc_maplist.h"
#include "svc_mapplayerupdate.h"
#include "svc_pingresponse.h"
#include "svc_playerchat.h"
#include "svc_playerdisconnect.h"
#include "svc_playerupdate.h"
#include "svc_serverinfo.h"
#include "svc_statusmessage.h"
#include "svc_voicedata.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;

// Shared by every datagram seed and by the udpKey of the SVC_AuthComplete sample, so the two
// agree.
constexpr uint32_t kKey = 0x5A17C0DE;
// Index 7 of kReadSizes is 0, which means the whole stream arrives in one read.
const uint8_t kWhole = planReads(7, 0);

template <size_t N> void set(char (&field)[N], const char* text)
{
    setStringField(field, text, int32_t(std::strlen(text)));
}

// Gives the type byte followed by the message's own fields, with no length in front; frame() and
// datagram() add that. The static buffer is reused by the next call, so the bytes are copied out
// before returning.
Bytes payload(const IVTRNetMessage& msg)
{
    static uint8_t out[1 << 16];
    ByteBufWrite w(out, sizeof out);
    w.writeU8(uint32_t(msg.GetType()));
    msg.WriteFields(w);
    return Bytes(out, out + w.pos);
}

// The length in front is two bytes, high byte first, and counts the type byte but not itself. A
// payload of 605 bytes gets 0x02 0x5D. The payload has to stay below 65536 bytes, since higher
// bits of the size are dropped.
Bytes frame(const Bytes& p)
{
    Bytes f{uint8_t(p.size() >> 8), uint8_t(p.size())};
    f.insert(f.end(), p.begin(), p.end());
    return f;
}

// Four key bytes and two length bytes, both high byte first, put the type byte at offset 6, where
// checkDatagram in the fuzz target expects it.
Bytes datagram(const Bytes& p)
{
    Bytes d{uint8_t(kKey >> 24), uint8_t(kKey >> 16),    uint8_t(kKey >> 8),
            uint8_t(kKey),       uint8_t(p.size() >> 8), uint8_t(p.size())};
    d.insert(d.end(), p.begin(), p.end());
    return d;
}

void append(Bytes& to, const Bytes& from)
{
    to.insert(to.end(), from.begin(), from.end());
}

// Fills the first `count` entries, so count must not exceed the array. Only the index depends on
// firstIndex: it lets a second message carry on the numbering of a first one, while names and
// scores start over. The names include an empty one and some with multi-byte UTF-8 characters.
void fillPlayers(SVC_PlayerUpdate& m, int count, int firstIndex)
{
    static const char* const kNames[] = {"Ärger", "sniper_joe", "медведь", "", "x", "Pyro Nr. 7"};
    m.count = uint8_t(count);
    for (int i = 0; i < count; ++i) {
        PlayerEntry& e = m.entries[i];
        e.index = uint16_t(firstIndex + i);
        set(e.name, kNames[i % 6]);
        e.steamId = 0x0110000100000000ull + uint64_t(1000 + i);
        // Starts below zero (-5, -2, 1, ...), so signed values are covered too.
        e.frags = 3 * i - 5;
        e.deaths = i;
        e.team = uint16_t(2 + i % 2);
        e.playerClass = uint16_t(1 + i % 9);
        e.address = 0x0302010Au + uint32_t(i);
        e.credits = 800 * i;
        e.timeOnServer = 60 * i + 7;
        e.gagged = i % 5 == 0;
    }
}

// A flags value of zero or more goes into each entry unchanged. A negative one makes the entries
// differ: six entries get the flags 0 to 5, and 32 or more would run through all values of the low
// five bits.
void fillMapPlayers(SVC_MapPlayerUpdate& m, int count, int32_t flags)
{
    m.gameTime = 1234.5 + count;
    m.count = uint8_t(count);
    for (int i = 0; i < count; ++i) {
        MapPlayerEntry& e = m.entries[i];
        e.index = uint16_t(i);
        e.flags = flags >= 0 ? flags : i % 32;
        e.alive = i % 7 != 0;
        // With 64 entries the coordinates and speeds take both signs: x is -90 at entry 30 and 7
        // at entry 31, vx is -1 at entry 33 and 2 at entry 34.
        e.x = int16_t(-3000 + 97 * i);
        e.y = int16_t(2500 - 61 * i);
        e.vx = int16_t(i * 3 - 100);
        e.vy = int16_t(40 - i);
        e.health = int16_t(125 - i);
        e.maxHealth = 125;
    }
}

void fillAdmins(SVC_AdminUpdate& m, int count)
{
    m.count = uint8_t(count);
    for (int i = 0; i < count; ++i) {
        m.entries[i].index = uint16_t(i);
        set(m.entries[i].name, i % 2 ? "Moderatorin" : "root");
        m.entries[i].flag = i % 2 == 1;
        set(m.entries[i].status, i % 3 ? "watching" : "away (back in 5)");
    }
}

// Four names are used in turn, so a longer list holds duplicates: of five entries the last repeats
// the first.
void fillMapList(SVC_MapList& m, int count)
{
    static const char* const kMaps[] = {"ctf_2fort", "cp_dustbowl", "pl_badwater", "koth_harvest_final"};
    m.listKind = 1;
    m.requestNumber = 3;
    m.count = count;
    for (int i = 0; i < count; ++i)
        set(m.mapNames[i], kMaps[i % 4]);
}

// A typical value for every field; messages without a filler here still get a seed of zeros.
void fill(IVTRNetMessage& msg)
{
    // The concrete type behind the base reference picks the branch; a type that matches none
    // passes through unchanged. The host name of the server info holds a lone 0xFC byte, which is
    // not valid UTF-8, so such text is in the corpus as well.
    if (auto* m = dynamic_cast<SVC_PlayerUpdate*>(&msg)) {
        fillPlayers(*m, 3, 0);
    } else if (auto* m = dynamic_cast<SVC_PlayerDisconnect*>(&msg)) {
        m->index = 17;
    } else if (auto* m = dynamic_cast<SVC_ServerInfo*>(&msg)) {
        set(m->hostname, "Gem\xfctliche Runde | 24/7 2fort");
        set(m->gameDir, "tf");
        m->maxPlayers = 24;
        m->timeLimit = 30;
        m->timeLeft = 1500;
        m->fragLimit = 0;
        m->fragsLeft = 0;
        m->teamScoreLimit = 5;
        m->maxRounds = 3;
        m->friendlyFire = false;
        m->acceptsBanReason = true;
        m->serverPort = 27016;
    } else if (auto* m = dynamic_cast<SVC_LogData*>(&msg)) {
        set(m->text, "L 12/18/2026 - 14:36:37: \"sniper_joe<3><[U:1:1003]><Red>\" say \"gg\"");
    } else if (auto* m = dynamic_cast<SVC_VoiceData*>(&msg)) {
        m->index = 4;
        // Set before the loop, which takes its bound from this field.
        m->length = 56;
        for (int i = 0; i < m->length; ++i)
            m->data[i] = uint8_t(i * 37);
    } else if (auto* m = dynamic_cast<SVC_StatusMessage*>(&msg)) {
        set(m->text, "Plugin version 1.4 ready");
    } else if (auto* m = dynamic_cast<SVC_PingResponse*>(&msg)) {
        m->players = 21;
        m->maxplayers = 24;
    } else if (auto* m = dynamic_cast<SVC_MapPlayerUpdate*>(&msg)) {
        fillMapPlayers(*m, 6, -1);
    } else if (auto* m = dynamic_cast<SVC_MapChange*>(&msg)) {
        set(m->mapName, "cp_badlands");
    } else if (auto* m = dynamic_cast<SVC_PlayerChat*>(&msg)) {
        m->index = 2;
        m->flags = kChatAdmin | kChatTeam;
        set(m->adminName, "root");
        set(m->text, "Bitte nicht campen 🙂");
    } else if (auto* m = dynamic_cast<SVC_AdminChat*>(&msg)) {
        set(m->adminName, "Moderatorin");
        set(m->text, "map change in 5");
    } else if (auto* m = dynamic_cast<SVC_AdminUpdate*>(&msg)) {
        fillAdmins(*m, 2);
    } else if (auto* m = dynamic_cast<SVC_AdminDisconnect*>(&msg)) {
        m->index = 1;
    } else if (auto* m = dynamic_cast<SVC_MapList*>(&msg)) {
        fillMapList(*m, 5);
    } else if (auto* m = dynamic_cast<SVC_AuthComplete*>(&msg)) {
        m->success = true;
        m->udpPort = 2376;
        m->udpKey = kKey;
    } else if (auto* m = dynamic_cast<CLC_ModeSelection*>(&msg)) {
        m->mode = 0;
    } else if (auto* m = dynamic_cast<CLC_PlayerChat*>(&msg)) {
        m->sayMode = 3;
        m->team = 2;
        set(m->text, "Rot gewinnt");
    } else if (auto* m = dynamic_cast<CLC_AdminChat*>(&msg)) {
        set(m->text, "bin kurz weg");
    } else if (auto* m = dynamic_cast<CLC_KickPlayer*>(&msg)) {
        m->userId = 1;
    } else if (auto* m = dynamic_cast<CLC_GagPlayer*>(&msg)) {
        m->userId = 12;
    } else if (auto* m = dynamic_cast<CLC_BanPlayer*>(&msg)) {
        m->userId = 5;
        m->banType = 1;
        m->duration = 1440;
        set(m->reason, "aimbot");
    } else if (auto* m = dynamic_cast<CLC_SetPlayerTeam*>(&msg)) {
        m->userId = 9;
        m->team = 3;
    } else if (auto* m = dynamic_cast<CLC_Rcon*>(&msg)) {
        set(m->command, "sm_cvar mp_timelimit 45");
    } else if (auto* m = dynamic_cast<CLC_RequestMapList*>(&msg)) {
        m->listKind = 0;
        m->requestNumber = 1;
    }
}

// The type is passed on to create() because one class can stand in the table under two type bytes,
// as the map update does, and payload() writes whatever GetType() then returns.
Bytes sample(const MessageTypeEntry& e, int type)
{
    std::unique_ptr<IVTRNetMessage> msg = e.create(type);
    fill(*msg);
    return payload(*msg);
}

// Lists longer than the arrays: the entries of two messages behind one count byte.
Bytes joinedList(const Bytes& head, const Bytes& tail, size_t countOffset, int count)
{
    // The head is kept whole and its count byte replaced; of the tail only what follows its own
    // count byte is added. The offset counts from the type byte, so 1 is the byte right behind it.
    // The new count must fit in one byte and should equal the entries of both parts, as in 64 + 6
    // = 70.
    Bytes joined(head.begin(), head.end());
    joined[countOffset] = uint8_t(count);
    joined.insert(joined.end(), tail.begin() + std::ptrdiff_t(countOffset) + 1, tail.end());
    return joined;
}

// Writes each seed as one file in the input format of the fuzz target: the two plan bytes, then
// the body. A failed write is reported and remembered but does not stop the run, so main asks
// failed() once at the end.
class Writer
{
public:
    explicit Writer(fs::path dir) : m_dir(std::move(dir)) {}

    void save(const std::string& name, uint8_t reads, uint8_t options, const Bytes& body)
    {
        // An existing file of that name is replaced, so names must be unique within a run or the
        // later seed wins.
        std::ofstream out(m_dir / (name + ".bin"), std::ios::binary | std::ios::trunc);
        out.put(char(reads));
        out.put(char(options));
        out.write(reinterpret_cast<const char*>(body.data()), std::streamsize(body.size()));
        if (!out) {
            std::fprintf(stderr, "cannot write %s\n", (m_dir / name).c_str());
            m_failed = true;
        }
        ++m_files;
    }

    bool failed() const { return m_failed; }
    int files() const { return m_files; }

private:
    fs::path m_dir;
    bool m_failed = false;
    int m_files = 0;
};

} // namespace

// Writes the single messages first, then streams built from the same frames, then buffer filling,
// oversized lists and damaged input. Returns 2 for wrong usage, 1 if a seed could not be written
// and 0 otherwise.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIRECTORY\n", argv[0]);
        return 2;
    }
    std::error_code ec;
    // The error code keeps this from throwing. If the directory cannot be made, the writes into it
    // fail and the Writer reports them.
    fs::create_directories(argv[1], ec);
    Writer out(argv[1]);

    // One frame of every message, both directions; the map update under both programs' type bytes.
    Bytes allServer, allClient;
    for (const MessageTypeEntry& e : serverMessageTable()) {
        const Bytes p = sample(e, e.type);
        // The map update under the monitor's type byte has the same class name, so it needs the
        // suffix to keep it from overwriting the first file.
        const bool second = e.type == SVC_MapPlayerUpdate::kMonitorType;
        const std::string name = std::string(e.className) + (second ? "_monitor" : "");
        out.save(name, kWhole, 0, frame(p));
        if (!second)
            out.save(name + "_datagram", kWhole, 0, datagram(p));
        append(allServer, frame(p));
    }
    for (const MessageTypeEntry& e : clientMessageTable()) {
        const Bytes p = sample(e, e.type);
        out.save(e.className, kWhole, 0, frame(p));
        append(allClient, frame(p));
    }
    CLC_Ping ping;
    out.save("CLC_Ping_datagram", kWhole, 0, datagram(payload(ping)));

    // Streams of several frames, cut into reads of every size, with the handler's nested reads, early
    // ends of a pass and a reconnect in the middle.
    out.save("stream_server", kWhole, 0, allServer);
    // Reads of one byte, so each length prefix is split over two reads.
    out.save("stream_server_bytewise", planReads(0, 0), 0, allServer);
    out.save("stream_server_reads7", planReads(3, 5), 0, allServer);
    // Index 5 limits the reads to 64 bytes; the 9 only seeds their sizes.
    out.save("stream_server_reads64_nested", planReads(5, 9), kNestedRead | kStopPass, allServer);
    out.save("stream_server_reads16_clear", planReads(4, 2), kClearMidPass | kNestedRead, allServer);
    out.save("stream_client_reads3", planReads(2, 1), 0, allClient);

    // Both directions of a login in one stream: the client's request, then the server's
    // SVC_AuthComplete.
    Bytes login;
    {
        uint8_t req[kLoginPayloadCapacity];
        ByteBufWrite w(req, sizeof req);
        // Writes the leading '0' byte itself, so the result is framed directly instead of going
        // through payload(). The request takes 4 + 6 characters and 3 more bytes, 13 in all.
        writeLoginRequest(w, "demo", "geheim");
        append(login, frame(Bytes(req, req + w.pos)));
    }
    // The result of find() is dereferenced unchecked, so the server table has to keep an entry for
    // this type.
    append(login,
           frame(sample(*serverMessageTable().find(SVC_AuthComplete::kType), SVC_AuthComplete::kType)));
    out.save("stream_login", planReads(1, 3), 0, login);

    // A buffer full of 10-byte frames, once below the limit and once past it.
    SVC_StatusMessage small;
    set(small.text, "abcdef");
    // Two length bytes, the type byte, six letters and the terminator make 10 bytes, so 256 frames
    // are 2560 bytes.
    Bytes tenByteFrames;
    for (int i = 0; i < 256; ++i)
        append(tenByteFrames, frame(payload(small)));
    // The repeat value 2 stands for 16 copies, 40960 bytes in all. The value 3 in the next seeds
    // stands for 64 copies, 163840 bytes, more than the 128 KiB reassembler holds.
    out.save("full_buffer_small_frames", planReads(6, 4), 2 << kRepeatShift, tenByteFrames);
    out.save("overflow_small_frames", kWhole, 3 << kRepeatShift, tenByteFrames);
    // Frames are cut only after every fourth read, so up to 4 x 512 bytes come in between two
    // passes.
    out.save("lazy_drain_small_frames", planReads(6, 4), (3 << kRepeatShift) | kLazyDrain, tenByteFrames);
    // Nested reads outpace the walk until the space behind the held data runs out during a pass.
    out.save("nested_reads_fill_buffer", planReads(6, 6), (3 << kRepeatShift) | kNestedRead, tenByteFrames);

    // Counts above the arrays, over-long voice data, back-to-back chat with and without the admin name.
    SVC_PlayerUpdate players64, players6;
    fillPlayers(players64, 64, 0);
    // Starts at index 64, so the joined list is numbered 0 to 69 without a gap.
    fillPlayers(players6, 6, 64);
    out.save("players_70", kWhole, 0, frame(joinedList(payload(players64), payload(players6), 1, 70)));
    out.save("players_64", kWhole, 0, frame(payload(players64)));

    SVC_MapPlayerUpdate map64, map8;
    fillMapPlayers(map64, 64, 0x1F);
    fillMapPlayers(map8, 8, -1);
    out.save("map_players_64_all_fields", kWhole, 0, frame(payload(map64)));
    // The count stands at offset 9 here, behind the type byte and the eight bytes of the game
    // time.
    out.save("map_players_72", kWhole, 0, frame(joinedList(payload(map64), payload(map8), 9, 72)));

    SVC_AdminUpdate admins32, admins8;
    fillAdmins(admins32, 32);
    fillAdmins(admins8, 8);
    out.save("admins_40", kWhole, 0, frame(joinedList(payload(admins32), payload(admins8), 1, 40)));

    SVC_MapList maps32, maps8;
    fillMapList(maps32, 32);
    fillMapList(maps8, 8);
    out.save("map_list_40", kWhole, 0, frame(joinedList(payload(maps32), payload(maps8), 6, 40)));

    // Laid out by hand: the type, the index 3 in two bytes, the length 600 as 2 * 256 + 88, then
    // 600 data bytes that wrap to 0 after 255.
    Bytes voice{'V', 0, 3, 600 >> 8, 600 & 0xFF};
    for (int i = 0; i < 600; ++i)
        voice.push_back(uint8_t(i));
    out.save("voice_600", kWhole, 0, frame(voice));

    SVC_PlayerChat plain, admin;
    plain.index = 5;
    plain.flags = kChatDead;
    set(plain.text, "hallo");
    admin.index = -1;
    admin.flags = kChatAdmin | kChatConsole;
    set(admin.adminName, "root");
    set(admin.text, "server restart");
    // The order matters. The fuzz target keeps one message object per type and reuses it, so the
    // plain chat is read into the object that has just held the admin name "root".
    Bytes chats = frame(payload(admin));
    append(chats, frame(payload(plain)));
    out.save("chat_admin_then_plain", planReads(3, 7), 0, chats);

    // Frames that end early, a length far beyond the data, an empty frame between two others.
    Bytes cut = payload(players64);
    // Cut before framing, so the length prefix matches the shortened payload. The frame is
    // complete and the message in it runs out of bytes, while its count still says 64.
    cut.resize(cut.size() / 3);
    out.save("players_cut", kWhole, 0, frame(cut));
    Bytes mapCut = payload(map64);
    // Keeps the type byte and half of the game time, so the payload ends before the count at
    // offset 9.
    mapCut.resize(5);
    out.save("map_players_cut", kWhole, 0, frame(mapCut));
    Bytes adminsCut = joinedList(payload(admins32), payload(admins8), 1, 40);
    adminsCut.resize(adminsCut.size() - 20);
    out.save("admins_40_cut", kWhole, 0, frame(adminsCut));
    // Announces 100 bytes of voice but carries ten.
    Bytes voiceCut{'V', 0, 3, 0, 100, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    out.save("voice_cut", kWhole, 0, frame(voiceCut));

    // Strings longer than their fields: consumed to the terminator and cut.
    Bytes longStatus{'!'};
    longStatus.insert(longStatus.end(), 600, 'a');
    longStatus.push_back(0);
    // The kChatAdmin flag goes with an admin name, so two over-long strings follow each other: 200
    // bytes of name, then 300 of text. The text is found only if the name was consumed up to its
    // terminator.
    Bytes longChat{'C', 0, 4, kChatAdmin};
    longChat.insert(longChat.end(), 200, 'n');
    longChat.push_back(0);
    longChat.insert(longChat.end(), 300, 't');
    longChat.push_back(0);
    Bytes longStrings = frame(longStatus);
    append(longStrings, frame(longChat));
    out.save("long_strings", kWhole, 0, longStrings);

    // The prefix announces 65535 bytes and only nine follow, so the frame never becomes complete.
    Bytes longLength{0xFF, 0xFF, 'S'};
    append(longLength, payload(small));
    out.save("length_beyond_data", kWhole, 0, longLength);
    Bytes empty = frame(payload(small));
    // A bare length of zero, without even a type byte. The valid frame behind it shows whether the
    // stream stays in step.
    append(empty, {0, 0});
    append(empty, frame(payload(small)));
    out.save("empty_frame", planReads(0, 0), 0, empty);

    if (out.failed())
        return 1;
    std::printf("wrote %d seed inputs to %s\n", out.files(), argv[1]);
    return 0;
}
