/*
 * Carries out store tasks for a terminal: finding a player, showing one player's record, writing
 * or reading the history file and keeping the store's password. The player commands and the
 * history commands open a ProgramStore, let ready() confirm that it is usable, then send one
 * request and block in await() until the signal with that request's number arrives. Results go to
 * standard output, and errors and the password prompt to standard error, so that output can be
 * piped. The return values work as exit codes: 0 for success, 1 when no such player is known, 2
 * when the command could not be carried out.
 */
#include "storecommands.h"

#include "keychaincredentialstore.h"
#include "playerstore.h"
#include "programstore.h"
#include "storejson.h"
#include "storetext.h"

#include <QTextStream>

#include <QDir>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>
#include <QTimer>

#include <cstdio>

namespace {

// The longest a command waits for the store; a shared store that does not answer ends it.
constexpr int kAnswerMs = 120000;

void print(FILE* out, const QString& text)
{
    // The bytes are UTF-8 whatever the locale, so names from players come out unchanged.
    std::fputs(text.toUtf8().constData(), out);
    // The password prompt has no newline, so without the flush it could stay in a buffer while the
    // program already waits for input.
    std::fflush(out);
}

// Waits for the signal's answer to the request; false when none came in time.
template <typename Take, typename... Args>
bool await(PlayerStore& store, void (PlayerStore::*signal)(quint64, Args...), quint64 request, Take take)
{
    QEventLoop loop;
    bool got = false;
    // The request was made while the arguments were evaluated, so only an answer emitted after
    // this connect is seen. The loop as context ends the connection on return; a late answer then
    // can't write to locals that are gone.
    QObject::connect(&store, signal, &loop, [&](quint64 r, Args... values) {
        // The signal is shared by all requests of its kind; the number picks out ours.
        if (r != request)
            return;
        take(values...);
        got = true;
        loop.quit();
    });
    // The limit holds for each wait, not for the whole command: a barrier answered just in time
    // and then a query can take nearly 240 seconds together.
    QTimer::singleShot(kAnswerMs, &loop, &QEventLoop::quit);
    loop.exec();
    return got;
}

// True once the store is open; otherwise says why on standard error.
bool ready(PlayerStore& store)
{
    const quint64 request = store.barrier();
    // The result is ignored on purpose: whether the barrier came or timed out, the state read next
    // decides.
    await(store, &PlayerStore::barrierReached, request, [] {});
    if (store.state() == PlayerStore::State::Open)
        return true;
    const QString why = store.stateText();
    print(stderr,
          (why.isEmpty() ? StoreCommands::tr("The player store does not answer.") : why) + QLatin1Char('\n'));
    return false;
}

QString dateText(const QDateTime& t)
{
    return t.isValid() ? t.toLocalTime().toString(QStringLiteral("yyyy-MM-dd hh:mm")) : QStringLiteral("-");
}

QString summaryLine(const PlayerSummary& s)
{
    // All four values go into one arg() call, so a player name that contains "%1" is not taken for
    // a placeholder.
    QString line = QStringLiteral("%1  %2  %3  %4")
                       .arg(QString::number(s.steamId), storetext::steamId3Text(s.steamId),
                            storetext::steamId2Text(s.steamId), s.lastName);
    if (!s.otherNames.isEmpty())
        line += QStringLiteral("  (") +
                StoreCommands::tr("also: %1").arg(s.otherNames.join(QStringLiteral(", "))) + QLatin1Char(')');
    line += QStringLiteral("  ") + StoreCommands::tr("last seen %1").arg(dateText(s.lastSeen));
    if (s.flag != PlayerFlag::None)
        line += QStringLiteral("  [") + flagWord(s.flag) + QLatin1Char(']');
    return line + QLatin1Char('\n');
}

} // namespace

int StoreCommands::findPlayer(const QString& text, bool json)
{
    ProgramStore program;
    PlayerStore& store = *program.store();
    if (!ready(store))
        return 2;
    PlayerSummaryList found;
    if (!await(store, &PlayerStore::playersFound, store.findPlayers(text),
               [&](const PlayerSummaryList& list) { found = list; }))
        return 2;
    // With no match, JSON output is still a valid empty array, while plain output prints nothing;
    // both return 1.
    if (json) {
        QJsonArray list;
        for (const PlayerSummary& s : found)
            list.append(StoreJson::summaryJson(s));
        print(stdout, QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Indented)));
    } else {
        for (const PlayerSummary& s : found)
            print(stdout, summaryLine(s));
    }
    return found.isEmpty() ? 1 : 0;
}

