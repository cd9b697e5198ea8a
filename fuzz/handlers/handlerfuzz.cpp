/*
 * Prepares a Qt process without a visible window and checks the session state that fuzzed messages
 * leave behind. startApplication has a fixed order: the environment before the application, and
 * the settings paths before the first QSettings object, so the stored value lands in the temporary
 * folder. checkState only reads, and check prints the broken rule and aborts.
 */
#include "handlerfuzz.h"

#include "sessionstate.h"
#include "vtrresources.h"

#include <QApplication>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace handlerfuzz {

namespace {

void check(bool ok, const char* what)
{
    if (!ok) {
        std::fprintf(stderr, "check failed: %s\n", what);
        std::abort();
    }
}

template <size_t N> bool terminated(const char (&text)[N])
{
    // Looks at the last byte alone, so a text that ends earlier still fails if that byte was
    // overwritten.
    return text[N - 1] == '\0';
}

} // namespace

void startApplication()
{
    // QApplication keeps references to argc and argv, so these must outlive this call.
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_LOGGING_RULES", "*.debug=false;*.warning=false");
    new QApplication(argc, argv); // lives until the process ends, as the programs' windows do
    QStandardPaths::setTestModeEnabled(true);
    static QTemporaryDir settings;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
    // No stats lookup leaves the machine.
    QSettings(QStringLiteral("Vantor"), QStringLiteral("Zodizi Rovav"))
        .setValue(QStringLiteral("settings/statsServiceHost"), QStringLiteral("none:"));
    vtrInitResources();
}

void checkState(const SessionState& s)
{
    for (int i = 0; i < SessionState::MAX_PLAYERS; ++i) {
        const Player& p = s.players[i];
        check(terminated(p.name) && terminated(p.steamIdText) && terminated(p.steamId3Text) &&
                  terminated(p.ipAddress),
              "player texts terminated");
        check(p.frames.size() <= Player::kMaxFrames, "movement history bounded");
        check(s.playerShortNames[i].size() <= 15, "short name at most 15 characters");
    }
    for (const AdminSlot& a : s.admins)
        check(terminated(a.name) && terminated(a.status), "admin texts terminated");
    check(terminated(s.gameDir) && terminated(s.mapName), "server texts terminated");
}

} // namespace handlerfuzz
