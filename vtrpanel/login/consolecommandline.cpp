/*
 * Turns the program's arguments into either a StartRequest for the windows or the exit code of a
 * run that ends without them. The constructor registers the options with m_common, and each
 * windowless option carries the function that answers it. parse() fills m_request and refuses
 * combinations that contradict each other, passing a link on to readLink(). process() calls
 * parse() first and then lets m_common answer a windowless option. Use request() only after a
 * parse that returned Run, because a refused one can leave it half filled.
 */
#include "consolecommandline.h"

#include "datafiles.h"
#include "steamid.h"
#include "storecommands.h"

#include <cstdio>

#include <QUrl>

namespace {

constexpr int kDefaultPort = 2375;
const char kScheme[] = "vtrpanel";

} // namespace

ConsoleCommandLine::ConsoleCommandLine()
    : m_common(QStringLiteral("vtrpanel"), tr("Administration console for one game server.")),
      m_server(QStringList{QStringLiteral("s"), QStringLiteral("server")},
               tr("Log in at once to the saved server called <name>."), tr("name")),
      m_dataFiles(QStringLiteral("data-files"),
                  tr("Show where the pictures and sounds the console reads are found, and exit.")),
      m_replay(QStringLiteral("replay"), tr("Open a replay file, without connecting to any server."),
               tr("file")),
      m_record(QStringLiteral("record"), tr("Record the whole session from login into a replay file."),
               tr("file")),
      m_select(QStringLiteral("select"),
               tr("With --server: select the player with this SteamID once they are on the server."),
               tr("steamid")),
      m_newInstance(QStringLiteral("new-instance"),
                    tr("Open a console of its own, even when one runs already (otherwise a link, --server or "
                       "--replay goes to the running console).")),
      m_findPlayer(
          QStringLiteral("find-player"),
          tr("Print the players of the player store with a name, SteamID or address like <text>, and "
             "exit."),
          tr("text")),
      m_player(QStringLiteral("player"), tr("Print what the player store holds about one player, and exit."),
               tr("steamid")),
      m_json(QStringLiteral("json"), tr("With --find-player or --player: print JSON.")),
      m_exportHistory(QStringLiteral("export-history"),
                      tr("Write the whole player store to a JSON file, and exit."), tr("file")),
      m_importHistory(QStringLiteral("import-history"),
                      tr("Add a JSON file written by --export-history to the player store, and exit."),
                      tr("file")),
      m_storePassword(
          QStringLiteral("set-store-password"),
          tr("Read the shared player store's password from standard input, keep it in the desktop's "
             "credential store, and exit."))
{
    m_common.parser().addOption(m_server);
    m_common.parser().addOption(m_replay);
    m_common.parser().addOption(m_record);
    m_common.parser().addOption(m_select);
    m_common.parser().addOption(m_newInstance);
    // Windowless options are registered together with their answer, so that process() can run it
    // without knowing which option was given.
    m_common.addWindowlessOption(m_dataFiles, &ConsoleCommandLine::printDataFiles);
    addStoreOptions();
    m_common.addPositionalArgument(
        QStringLiteral("link"), tr("A vtrpanel://host:port link: the login window opens for that address."),
        QStringLiteral("[vtrpanel://host:port]"));
}

// The order of the tests matters: --select is checked against --server first, then --replay
// excludes the rest, then --server excludes a link. The first conflict found decides the error
// text.
ProgramCommandLine::Outcome ConsoleCommandLine::parse(const QStringList& arguments)
{
    // Starts from a fresh request, so nothing from an earlier parse on this object survives.
    m_request = StartRequest();
    const ProgramCommandLine::Outcome outcome = m_common.parse(arguments);
    if (outcome != ProgramCommandLine::Outcome::Run)
        return outcome;

    const QCommandLineParser& parser = m_common.parser();
    const QStringList links = parser.positionalArguments();
    if (links.size() > 1)
        return m_common.fail(tr("Only one link can be opened at a time."));
    m_request.newInstance = parser.isSet(m_newInstance);
    if (parser.isSet(m_select)) {
        if (!parser.isSet(m_server))
            return m_common.fail(tr("--select goes with --server."));
        m_request.selectSteamId = parseSteamId(parser.value(m_select));
        // Zero is how parseSteamId() reports text it cannot read, and it also stands for "no
        // player selected" in the request, so it must not pass as an ID.
        if (m_request.selectSteamId == 0)
            return m_common.fail(tr("--select needs a SteamID (a number, [U:1:...] or STEAM_0:...)."));
    }
    if (parser.isSet(m_replay)) {
        // --select needs no test here: it got this far only together with --server, which this
        // line refuses.
        if (!links.isEmpty() || parser.isSet(m_server) || parser.isSet(m_record))
            return m_common.fail(tr("--replay opens a file without a connection: give it alone."));
        m_request.kind = StartRequest::Kind::Replay;
        m_request.replayPath = parser.value(m_replay);
        if (m_request.replayPath.isEmpty())
            return m_common.fail(tr("--replay needs a file name."));
        return outcome;
    }
    if (parser.isSet(m_record)) {
        // Read before the --server and link branches return, so a recording can go with a saved
        // server, a link or the plain form.
        m_request.recordPath = parser.value(m_record);
        if (m_request.recordPath.isEmpty())
            return m_common.fail(tr("--record needs a file name."));
    }
    if (parser.isSet(m_server)) {
        if (!links.isEmpty())
            return m_common.fail(tr("Give either --server or a link, not both."));
        // values() returns every occurrence, while value() would silently take the last: "--server
        // A --server B" is refused instead of opening B.
        const QStringList names = parser.values(m_server);
        if (names.size() > 1)
            return m_common.fail(tr("Only one --server can be given."));
        // Trimming serves only this test: a name of blanks is refused, but any other name is
        // stored exactly as typed, outer spaces included.
        if (names.constFirst().trimmed().isEmpty())
            return m_common.fail(tr("--server needs the name of a saved server."));
        m_request.kind = StartRequest::Kind::SavedServer;
        m_request.serverName = names.constFirst();
        return outcome;
    }
    if (!links.isEmpty())
        return readLink(links.constFirst());
    // With neither a server nor a link, the request keeps its default kind, plus a record path if
    // one was given.
    return outcome;
}

