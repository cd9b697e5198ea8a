/*
 * Turns the user's mute, solo and volume choices into gains on the shared voice mixer and keeps
 * them in the settings store. Choices are held as sets of host:port keys and SteamIDs instead of
 * pointers, so they apply again when a server or player comes back. A mute or solo change updates
 * its set, adjusts the servers in the borrowed list, saves, and then signals the tables. Server
 * volume and player volume are separate settings on a source, so changing one leaves the other as
 * it was.
 */
#include "monitorvoice.h"

#include "mixeroutput.h"
#include "monitorstore.h"
#include "server.h"
#include "voiceclipsaver.h"
#include "voicemixer.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QSettings>
#include <QSlider>

#include <algorithm>

namespace {

const char kMasterKey[] = "voice/masterVolume";
const char kMutedServersKey[] = "voice/mutedServers";
const char kSoloServersKey[] = "voice/soloServers";
const char kMutedPlayersKey[] = "voice/mutedPlayers";

QSet<QString> stringSet(const QVariant& value)
{
    const QStringList list = value.toStringList();
    return QSet<QString>(list.begin(), list.end());
}

// QSet has no defined order; sorting makes equal sets produce the same stored list.
QStringList sorted(const QSet<QString>& set)
{
    QStringList list(set.begin(), set.end());
    list.sort();
    return list;
}

} // namespace

// Only loads the choices and sets the master gain. The servers' own gains are set when each is
// passed to addServer().
MonitorVoice::MonitorVoice(const QList<Server*>& servers, QObject* parent)
    : QObject(parent), m_servers(servers)
{
    const QSettings s = monitorStore();
    m_mutedServers = stringSet(s.value(QLatin1String(kMutedServersKey)));
    m_soloServers = stringSet(s.value(QLatin1String(kSoloServersKey)));
    for (const QString& id : s.value(QLatin1String(kMutedPlayersKey)).toStringList())
        m_mutedPlayers.insert(id.toLatin1());
    bool ok = false;
    const int master = s.value(QLatin1String(kMasterKey), 100).toInt(&ok);
    // A stored 250 becomes 100 and -5 becomes 0; text that is not a number falls back to 100.
    m_masterVolume = ok ? std::clamp(master, 0, 100) : 100;
    VoiceMixer::shared().setMasterGain(gainFromPercent(m_masterVolume));

    // Without an output there is nothing to report on. The empty message on opening clears an
    // earlier failure from the status line.
    if (MixerOutput* output = VoiceMixer::shared().output()) {
        connect(output, &MixerOutput::streamFailed, this, [this](const QString& error) {
            emit statusMessage(tr("Sound output failed: %1. Trying again with the next voice.").arg(error));
        });
        connect(output, &MixerOutput::streamOpened, this, [this] { emit statusMessage(QString()); });
    }
}

// Host "alpha" with port 4000 gives "alpha:4000". Two list entries with the same host and port
// therefore share their mute and solo state.
QString MonitorVoice::keyOf(const Server* server)
{
    return server->host() + QLatin1Char(':') + QString::number(server->port());
}

void MonitorVoice::addServer(Server* server)
{
    // A player's slot is known only from the server's state, so the player gains are worked out
    // again after each player update.
    connect(server, &Server::playerDataUpdated, this, [this, server] { applyPlayerGains(server); });
    server->voiceSource().setVolume(isServerHeard(server) ? 100 : 0);
    applyPlayerGains(server);
}

bool MonitorVoice::isServerMuted(const Server* server) const
{
    return m_mutedServers.contains(keyOf(server));
}

bool MonitorVoice::isServerSolo(const Server* server) const
{
    return m_soloServers.contains(keyOf(server));
}

bool MonitorVoice::isServerHeard(const Server* server) const
{
    // Mute wins over solo. With A and B soloed, B also muted and C neither, only A is heard.
    return !isServerMuted(server) && (m_soloServers.isEmpty() || isServerSolo(server));
}

QStringList MonitorVoice::voiceTexts()
{
    return {mutedText(), tr("Solo"), tr("Not heard (solo)")};
}

// Tests in the same precedence as isServerHeard(), so the text agrees with what is audible.
QString MonitorVoice::serverVoiceText(const Server* server) const
{
    if (isServerMuted(server))
        return mutedText();
    if (isServerSolo(server))
        return tr("Solo");
    if (!m_soloServers.isEmpty())
        return tr("Not heard (solo)");
    return QString();
}

void MonitorVoice::setServerMuted(const Server* server, bool muted)
{
    if (muted)
        m_mutedServers.insert(keyOf(server));
    else
        m_mutedServers.remove(keyOf(server));
    applyServerGains();
}

void MonitorVoice::setServerSolo(const Server* server, bool solo)
{
    if (solo)
        m_soloServers.insert(keyOf(server));
    else
        m_soloServers.remove(keyOf(server));
    applyServerGains();
}

// Soloing one server changes whether the others are heard, so the whole list is recomputed, not
// just the server that was switched.
void MonitorVoice::applyServerGains()
{
    for (Server* server : m_servers) {
        const int volume = isServerHeard(server) ? 100 : 0;
        if (server->voiceSource().volume() != volume)
            server->voiceSource().setVolume(volume);
    }
    save();
    emit changed();
}

void MonitorVoice::setPlayerMuted(const QByteArray& steamId, bool muted)
{
    // An empty ID would match every occupied slot whose ID text is still empty.
    if (steamId.isEmpty())
        return;
    if (muted)
        m_mutedPlayers.insert(steamId);
    else
        m_mutedPlayers.remove(steamId);
    for (Server* server : m_servers)
        applyPlayerGains(server);
    save();
    emit changed();
}

