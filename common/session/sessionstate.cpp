/*
 * Holds the state of one server session: players, admins, server information, the clock anchor and
 * the voice outputs. reset() returns it to the state before a login but keeps a few values the
 * next ping answer builds on. Voice outputs are made by makeWavOut() and owned by their slot; one
 * still playing at a reset moves to a retired list until it falls silent. Time comes from
 * localTime(), which a replay can hold at a fixed moment. Team and class lookups go through
 * tables, which must never be null.
 */
#include "sessionstate.h"

#include "cwavout.h"
#include "teamcatalogue.h"
#include "util.h"

#include <algorithm>
#include <cstring>

namespace {

// Only a playing output has a device that may still call back; anything else is a bare object.
bool isSilent(const CWavOut& output)
{
    return !output.isPlaying();
}

} // namespace

// Starting with the default set lets the lookups work before selectGameTables() has run.
SessionState::SessionState(Variant variant) : tables(&TeamCatalogue::defaultSet()), m_variant(variant)
{
    for (Player& p : players)
        p.setSession(this);
}

SessionState::~SessionState() = default;

void SessionState::reset()
{
    for (int i = 0; i < MAX_PLAYERS; ++i) {
        players[i].Clear();
        // Set again after Clear(), so the player is tied to this session whatever Clear() resets.
        players[i].setSession(this);
        playerAvatars[i].reset();
    }
    for (int i = 0; i < MAX_ADMINS; ++i)
        admins[i].clear(i);

    tables = &TeamCatalogue::defaultSet();

    statsLookupStarted = false;
    statsLookupDone = false;
    hasStats = false;
    statsAddress.clear();

    gameDir[0] = '\0';
    mapName[0] = '\0';
    maxPlayers = 0;
    timeLimit = 0;
    timeLeft = 0;
    fragLimit = 0;
    fragsLeft = 0;
    teamScoreLimit = 0;
    maxRounds = 0;
    friendlyFire = false;
    acceptsBanReason = false;
    serverPort = 0;

    // The host name, the ping samples and the server time of the anchor survive: the next ping answer
    // averages over the samples still held.
    syncLocalTime = 0.0;
    averagePing = 0.0;

    voiceClips.clear();
    // Frees outputs retired by earlier resets that have gone silent since; the loop below may add
    // new ones.
    pruneRetired();
    for (int i = 0; i < MAX_PLAYERS; ++i) {
        // The move leaves the slot empty, and a monitor's slot stays so until wavOutFor() fills
        // it.
        retire(std::move(playerWavOuts[i]));
        // A monitor watches a thousand servers whose players mostly never talk: their outputs come with
        // the first voice (wavOutFor).
        if (!isMonitor())
            playerWavOuts[i] = makeWavOut(i);
    }
}

std::unique_ptr<CWavOut> SessionState::makeWavOut(int slot) const
{
    auto output = std::make_unique<CWavOut>(m_pool);
    if (m_deviceFactory)
        output->setDeviceFactory(m_deviceFactory);
    output->setListener(m_wavOutListener);
    output->setStartQueue(m_startQueue);
    // Comes last, after the factory, listener and queue are set.
    output->initialise(slot);
    return output;
}

// Gives null for a slot out of range, otherwise makes a missing output on demand. The session
// keeps ownership, so the pointer must not be kept across reset() or releaseMediaObjects().
CWavOut* SessionState::wavOutFor(int slot)
{
    if (slot < 0 || slot >= MAX_PLAYERS)
        return nullptr;
    if (!playerWavOuts[slot])
        playerWavOuts[slot] = makeWavOut(slot);
    return playerWavOuts[slot].get();
}

void SessionState::setWavOutListener(IWavOutListener* listener)
{
    m_wavOutListener = listener;
    for (const std::unique_ptr<CWavOut>& output : playerWavOuts) {
        if (output)
            output->setListener(listener);
    }
    // Retired outputs may still be playing, so they must not keep the old listener. Slots can be
    // empty, but this list holds no null.
    for (const std::unique_ptr<CWavOut>& output : retiredWavOuts)
        output->setListener(listener);
}

