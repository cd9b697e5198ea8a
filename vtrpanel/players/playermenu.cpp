/*
 * Builds the player context menu and ties its entries to the player actions and the voice object.
 * The menu is not made for one player: its entries act on whatever PlayerActions has selected when
 * they are triggered, so the selection and the prepare calls belong before exec. A build during
 * exec is put off until the menu closes. The voice entries are added by rebuild or by setVoice,
 * whichever finds both a menu and a voice.
 */
#include "playermenu.h"

#include "consolevoice.h"
#include "flagmark.h"
#include "playeractions.h"
#include "sessionstate.h"
#include "teamcatalogue.h"

#include <QActionGroup>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QSlider>
#include <QWidgetAction>

#include <cstring>

PlayerMenu::PlayerMenu(PlayerActions* actions, QWidget* parent)
    : QObject(parent), m_actions(actions), m_parent(parent)
{
}

PlayerMenu::~PlayerMenu()
{
    delete m_menu;
}

// The object name stays the same in every language, unlike the text, so an entry can be found by
// it.
QAction* PlayerMenu::addAction(QMenu* menu, const char* name, const QString& text)
{
    QAction* action = menu->addAction(text);
    action->setObjectName(QLatin1String(name));
    return action;
}

// Only pointers are kept, so the session and the icon array, with an icon for each of the
// kTeamCount teams, have to outlive later rebuilds. Rebuilding at once while the menu is open
// would delete it under its own exec; several calls in that time end in one rebuild with the last
// arguments.
void PlayerMenu::build(const SessionState& session, const QIcon* teamIcons)
{
    m_session = &session;
    m_teamIcons = teamIcons;
    if (m_running) {
        m_rebuildPending = true;
        return;
    }
    rebuild();
}

void PlayerMenu::exec(const QPoint& globalPos)
{
    if (!m_menu || m_running)
        return;
    // The menu's event loop may destroy this object, so no member is touched after exec until the
    // QPointer has been tested.
    const QPointer<PlayerMenu> alive(this);
    m_running = true;
    m_menu->exec(globalPos);
    if (!alive)
        return;
    m_running = false;
    if (m_rebuildPending) {
        m_rebuildPending = false;
        rebuild();
    }
}