int StoreCommands::showPlayer(const QString& steamId, bool json)
{
    // Zero means the text could not be parsed, and it is turned down before the store is opened.
    const quint64 id = storetext::parseSteamId(steamId);
    if (id == 0) {
        print(stderr, tr("'%1' is not a SteamID.").arg(steamId) + QLatin1Char('\n'));
        return 2;
    }
    ProgramStore program;
    PlayerStore& store = *program.store();
    if (!ready(store))
        return 2;
    PlayerHistory record;
    if (!await(store, &PlayerStore::playerLoaded, store.loadPlayer(id),
               [&](const PlayerHistory& r) { record = r; }))
        return 2;
    if (!record.found) {
        print(stderr,
              tr("The player store has never seen %1.").arg(storetext::steamId3Text(id)) + QLatin1Char('\n'));
        return 1;
    }
    if (json) {
        print(stdout, QString::fromUtf8(
                          QJsonDocument(StoreJson::recordJson(record)).toJson(QJsonDocument::Indented)));
        return 0;
    }
    print(stdout, summaryLine(record.summary));
    for (const SessionRecord& s : record.sessions)
        print(stdout,
              QStringLiteral("  %1 - %2  %3\n")
                  .arg(dateText(s.from), dateText(s.to), s.serverName.isEmpty() ? s.server : s.serverName));
    for (const ActionRecord& a : record.actions)
        print(stdout, QStringLiteral("  %1  %2 %3 %4  %5\n")
                          .arg(dateText(a.when), a.admin, a.kind, a.detail, a.result));
    for (const NoteRecord& n : record.notes)
        print(stdout, QStringLiteral("  %1  %2: %3\n").arg(dateText(n.created), n.author, n.text));
    return 0;
}

int StoreCommands::exportHistory(const QString& fileName)
{
    return moveHistory(true, fileName);
}

int StoreCommands::importHistory(const QString& fileName)
{
    return moveHistory(false, fileName);
}

int StoreCommands::moveHistory(bool out, const QString& fileName)
{
    ProgramStore program;
    PlayerStore& store = *program.store();
    if (!ready(store))
        return 2;
    bool ok = false;
    QString text;
    // Both signals carry the same arguments, so one lambda serves both. The text has two meanings:
    // the number of players after success, the reason after a failure.
    const auto take = [&](bool done, const QString& t) {
        ok = done;
        text = t;
    };
    // A relative name is resolved against the directory the command runs in; the messages below
    // still show it as typed.
    const QString path = QDir::current().absoluteFilePath(fileName);
    const bool answered = out ? await(store, &PlayerStore::exportDone, store.exportHistory(path), take)
                              : await(store, &PlayerStore::importDone, store.importHistory(path), take);
    if (!answered || !ok) {
        print(stderr, (out ? tr("The history could not be written to %1: %2")
                           : tr("The history in %1 could not be read: %2"))
                              .arg(fileName, text) +
                          QLatin1Char('\n'));
        return 2;
    }
    print(stdout,
          (out ? tr("%1 players written to %2.") : tr("%1 players read from %2.")).arg(text, fileName) +
              QLatin1Char('\n'));
    return 0;
}

int StoreCommands::setStorePassword()
{
    const StoreConfig config = StoreConfig::loadProgramConfig();
    if (config.backend != StoreConfig::Backend::PostgreSQL) {
        print(stderr, tr("The player store is not a PostgreSQL store (settings group playerStore, backend)."
                         " Nothing was kept.") +
                          QLatin1Char('\n'));
        return 2;
    }
    print(stderr, tr("Password for %1: ").arg(config.describe()));
    QTextStream in(stdin);
    // End of input gives a null string, which counts as empty, so nothing is written then.
    const QString password = in.readLine();
    if (password.isEmpty()) {
        print(stderr, tr("No password given; nothing was kept.") + QLatin1Char('\n'));
        return 2;
    }
    KeychainCredentialStore secrets(QStringLiteral("Vantor/Zodizi Rovav"));
    if (secrets.writePassword(config.passwordKey(), password) != ICredentialStore::Result::Ok) {
        print(stderr, tr("The desktop's credential store did not take the password.") + QLatin1Char('\n'));
        return 2;
    }
    print(stdout, tr("The password of %1 is kept in the credential store.").arg(config.describe()) +
                      QLatin1Char('\n'));
    return 0;
}