void SessionState::setVoiceStartQueue(VoiceStartQueue* queue)
{
    m_startQueue = queue;
    for (const std::unique_ptr<CWavOut>& output : playerWavOuts) {
        if (output)
            output->setStartQueue(queue);
    }
    for (const std::unique_ptr<CWavOut>& output : retiredWavOuts)
        output->setStartQueue(queue);
}

void SessionState::retire(std::unique_ptr<CWavOut> output)
{
    // A silent output goes at once, so a server that logs in again and again does not pile up outputs.
    if (output && !isSilent(*output))
        retiredWavOuts.push_back(std::move(output));
}

void SessionState::pruneRetired()
{
    retiredWavOuts.erase(std::remove_if(retiredWavOuts.begin(), retiredWavOuts.end(),
                                        [](const std::unique_ptr<CWavOut>& o) { return isSilent(*o); }),
                         retiredWavOuts.end());
}

// Destroys all outputs, including those still playing, unlike reset().
void SessionState::releaseMediaObjects()
{
    for (int i = 0; i < MAX_PLAYERS; ++i) {
        playerWavOuts[i].reset();
        playerAvatars[i].reset();
    }
    retiredWavOuts.clear();
}

void SessionState::selectGameTables()
{
    // Reads gameDir, so that has to be filled in first.
    tables = &TeamCatalogue::forGameDir(gameDir);
}

void SessionState::clearPlayer(int slot)
{
    if (slot < 0 || slot >= MAX_PLAYERS)
        return;
    playerAvatars[slot].reset();
    // Only the flag is cleared; the other fields keep their old values, so readers must check
    // inUse.
    players[slot].inUse = false;
}

int SessionState::countPlayers() const
{
    return int(
        std::count_if(std::begin(players), std::end(players), [](const Player& p) { return p.inUse; }));
}

int SessionState::countAdmins() const
{
    return int(
        std::count_if(std::begin(admins), std::end(admins), [](const AdminSlot& a) { return a.inUse; }));
}

QString SessionState::teamName(int team) const
{
    return tables->teamName(team);
}

QString SessionState::className(int classNumber) const
{
    return tables->className(classNumber);
}

QColor SessionState::teamColor(int team) const
{
    return tables->teamColor(team);
}

QString SessionState::teamIconColor(int team) const
{
    return tables->teamIconColor(team);
}

bool SessionState::isSpectatorTeam(int team) const
{
    // The range check must come first, as team indexes the array.
    return team >= 0 && team < TeamCatalogue::kTeamCount &&
           std::strcmp(tables->teams[team].name, "Spectator") == 0;
}

void SessionState::addPingSample(double seconds)
{
    // When full, the oldest sample makes room: the eleventh pushes out the first, and the average
    // then covers samples 2 to 11.
    if (pingSampleCount == kMaxPingSamples) {
        std::memmove(pingSamples, pingSamples + 1, sizeof(double) * (kMaxPingSamples - 1));
        --pingSampleCount;
    }
    pingSamples[pingSampleCount++] = seconds;
    double sum = 0.0;
    for (int i = 0; i < pingSampleCount; ++i)
        sum += pingSamples[i];
    // The count is at least 1 here, so the division is defined.
    averagePing = sum / pingSampleCount;
}

double SessionState::estimatedServerTime() const
{
    // With an anchor of local 100 and server 5000, local time 103 gives 5003.
    return localTime() - syncLocalTime + syncServerTime;
}

double SessionState::localTime() const
{
    return m_clockHeld ? m_heldTime : getcurtime();
}

QString SessionState::shortName(const QString& name)
{
    if (name.size() <= kShortNameLimit)
        return name;
    // One allocation: a player update may shorten 64 names at once.
    constexpr int kKept = 12;
    // Left uninitialised because the copy and the fill below write all 15 characters.
    QString out(kKept + 3, Qt::Uninitialized);
    std::copy(name.constData(), name.constData() + kKept, out.data());
    std::fill(out.data() + kKept, out.data() + kKept + 3, QLatin1Char('.'));
    return out;
}