void PlayerMenu::rebuild()
{
    const SessionState& session = *m_session;
    const QIcon* teamIcons = m_teamIcons;
    // Takes the submenus, actions and volume row with it. The voice pointers are nulled because
    // m_muteVoice tells the other methods whether the voice entries exist; title, gag, team and
    // flag pointers are set anew below.
    delete m_menu;
    m_muteVoice = nullptr;
    m_saveClip = nullptr;
    m_volume = nullptr;
    m_volumeText = nullptr;
    m_menu = new QMenu(m_parent);
    m_menu->setObjectName(QStringLiteral("playerMenu"));
    PlayerActions* a = m_actions;

    m_title = addAction(m_menu, "actionPlayerName", tr("PlayerName"));
    // A heading that cannot be chosen; prepare replaces its text with the player's name.
    m_title->setEnabled(false);
    m_menu->addSeparator();

    m_gag = addAction(m_menu, "actionGag", tr("&Gag"));
    m_gag->setCheckable(true);
    // Connected to triggered, not toggled: setChecked does not emit triggered, so prepare can set
    // the mark without sending a gag.
    connect(m_gag, &QAction::triggered, a, &PlayerActions::playerMenu_Gag);
    connect(addAction(m_menu, "actionKick", tr("&Kick")), &QAction::triggered, a,
            &PlayerActions::playerMenu_Kick);

    QMenu* ban = m_menu->addMenu(tr("&Ban"));
    ban->setObjectName(QStringLiteral("menuBan"));
    const struct
    {
        const char* menuName;
        const char* prefix;
        QString text;
        int type;
    } banMenus[2] = {{"menuBanID", "actionBanID_", tr("I&D"), PlayerActions::kBanById},
                     {"menuBanIP", "actionBanIP_", tr("I&P"), PlayerActions::kBanByAddress}};
    // Must keep the order of kBanMinutes, as one index serves both: entry 5 is "2 Hours" here and
    // 120 there.
    const QString durations[10] = {tr("5 Minutes"), tr("10 Minutes"), tr("15 Minutes"), tr("30 Minutes"),
                                   tr("1 Hour"),    tr("2 Hours"),    tr("4 Hours"),    tr("6 Hours"),
                                   tr("12 Hours"),  tr("24 Hours")};
    for (const auto& kind : banMenus) {
        QMenu* sub = ban->addMenu(kind.text);
        sub->setObjectName(QLatin1String(kind.menuName));
        const int type = kind.type;
        for (int i = 0; i < 10; ++i) {
            const int minutes = PlayerActions::kBanMinutes[i];
            // Gives names such as actionBanID_30, taken from the minutes and not from the
            // translated text.
            const QByteArray name = QByteArray(kind.prefix) + QByteArray::number(minutes);
            // Type and minutes are captured by value, because the loop variables are gone by the
            // time the entry is clicked.
            connect(addAction(sub, name.constData(), durations[i]), &QAction::triggered, a,
                    [a, type, minutes]() { a->playerMenu_Ban(type, minutes); });
        }
        sub->addSeparator();
        const QByteArray custom = QByteArray(kind.prefix) + "Custom";
        connect(addAction(sub, custom.constData(), tr("Custom duration")), &QAction::triggered, a,
                [a, type]() { a->playerMenu_Ban(type, PlayerActions::kAskDuration); });
    }

    QMenu* teams = m_menu->addMenu(tr("Set &Team"));
    teams->setObjectName(QStringLiteral("menuSetTeam"));
    // Every team gets an entry here, so that prepare can show and hide them without a rebuild as
    // players change teams.
    for (int t = 0; t < TeamCatalogue::kTeamCount; ++t) {
        const QByteArray name = "actionSetTeam_" + QByteArray::number(t);
        QAction* team = addAction(teams, name.constData(),
                                  QString::number(t) + QStringLiteral(" (") +
                                      session.tables->displayTeamName(t) + QLatin1Char(')'));
        team->setIcon(teamIcons[t]);
        m_teams[t] = team;
        connect(team, &QAction::triggered, a, [a, t]() { a->playerMenu_SetTeam(t); });
    }

    m_menu->addSeparator();
    connect(addAction(m_menu, "actionShowOnMap", tr("&Show on Map")), &QAction::triggered, a,
            &PlayerActions::playerMenu_ShowOnMap);
    QMenu* copy = m_menu->addMenu(tr("C&opy"));
    copy->setObjectName(QStringLiteral("menuCopy"));
    const struct
    {
        const char* name;
        QString text;
        PlayerActions::Copied what;
    } copies[] = {{"actionCopyName", tr("&Name"), PlayerActions::Copied::Name},
                  {"actionCopySteamId3", tr("&SteamID [U:1:…]"), PlayerActions::Copied::SteamId3},
                  {"actionCopySteamId", tr("SteamID STEAM_&0:…"), PlayerActions::Copied::SteamId},
                  {"actionCopyAddress", tr("&Address"), PlayerActions::Copied::Address}};
    for (const auto& entry : copies) {
        const PlayerActions::Copied what = entry.what;
        connect(addAction(copy, entry.name, entry.text), &QAction::triggered, a,
                [a, what] { a->playerMenu_Copy(what); });
    }
    addMemoryEntries();
    m_menu->addSeparator();

    connect(addAction(m_menu, "actionSteamCommunityProfile", tr("Steam Community &Profile")),
            &QAction::triggered, a, &PlayerActions::playerMenu_GoTo_SteamCommunityProfile);
    // Read while building, so this entry follows a change of game only after another build.
    if (std::strcmp(session.gameDir, "tf") == 0)
        connect(addAction(m_menu, "actionTF2Backpack", tr("TF2 B&ackpack")), &QAction::triggered, a,
                &PlayerActions::playerMenu_GoTo_TF2Backpack);
    connect(addAction(m_menu, "actionStatsPage", tr("Stats Pag&e")), &QAction::triggered, a,
            &PlayerActions::playerMenu_GoTo_StatsPage);

    if (m_voice)
        addVoiceEntries();
}

void PlayerMenu::addMemoryEntries()
{
    PlayerActions* a = m_actions;
    QAction* history = addAction(m_menu, "actionHistory", tr("&History…"));
    connect(history, &QAction::triggered, a, &PlayerActions::playerMenu_History);
    QAction* note = addAction(m_menu, "actionAddNote", tr("Add &Note…"));
    connect(note, &QAction::triggered, a, &PlayerActions::playerMenu_AddNote);
    QMenu* flags = m_menu->addMenu(tr("&Flag"));
    flags->setObjectName(QStringLiteral("menuFlag"));
    // The group is exclusive by default: checking one flag unchecks the one before.
    auto* group = new QActionGroup(flags);
    for (PlayerFlag flag : flagmark::kChoices) {
        const QByteArray name = "actionFlag_" + flagWord(flag).toLatin1();
        QAction* entry = addAction(flags, name.constData(), flagmark::name(flag));
        entry->setIcon(flagmark::icon(flag));
        entry->setCheckable(true);
        group->addAction(entry);
        m_flags[int(flag)] = entry;
        connect(entry, &QAction::triggered, a, [a, flag]() { a->playerMenu_Flag(flag); });
    }
    // A submenu is greyed out through its menuAction, which lets prepareMemory treat all three
    // alike.
    m_memoryEntries = {history, note, flags->menuAction()};
}

void PlayerMenu::prepareMemory(bool storeThere, PlayerFlag flag)
{
    for (QAction* entry : qAsConst(m_memoryEntries))
        entry->setEnabled(storeThere);
    const int f = int(flag);
    // A value outside 0 to 3 has no entry to check and leaves the mark where it was.
    if (f >= 0 && f < 4 && m_flags[f])
        m_flags[f]->setChecked(true);
}