void MonitorVoice::applyPlayerGains(Server* server)
{
    // Slots change hands as players come and go, so the SteamID in each slot decides its gain. Most of the
    // time nobody is muted and nothing here touches the mixer.
    MixerSource& source = server->voiceSource();
    for (int slot = 0; slot < SessionState::MAX_PLAYERS; ++slot) {
        const Player& p = server->state.players[slot];
        // The set is looked up with a view of the slot's text, not a copy, which is fine because
        // the view ends with the expression. Free slots count as not muted.
        const bool muted =
            p.inUse && !m_mutedPlayers.isEmpty() &&
            m_mutedPlayers.contains(QByteArray::fromRawData(p.steamId3Text, int(qstrlen(p.steamId3Text))));
        // A slot left by a muted player goes back to 100, so the next player in it does not
        // inherit the mute.
        const int volume = muted ? 0 : 100;
        if (source.playerVolume(slot) != volume)
            source.setPlayerVolume(slot, volume);
    }
}

void MonitorVoice::setMasterVolume(int percent)
{
    percent = std::clamp(percent, 0, 100);
    // An unchanged value, after clamping, neither touches the mixer nor writes the settings.
    if (percent == m_masterVolume)
        return;
    m_masterVolume = percent;
    VoiceMixer::shared().setMasterGain(gainFromPercent(percent));
    save();
}

// Writes all four values each time, so any setter can call it whatever it changed.
void MonitorVoice::save() const
{
    QSettings s = monitorStore();
    s.setValue(QLatin1String(kMasterKey), m_masterVolume);
    s.setValue(QLatin1String(kMutedServersKey), sorted(m_mutedServers));
    s.setValue(QLatin1String(kSoloServersKey), sorted(m_soloServers));
    QStringList players;
    for (const QByteArray& id : m_mutedPlayers)
        players << QString::fromLatin1(id);
    players.sort();
    s.setValue(QLatin1String(kMutedPlayersKey), players);
}

// The actions hold the `current` callback, not a server, and ask it again when triggered. A server
// that has gone by then yields null and nothing happens.
void MonitorVoice::addServerActions(QMenu* menu, std::function<Server*()> current)
{
    menu->addSeparator();
    QAction* mute = menu->addAction(tr("&Mute Server"));
    mute->setObjectName(QStringLiteral("actionMuteServer"));
    mute->setCheckable(true);
    connect(mute, &QAction::triggered, this, [this, current](bool on) {
        if (const Server* server = current())
            setServerMuted(server, on);
    });
    QAction* solo = menu->addAction(tr("&Solo Server"));
    solo->setObjectName(QStringLiteral("actionSoloServer"));
    solo->setCheckable(true);
    connect(solo, &QAction::triggered, this, [this, current](bool on) {
        if (const Server* server = current())
            setServerSolo(server, on);
    });
    // Brings both check marks up to date before the menu shows. setChecked() does not emit
    // triggered(), so this cannot loop back into the setters.
    connect(menu, &QMenu::aboutToShow, this, [this, current, mute, solo] {
        const Server* server = current();
        mute->setEnabled(server);
        solo->setEnabled(server);
        mute->setChecked(server && isServerMuted(server));
        solo->setChecked(server && isServerSolo(server));
    });
}

void MonitorVoice::saveClip(const Server* server, int slot, const QByteArray& steamId,
                            const QString& playerName, QWidget* parent)
{
    if (!server) {
        emit statusMessage(
            tr("The server of %1 is no longer watched; their voice clip went with it.").arg(playerName));
        return;
    }
    // The range test must come before the slot is read. The ID comparison catches a slot that has
    // passed to another player since the caller noted it, whose voice would otherwise be saved
    // under the wrong name.
    if (slot < 0 || slot >= SessionState::MAX_PLAYERS ||
        QByteArray(server->state.players[slot].steamId3Text) != steamId) {
        emit statusMessage(tr("%1 has left the server; their voice clip is gone.").arg(playerName));
        return;
    }
    // Until the server has told its name, its host:port key stands in.
    const QString name = server->state.hostname.isEmpty() ? keyOf(server) : server->state.hostname;
    // Taken before the dialog opens: the server may go while it is open.
    const voiceclip::Clip clip = voiceclipsaver::takeClip(server->state, slot, name);
    QSettings settings = monitorStore();
    const voiceclipsaver::Result result = voiceclipsaver::saveWithDialog(parent, settings, clip);
    if (!result.text.isEmpty())
        emit statusMessage(result.text);
}

QWidget* MonitorVoice::createVolumeControl(QWidget* parent)
{
    auto* box = new QWidget(parent);
    box->setObjectName(QStringLiteral("voiceVolume"));
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(tr("V&olume:"), box);
    auto* slider = new QSlider(Qt::Horizontal, box);
    slider->setObjectName(QStringLiteral("sldVolume"));
    slider->setRange(0, 100);
    slider->setPageStep(10);
    slider->setValue(m_masterVolume);
    slider->setAccessibleName(tr("Voice volume"));
    label->setBuddy(slider);
    auto* value = new QLabel(box);
    // Room for the widest text keeps the slider from changing size as the number goes from "9 %"
    // to "100 %".
    value->setMinimumWidth(value->fontMetrics().horizontalAdvance(QStringLiteral("100 %")));
    const auto show = [value](int v) { value->setText(tr("%1 %").arg(v)); };
    show(m_masterVolume);
    // Connected after the initial setValue(), so creating the control does not count as a volume
    // change.
    connect(slider, &QSlider::valueChanged, this, [this, show](int v) {
        setMasterVolume(v);
        show(v);
    });
    layout->addWidget(label);
    layout->addWidget(slider, 1);
    layout->addWidget(value);
    return box;
}
