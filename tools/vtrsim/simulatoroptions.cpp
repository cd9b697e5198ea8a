/*
 * Defines the simulator's command line and turns the parsed result into a SimulatorConfig. addTo
 * has to run before the parser parses the arguments, and read after it, since read asks for the
 * options by the names addTo declared. Most options carry a default value as text, so read handles
 * a missing option and a given one in the same way. Checking stops at the first bad value, which
 * is reported through *error.
 */
#include "simulatoroptions.h"

#include <QCommandLineParser>
#include <QCoreApplication>

namespace {

// Gives the free function one fixed translation context, so the texts of both methods are looked
// up under the same name.
QString tr(const char* text)
{
    return QCoreApplication::translate("SimulatorOptions", text);
}

} // namespace

void SimulatorOptions::addTo(QCommandLineParser& parser)
{
    // A default-constructed config supplies the defaults for port, game, hostname and players, so
    // the help text and the value used when the option is missing cannot drift apart.
    const SimulatorConfig defaults;
    parser.setApplicationDescription(tr(
        "Simulated game server with the Vantor administration plugin. It listens with TLS on 127.0.0.1, "
        "prints \"listening on PORT\" and the certificate's \"sha256:\" fingerprint as its first two lines, "
        "and plays a live game for every console that logs in."));
    parser.addHelpOption();
    parser.addVersionOption();
    // --user and --password have no default value here, so read can tell that none was given and
    // leave the configured account alone. The literal defaults, such as "3" for talkers or "on"
    // for voice, are parsed by read and overwrite what the config held; a changed default in
    // SimulatorConfig has to be repeated here and in the help text.
    parser.addOptions({
        {QStringLiteral("port"),
         tr("TCP port to listen on (0 picks a free one). Default %1.").arg(defaults.port), tr("port"),
         QString::number(defaults.port)},
        {QStringLiteral("user"),
         tr("Accepted user name; repeat with --password for several accounts. Default \"%1\".")
             .arg(defaults.accounts.first().user),
         tr("name")},
        {QStringLiteral("password"),
         tr("Password of the --user at the same position. Default \"%1\".")
             .arg(defaults.accounts.first().password),
         tr("password")},
        {QStringLiteral("cert"),
         tr("PEM certificate to present (needs --key). Default: a fresh self-signed one."), tr("file")},
        {QStringLiteral("key"), tr("PEM private key of --cert."), tr("file")},
        {QStringLiteral("game"),
         tr("Game directory reported to consoles. Default \"%1\".").arg(defaults.game), tr("dir"),
         defaults.game},
        {QStringLiteral("hostname"),
         tr("Server name reported to consoles (Latin-1). Default \"%1\".").arg(defaults.hostname), tr("name"),
         defaults.hostname},
        {QStringLiteral("players"),
         tr("Players on the server at start, 0 to %1. Default %2.")
             .arg(SimulatorConfig::kMaxPlayers)
             .arg(defaults.players),
         tr("count"), QString::number(defaults.players)},
        {QStringLiteral("map-type"),
         tr("Type byte of the map player updates: F for the console, M for the monitor. Default F."),
         tr("F|M"), QStringLiteral("F")},
        {QStringLiteral("record"),
         tr("Write every message received from a console to this file, one JSON object per line: "
            "{\"time\": seconds since start, \"via\": \"tcp\" or \"udp\", \"name\": message name, "
            "\"fields\": {...}}. The login request is recorded as \"login\" with its user name and "
            "password."),
         tr("file")},
        {QStringLiteral("voice"), tr("Players talk (on) or stay silent (off). Default on."), tr("on|off"),
         QStringLiteral("on")},
        {QStringLiteral("talkers"),
         tr("Players talking at once, 1 to %1. Default 3, now and then; more keeps that many talking "
            "without a pause.")
             .arg(SimulatorConfig::kMaxPlayers),
         tr("count"), QStringLiteral("3")},
        {QStringLiteral("drop-after"),
         tr("Testing: close each console link this many seconds after its login. Default 0 (never)."),
         tr("seconds"), QStringLiteral("0")},
        {QStringLiteral("event-rate"),
         tr("Testing: multiply how often kills, chat, joins and leaves happen; 0 stops them. Default 1."),
         tr("factor"), QStringLiteral("1")},
        {QStringLiteral("chat-flood"),
         tr("Testing: send each console that many chat lines a second from its login on. Default 0 (none)."),
         tr("lines"), QStringLiteral("0")},
        {QStringLiteral("seed"), tr("Testing: seed of the game's random events (0 = random). Default 0."),
         tr("number"), QStringLiteral("0")},
        {QStringLiteral("quiet"), tr("Print only warnings after the two start-up lines.")},
    });
}

