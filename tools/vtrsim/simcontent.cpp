/*
 * Supplies the words and numbers of the simulated game from tables built into the code. The list
 * functions build their list on the first call and return a reference to that static list, so it
 * can be held until the program ends. The class lookups go through classIndex, which sends an
 * unknown class to row 0, so they need no range check of their own. playerName relies on cutUtf8
 * to keep its numbered names within 31 bytes.
 */
#include "simcontent.h"

namespace {

// Decodes the literals explicitly as UTF-8, since many hold non-ASCII letters that a Latin-1
// reading would garble.
QList<QString> fromUtf8(std::initializer_list<const char*> items)
{
    QList<QString> list;
    for (const char* s : items)
        list.append(QString::fromUtf8(s));
    return list;
}

} // namespace

const QList<QString>& SimContent::playerNames()
{
    // The order matters: SimRoster names person n by index, so an entry inserted in the middle
    // renames everyone after it. Entries are handed out uncut, so a new one has to fit 31 bytes by
    // itself; "Владислав Крутой" just does, with 15 two-byte letters and a space.
    static const QList<QString> names = fromUtf8({
        "Pickle Baron",
        "Zoë",
        "Grünfink",
        "Señor Chispa",
        "Дмитрий",
        "Extraordinarily Long Nickname!",
        "さくら",
        "Ωmega Ray",
        "Łukasz",
        "Ærlig Ølbrygger",
        "Björk Bucket",
        "MooseOnTheLoose",
        "xX_Turnip_Xx",
        "Captain Crumpet",
        "Núñez",
        "Čaj s mlékem",
        "Jörmungandr",
        "李小龙粉丝",
        "Γιώργος",
        "Kiwi 🥝",
        "sneaky beaky",
        "Dr. Wobble",
        "Frau Holle",
        "ÉcureuilFou",
        "İsmail",
        "The Quiet One",
        "Sir Loin",
        "Fenna ♥",
        "Bot Whisperer",
        "Noodle Arms",
        "Åsa",
        "Yusuf",
        "Mister Fahrenheit",
        "Pavlova",
        "Kāne",
        "Oğuz",
        "Rosa Wolke",
        "Biscuit",
        "Thorvald",
        "Maëlle",
        "Ünal",
        "Gizmo",
        "Крокодил",
        "Wren",
        "Tamsin",
        "Olek",
        "Sprocket",
        "Haruto",
        "Ines",
        "Boris the Blade",
        "Владислав Крутой",
        "ผู้เล่นยาว",
        "Quentin",
        "Dalia",
        "Piotr",
    });
    return names;
}

QString SimContent::playerName(int n)
{
    // n counts from 0 and must not be negative. The pool must not be empty either, because its
    // size is a divisor below.
    const QList<QString>& pool = playerNames();
    if (n < pool.size())
        return pool.at(n);
    // The number stays whole when the name is cut, so no two players share a name.
    const QByteArray number = QStringLiteral(" (%1)").arg(n / pool.size() + 1).toUtf8();
    // With 55 names in the pool, n = 55 takes entry 0 and the number 55 / 55 + 1 = 2, giving
    // "Pickle Baron (2)". The suffix is measured in bytes like the limit: " (2)" takes 4, which
    // leaves 27 for the name.
    return QString::fromUtf8(cutUtf8(pool.at(n % pool.size()), 31 - number.size()) + number);
}

const QList<QString>& SimContent::chatLines()
{
    static const QList<QString> lines = fromUtf8({
        "gg",
        "anyone got a spare medic?",
        "that was close",
        "lol",
        "nice shot!",
        "who keeps stealing my sentry spot",
        "brb coffee",
        "wie viele Runden noch?",
        "¡vamos!",
        "ну и карта",
        "push now!",
        "defend the last point",
        "report the spy at our spawn",
        "ok ok ok",
        "こんにちは",
        "ça roule",
        "thanks for the heal ♥",
        "ez",
        // Longer than a chat message holds: the server cuts it, and the cut falls inside a letter.
        "ну вот, слушайте план на последний раунд: медик с убером идёт первым, разведчики обходят "
        "слева через канализацию, инженер ставит телепорт у второй точки, а снайпер держит балкон",
    });
    return lines;
}

const QList<QString>& SimContent::teamChatLines()
{
    static const QList<QString> lines = fromUtf8({
        "spy sapping the tele",
        "I have uber, go go go",
        "need a dispenser at B",
        "flank left",
        "sniper on the balcony",
        "hold here until they come through",
        "medic! 🩹",
        "falls back to second",
    });
    return lines;
}

const QList<QString>& SimContent::deadChatLines()
{
    static const QList<QString> lines = fromUtf8({
        "how did that hit me",
        "respawn is so long",
        "rip",
        "I was lagging",
        "that rocket came out of nowhere",
    });
    return lines;
}

const QList<QString>& SimContent::consoleLines()
{
    static const QList<QString> lines = fromUtf8({
        "Server will restart at 04:00 local time.",
        "Please keep chat friendly.",
        "Friendly fire is off on this server.",
        "Visit our forum for the event schedule.",
    });
    return lines;
}