// Writes the address into m_request only once scheme, host and port have all passed, so a refused
// link leaves no partial address behind.
ProgramCommandLine::Outcome ConsoleCommandLine::readLink(const QString& argument)
{
    // Strict mode rejects malformed text rather than repairing it. QUrl gives the scheme in lower
    // case, so the comparison with kScheme also accepts a link written in capitals.
    const QUrl url(argument, QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != QLatin1String(kScheme))
        return m_common.fail(tr("'%1' is not a vtrpanel:// link.").arg(argument));
    if (url.host().isEmpty())
        return m_common.fail(tr("The link '%1' names no server.").arg(argument));
    const int port = url.port(kDefaultPort);
    if (port < 1 || port > 65535)
        return m_common.fail(tr("The link '%1' names no valid port.").arg(argument));
    // A password in a link is ignored: links are seen by browsers, histories and other programs, so the
    // password stays something the user types or has saved.
    m_request.kind = StartRequest::Kind::Address;
    m_request.host = url.host();
    m_request.port = port;
    m_request.username = url.userName();
    return ProgramCommandLine::Outcome::Run;
}

void ConsoleCommandLine::addStoreOptions()
{
    // A plain option, since it only changes the output format of two others and answers nothing by
    // itself.
    m_common.parser().addOption(m_json);
    // These helpers read the parser when an answer runs, not now: this code is called from the
    // constructor, before any arguments have been parsed.
    const auto value = [this](const QCommandLineOption& option) { return m_common.parser().value(option); };
    const auto json = [this] { return m_common.parser().isSet(m_json); };
    m_common.addWindowlessOption(m_findPlayer,
                                 [=] { return StoreCommands::findPlayer(value(m_findPlayer), json()); });
    m_common.addWindowlessOption(m_player,
                                 [=] { return StoreCommands::showPlayer(value(m_player), json()); });
    m_common.addWindowlessOption(m_exportHistory,
                                 [=] { return StoreCommands::exportHistory(value(m_exportHistory)); });
    m_common.addWindowlessOption(m_importHistory,
                                 [=] { return StoreCommands::importHistory(value(m_importHistory)); });
    m_common.addWindowlessOption(m_storePassword, &StoreCommands::setStorePassword);
}

bool ConsoleCommandLine::listsDataFiles() const
{
    return m_common.parser().isSet(m_dataFiles);
}

int ConsoleCommandLine::printDataFiles()
{
    // inventory() reports through this flag whether the list is complete, and the exit code passes
    // that on, so a script can test for 0 without reading the lines.
    bool complete = false;
    const QStringList lines = DataFiles::inventory(&complete);
    for (const QString& line : lines)
        std::fputs(qPrintable(line + QLatin1Char('\n')), stdout);
    return complete ? 0 : 1;
}

// exitCode must not be null: it is written on every path, even when the program goes on, where the
// caller has no use for it.
bool ConsoleCommandLine::process(const QStringList& arguments, int* exitCode)
{
    const ProgramCommandLine::Outcome outcome = parse(arguments);
    if (outcome == ProgramCommandLine::Outcome::Run) {
        *exitCode = m_common.answerWindowless();
        // A negative value means that no windowless option was given. Zero or more is the finished
        // answer's exit code, so a failed lookup also ends the run here.
        if (*exitCode >= 0)
            return false;
    }
    *exitCode = m_common.report(outcome);
    return outcome == ProgramCommandLine::Outcome::Run;
}