// Before the first build the voice is only remembered, and rebuild adds the entries. The test of
// m_muteVoice keeps a second call from adding them twice.
void PlayerMenu::setVoice(ConsoleVoice* voice)
{
    m_voice = voice;
    if (m_menu && m_voice && !m_muteVoice)
        addVoiceEntries();
}

void PlayerMenu::addVoiceEntries()
{
    // Volume and mute belong to the player (their SteamID), not to the slot they happen to be in.
    PlayerActions* a = m_actions;
    ConsoleVoice* voice = m_voice;
    m_menu->addSeparator();
    m_muteVoice = addAction(m_menu, "actionMuteVoice", tr("&Mute Voice"));
    m_muteVoice->setCheckable(true);
    // With voice as the context object the connection ends when it is destroyed, so the captured
    // pointer is not used afterwards.
    connect(m_muteVoice, &QAction::triggered, voice, [a, voice](bool on) {
        if (a->selectionValid())
            voice->setPlayerMuted(a->selectedSteamId(), on);
    });

    auto* row = new QWidget(m_menu);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(24, 2, 8, 2);
    auto* label = new QLabel(tr("&Volume"), row);
    m_volume = new QSlider(Qt::Horizontal, row);
    m_volume->setObjectName(QStringLiteral("sldPlayerVolume"));
    m_volume->setRange(0, ConsoleVoice::kMaxPlayerVolume);
    m_volume->setPageStep(25);
    m_volume->setMinimumWidth(120);
    m_volume->setAccessibleName(tr("Voice volume of this player"));
    label->setBuddy(m_volume);
    auto* value = new QLabel(row);
    m_volumeText = value;
    // Reserves room for three digits, so the slider does not change width between 5 % and 100 %.
    value->setMinimumWidth(value->fontMetrics().horizontalAdvance(QStringLiteral("200 %")));
    layout->addWidget(label);
    layout->addWidget(m_volume, 1);
    layout->addWidget(value);
    // Every step of the slider is applied at once, while the menu is still open.
    connect(m_volume, &QSlider::valueChanged, voice, [a, voice, value](int v) {
        value->setText(tr("%1 %").arg(v));
        if (a->selectionValid())
            voice->setPlayerVolume(a->selectedSteamId(), v);
    });
    // The widget action places the row in the menu and takes ownership of it.
    auto* volume = new QWidgetAction(m_menu);
    volume->setObjectName(QStringLiteral("actionVoiceVolume"));
    volume->setDefaultWidget(row);
    m_menu->addAction(volume);

    m_saveClip = addAction(m_menu, "actionSaveVoiceClip", tr("Save Voice &Clip…"));
    connect(m_saveClip, &QAction::triggered, voice,
            [this, a, voice] {
                if (a->selectionValid())
                    voice->saveClip(a->selectedSlot(), m_parent);
            });
    // The connection belongs to this menu and goes with it, so a rebuild leaves no second one
    // behind.
    connect(m_menu, &QMenu::aboutToShow, this, &PlayerMenu::prepareVoiceEntries);
}

// Runs each time the menu is about to open, and reads mute, clip and volume for the player
// selected at that moment. Without a valid selection the entries stay as they were.
void PlayerMenu::prepareVoiceEntries()
{
    if (!m_voice || !m_muteVoice || !m_actions->selectionValid())
        return;
    const uint64_t id = m_actions->selectedSteamId();
    m_muteVoice->setChecked(m_voice->isPlayerMuted(id));
    // Nothing to save for a player who has not talked lately.
    m_saveClip->setEnabled(m_voice->hasClip(m_actions->selectedSlot()));
    // Shown without applying it again.
    const QSignalBlocker block(m_volume);
    m_volume->setValue(m_voice->playerVolume(id));
    // The blocker also silences the handler that writes the percentage, so the text is set here.
    // It is read back from the slider, which limits the value to its range: a volume above the
    // maximum shows as the maximum.
    m_volumeText->setText(tr("%1 %").arg(m_volume->value()));
}

// Call it before each exec, since name, gag mark and team entries are those of the moment.
void PlayerMenu::prepare(const QString& playerName, bool gagged)
{
    if (!m_menu)
        return;
    QString title = playerName;
    // A single & in a menu text marks the shortcut letter, so "A&B" becomes "A&&B" in order to
    // show as A&B.
    m_title->setText(title.replace(QLatin1Char('&'), QStringLiteral("&&")));
    m_gag->setChecked(gagged);
    if (!m_session)
        return;
    const SessionState& session = *m_session;
    // Teams below namedTeams stay visible; the others show only while a player in use is on them.
    // With namedTeams at 3 and one player on team 4, entry 3 is hidden and entry 4 is shown.
    for (int t = session.tables->namedTeams; t < TeamCatalogue::kTeamCount; ++t) {
        bool used = false;
        for (int slot = 0; slot < SessionState::MAX_PLAYERS && !used; ++slot)
            used = session.players[slot].inUse && session.players[slot].team == t;
        m_teams[t]->setVisible(used);
    }
}