// Fields are written as the options are checked, so after false the config holds a mix of new and
// old values, sometimes the refused one too, and should not be used. Both pointers must be valid.
bool SimulatorOptions::read(const QCommandLineParser& parser, SimulatorConfig* config, QString* error)
{
    bool ok = false;
    // toUInt fails on a minus sign, on stray text and on an empty value. The upper bound is tested
    // before the cast to 16 bits, where 65536 would turn into 0 and so ask for a free port.
    const uint port = parser.value(QStringLiteral("port")).toUInt(&ok);
    if (!ok || port > 65535) {
        *error = tr("--port needs a number from 0 to 65535.");
        return false;
    }
    config->port = quint16(port);

    const QStringList users = parser.values(QStringLiteral("user"));
    const QStringList passwords = parser.values(QStringLiteral("password"));
    // A lone --password enters this branch too and fails the count check, since it has no user to
    // belong to.
    if (!users.isEmpty() || !passwords.isEmpty()) {
        if (users.size() != passwords.size()) {
            *error = tr("Give --user and --password the same number of times.");
            return false;
        }
        // Accounts from the command line replace the default one instead of adding to it. They are
        // paired by position: the second --user goes with the second --password.
        config->accounts.clear();
        for (int i = 0; i < users.size(); ++i)
            config->accounts.append({users.at(i), passwords.at(i)});
    }

    config->certFile = parser.value(QStringLiteral("cert"));
    config->keyFile = parser.value(QStringLiteral("key"));
    // True when exactly one of the two is given. Just the pairing is checked here; the files are
    // not opened.
    if (config->certFile.isEmpty() != config->keyFile.isEmpty()) {
        *error = tr("--cert and --key go together.");
        return false;
    }

    config->game = parser.value(QStringLiteral("game"));
    // The length is measured in Latin-1, one byte per character, and 255 is still accepted. An
    // empty value can only come from the command line, as the default is not empty.
    if (config->game.isEmpty() || config->game.toLatin1().size() > 255) {
        *error = tr("--game needs a directory name of 1 to 255 characters.");
        return false;
    }

    config->hostname = parser.value(QStringLiteral("hostname"));
    // The same limits as for --game. The conversion serves the length test alone; the config keeps
    // the QString as it was given.
    if (config->hostname.isEmpty() || config->hostname.toLatin1().size() > 255) {
        *error = tr("--hostname needs a name of 1 to 255 characters.");
        return false;
    }

    const int players = parser.value(QStringLiteral("players")).toInt(&ok);
    // 0 is allowed and starts with an empty server; the upper limit is the constant the help text
    // shows.
    if (!ok || players < 0 || players > SimulatorConfig::kMaxPlayers) {
        *error = tr("--players needs a number from 0 to %1.").arg(SimulatorConfig::kMaxPlayers);
        return false;
    }
    config->players = players;

    // Upper-casing first lets "f" and "m" through as well.
    const QString mapType = parser.value(QStringLiteral("map-type")).toUpper();
    if (mapType != QLatin1String("F") && mapType != QLatin1String("M")) {
        *error = tr("--map-type is F or M.");
        return false;
    }
    // The check above leaves a string of exactly one character, so at(0) is within range; the
    // field receives its character code, 70 for F.
    config->mapPlayerUpdateType = mapType.at(0).toLatin1();

    // Taken over unchecked: without the option it is empty, which means no record.
    config->recordFile = parser.value(QStringLiteral("record"));

    const QString voice = parser.value(QStringLiteral("voice")).toLower();
    if (voice != QLatin1String("on") && voice != QLatin1String("off")) {
        *error = tr("--voice is on or off.");
        return false;
    }
    // After the check the text can only be "on" or "off", so one comparison settles it.
    config->voice = voice == QLatin1String("on");

    const int talkers = parser.value(QStringLiteral("talkers")).toInt(&ok);
    // The minimum is 1, not 0, because silence is chosen with --voice off.
    if (!ok || talkers < 1 || talkers > SimulatorConfig::kMaxPlayers) {
        *error = tr("--talkers needs a number from 1 to %1.").arg(SimulatorConfig::kMaxPlayers);
        return false;
    }
    config->talkers = talkers;

    // Fractions are accepted, so 0.5 closes a link half a second after its login.
    config->dropAfter = parser.value(QStringLiteral("drop-after")).toDouble(&ok);
    if (!ok || config->dropAfter < 0) {
        *error = tr("--drop-after needs a number of seconds, 0 or more.");
        return false;
    }
    config->eventRate = parser.value(QStringLiteral("event-rate")).toDouble(&ok);
    if (!ok || !(config->eventRate >= 0) || config->eventRate > 1000) {
        *error = tr("--event-rate needs a factor from 0 (no events) to 1000.");
        return false;
    }
    config->chatFlood = parser.value(QStringLiteral("chat-flood")).toInt(&ok);
    // Whole numbers only: "2.5" makes toInt fail, and so does a number too large for an int.
    if (!ok || config->chatFlood < 0 || config->chatFlood > 1000000) {
        *error = tr("--chat-flood needs a number of lines a second, 0 to 1000000.");
        return false;
    }
    // The full 32-bit range is allowed, up to 4294967295; anything larger or negative makes toUInt
    // fail.
    config->seed = parser.value(QStringLiteral("seed")).toUInt(&ok);
    if (!ok) {
        *error = tr("--seed needs a non-negative number.");
        return false;
    }
    // A plain switch without a value, so its presence alone decides and there is nothing to check.
    config->quiet = parser.isSet(QStringLiteral("quiet"));
    return true;
}