const QList<QString>& SimContent::announcementLines()
{
    static const QList<QString> lines = fromUtf8({
        "Round time extended by 2 minutes.",
        "The next map will be chosen by vote.",
        "Teams have been auto-balanced.",
        "Setup ends in 30 seconds.",
    });
    return lines;
}

const QList<QString>& SimContent::adminLines()
{
    static const QList<QString> lines = fromUtf8({
        "Please stop spawn camping.",
        "Map vote in five minutes.",
        "Welcome, everyone!",
        "Keep voice chat for callouts, thanks.",
        "Bitte nicht spammen.",
    });
    return lines;
}

const QList<QString>& SimContent::adminChatLines()
{
    static const QList<QString> lines = fromUtf8({
        "anyone watching the chat?",
        "I'll take a look at the spawn camper",
        "the new map works fine",
        "going afk for ten minutes",
        "player in slot 7 looks suspicious",
        "thanks, got it",
    });
    return lines;
}

const QList<QString>& SimContent::adminAnswers()
{
    static const QList<QString> lines = fromUtf8({
        "@%1 yes, I'm here",
        "@%1 on it",
        "@%1 give me a minute, I'm in a round",
        "@%1 no idea, sorry",
        "@%1 sure, go ahead",
    });
    return lines;
}

const QList<SimContent::SimAdmin>& SimContent::simulatedAdmins()
{
    // The status lists differ in length (four, four and three entries), so an index has to be
    // chosen from the size of that admin's own list.
    static const QList<SimAdmin> admins = {
        {QString::fromUtf8("Mira Quell"),
         fromUtf8({"Watching chat", "In game", "Away from keyboard", "Reviewing reports"})},
        {QString::fromUtf8("Teodor Ånström"), fromUtf8({"In game", "Spectating", "Idle", "Testing maps"})},
        {QString::fromUtf8("Hoshi 星"), fromUtf8({"Idle", "Watching chat", "On break"})},
    };
    return admins;
}

QString SimContent::consoleAdminStatus()
{
    return QStringLiteral("Vantor console");
}

namespace {

// By class number 1..9; index 0 is for games without classes.
const char* const kWeapons[10][3] = {
    {"knife", "pistol", "rifle"},
    {"scattergun", "pistol", "bat"},
    {"sniperrifle", "smg", "club"},
    {"rocketlauncher", "shotgun", "shovel"},
    {"grenadelauncher", "stickybomb", "bottle"},
    {"syringegun", "bonesaw", "ubersaw"},
    {"minigun", "shotgun", "fists"},
    {"flamethrower", "shotgun", "fireaxe"},
    {"revolver", "knife", "knife"},
    {"sentrygun", "shotgun", "wrench"},
};

// These three tables and kWeapons share one index, so a class must keep the same row in all four.
// Row 6, for example, has the minigun, 300 health, speed 230 and the log name "heavyweapons".
const int kMaxHealth[10] = {100, 125, 125, 200, 175, 150, 300, 175, 125, 125};
const int kSpeed[10] = {250, 400, 300, 240, 280, 320, 230, 300, 320, 300};
const char* const kClassLogNames[10] = {"",      "scout",        "sniper", "soldier", "demoman",
                                        "medic", "heavyweapons", "pyro",   "spy",     "engineer"};

int classIndex(int playerClass)
{
    // Keeps the table reads in bounds: 12 or -1 becomes row 0, just as 0 does.
    return playerClass >= 1 && playerClass <= 9 ? playerClass : 0;
}

} // namespace

QString SimContent::weaponFor(int playerClass, int pick)
{
    // The remainder wraps pick onto the three columns. qAbs is needed because C++ gives -4 % 3 as
    // -1; with it, class 3 and pick -4 read column 1, "shotgun". Row 8 lists the knife twice, so
    // its columns 1 and 2 look the same.
    return QString::fromLatin1(kWeapons[classIndex(playerClass)][qAbs(pick) % 3]);
}

int SimContent::maxHealthFor(int playerClass)
{
    return kMaxHealth[classIndex(playerClass)];
}

int SimContent::speedFor(int playerClass)
{
    return kSpeed[classIndex(playerClass)];
}

QString SimContent::classLogName(int playerClass)
{
    return QString::fromLatin1(kClassLogNames[classIndex(playerClass)]);
}

// Returns the UTF-8 bytes, not a QString, because the limit counts bytes. The result can be
// shorter than maxBytes when the limit falls inside a character.
QByteArray SimContent::cutUtf8(const QString& text, int maxBytes)
{
    QByteArray utf8 = text.toUtf8();
    // Past this check the text is longer than maxBytes, so reading the byte at index n below stays
    // inside the array.
    if (utf8.size() <= maxBytes)
        return utf8;
    // Byte n is the first one to be dropped. "Zoë" has 4 bytes; with a limit of 3, byte 3 is the
    // second half of "ë", so n steps back to 2 and "Zo" remains.
    int n = maxBytes;
    // Step back over continuation bytes so the cut falls before a character's lead byte.
    while (n > 0 && (uchar(utf8.at(n)) & 0xC0) == 0x80)
        --n;
    utf8.truncate(n);
    return utf8;
}
