/*
 * Carries the console's preferences between the members of one record and the settings store.
 * Construction loads and destruction saves, and save() may also be called in between. Both
 * directions open their own QSettings on the same group and must use the same key for a member, so
 * a new preference needs a line in load() and one in save(). Readers go through current(), which
 * also works while no record exists.
 */
#include "globalsettings.h"

#include "boundedtextview.h"

#include <QSettings>
#include <QtGlobal>

// The constructor does not set this pointer; whoever creates the record assigns it, and until then
// current() returns the defaults.
GlobalSettings* globalSettings = nullptr;

namespace {

const char kOrganization[] = "Vantor";
const char kApplication[] = "Zodizi Rovav";
const char kGroup[] = "settings";

// Stored as 0 and 1; any other integer counts by being non-zero, and a
// non-numeric value by the toolkit's usual conversion.
bool readBool(const QSettings& s, const char* key, bool fallback)
{
    const QVariant v = s.value(QLatin1String(key));
    if (!v.isValid())
        return fallback;
    // A stored 2 reads as true through the integer path; the text "true" fails that conversion and
    // goes to toBool().
    bool isNumber = false;
    const int n = v.toInt(&isNumber);
    return isNumber ? n != 0 : v.toBool();
}

void writeBool(QSettings& s, const char* key, bool value)
{
    s.setValue(QLatin1String(key), value ? 1 : 0);
}

} // namespace

GlobalSettings::GlobalSettings()
{
    load();
}

// Writes the members as they stand now, replacing whatever else was stored under these keys since
// load(). The defaults record has m_stored false and writes nothing.
GlobalSettings::~GlobalSettings()
{
    if (m_stored)
        save();
}

const GlobalSettings& GlobalSettings::current()
{
    static const GlobalSettings defaults{DefaultsOnly{}};
    return globalSettings ? *globalSettings : defaults;
}

// The fallbacks here repeat the initialisers in the header, which the defaults record uses; change
// both together.
void GlobalSettings::load()
{
    QSettings s{QLatin1String(kOrganization), QLatin1String(kApplication)};
    s.beginGroup(QLatin1String(kGroup));
    chatTimestamps = readBool(s, "chatTimestamps", false);
    chatTFC = readBool(s, "chatTFC", true);
    chatHL2 = readBool(s, "chatHL2", false);
    // The gain multiplies every sample; a hand-edited store must not turn it into a siren or a negative.
    voiceVolume = qBound(0, s.value(QStringLiteral("voiceVolume"), 100).toInt(), 200);
    muteVoice = readBool(s, "muteVoice", false);
    chatLog = readBool(s, "chatLog", false);
    chatLogPath = s.value(QStringLiteral("chatLogPath")).toString();
    adminChatTimestamps = readBool(s, "adminChatTimestamps", false);
    adminChatFlashWindow = readBool(s, "adminChatFlashWindow", true);
    adminChatTFC = readBool(s, "adminChatTFC", false);
    adminChatHL2 = readBool(s, "adminChatHL2", false);
    adminChatLog = readBool(s, "adminChatLog", false);
    adminChatLogPath = s.value(QStringLiteral("adminChatLogPath")).toString();
    showTeamColor = readBool(s, "showTeamColor", false);
    showTeamIcon = readBool(s, "showTeamIcon", true);
    showClassIcon = readBool(s, "showClassIcon", false);
    showPlayerTooltips = readBool(s, "showPlayerTooltips", true);
    confirmKick = readBool(s, "confirmKick", true);
    // An absent key passes an invalid QVariant, so lineLimitFrom() decides the limit in that case
    // too.
    chatLineLimit = BoundedTextView::lineLimitFrom(s.value(QStringLiteral("chatLineLimit")));
    alertKeywords = s.value(QStringLiteral("alertKeywords")).toStringList();
    // A failed conversion yields 0, which the bounds alone would turn into 1. The flag tells the
    // cases apart: a stored 0 becomes 1, 90 becomes 60, and "abc" or no key gives 10.
    bool minutesRead = false;
    const int minutes = s.value(QStringLiteral("rewindMinutes"), 10).toInt(&minutesRead);
    rewindMinutes = minutesRead ? qBound(1, minutes, 60) : 10;
    // The key's presence carries meaning: absent is NotAsked, while a stored 0 is Refused.
    avatarLookups = !s.contains(QStringLiteral("avatarLookups")) ? Consent::NotAsked
                    : readBool(s, "avatarLookups", false)        ? Consent::Given
                                                                 : Consent::Refused;
    s.endGroup();
}

// Values are written without a range check; voiceVolume and rewindMinutes are bounded only when
// load() reads them back. The local QSettings writes out pending changes when it is destroyed on
// return.
void GlobalSettings::save() const
{
    QSettings s{QLatin1String(kOrganization), QLatin1String(kApplication)};
    s.beginGroup(QLatin1String(kGroup));
    writeBool(s, "chatTimestamps", chatTimestamps);
    writeBool(s, "chatTFC", chatTFC);
    writeBool(s, "chatHL2", chatHL2);
    s.setValue(QStringLiteral("voiceVolume"), voiceVolume);
    writeBool(s, "muteVoice", muteVoice);
    writeBool(s, "chatLog", chatLog);
    s.setValue(QStringLiteral("chatLogPath"), chatLogPath);
    writeBool(s, "adminChatTimestamps", adminChatTimestamps);
    writeBool(s, "adminChatFlashWindow", adminChatFlashWindow);
    writeBool(s, "adminChatTFC", adminChatTFC);
    writeBool(s, "adminChatHL2", adminChatHL2);
    writeBool(s, "adminChatLog", adminChatLog);
    s.setValue(QStringLiteral("adminChatLogPath"), adminChatLogPath);
    writeBool(s, "showTeamColor", showTeamColor);
    writeBool(s, "showTeamIcon", showTeamIcon);
    writeBool(s, "showClassIcon", showClassIcon);
    writeBool(s, "showPlayerTooltips", showPlayerTooltips);
    writeBool(s, "confirmKick", confirmKick);
    s.setValue(QStringLiteral("chatLineLimit"), chatLineLimit);
    s.setValue(QStringLiteral("alertKeywords"), alertKeywords);
    s.setValue(QStringLiteral("rewindMinutes"), rewindMinutes);
    // No key until the user has answered, so that the question comes.
    if (avatarLookups == Consent::NotAsked)
        s.remove(QStringLiteral("avatarLookups"));
    else
        writeBool(s, "avatarLookups", avatarLookups == Consent::Given);
    s.endGroup();
}
