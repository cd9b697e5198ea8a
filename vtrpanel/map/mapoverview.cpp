/*
 * Shows a session's players as markers on the map picture, with selection, following, zoom,
 * dragging and rewinding. While the window is visible a timer runs update(), which brings the
 * markers in line with the session m_session points to and repaints only the changed area. That
 * session is the live one or one handed over by the timeline. Ticks slow down when nothing
 * changes, so code that alters what is drawn calls setTicking(true); where a marker's image keeps
 * its address but changes in size or content, forgetPictures() is needed as well. loadState() must
 * have run in an MDI frame before saveState() writes anything.
 */
#include "mapoverview.h"

#include "mapfiles.h"
#include "mapimage.h"
#include "rewindtimeline.h"
#include "sessionstate.h"
#include "subwindowgeometry.h"
#include "teamcatalogue.h"
#include "ui_mapoverview.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFile>
#include <QKeyEvent>
#include <QLocale>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSettings>
#include <QShortcut>

#include "consolesettings.h"

namespace {

const char* const kGeometryName = "map";
constexpr int kMarkerWorldSize = 98; // a scaled marker covers this many world units
constexpr int kHealthInnerWidth = MarkerPainter::kBarWidth - 2;

// QSettings can be neither copied nor moved. Returning the temporary directly builds it in the
// caller's variable; a named local returned from here would not compile.
QSettings consoleStore()
{
    return QSettings{QLatin1String(ConsoleSettings::kOrganization),
                     QLatin1String(ConsoleSettings::kApplication)};
}

} // namespace

// Keeps the address of the session, which therefore has to outlive the window. The timer is only
// prepared here; showEvent() starts it.
MapOverview::MapOverview(SessionState& session, QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::MapOverview>()), m_live(session), m_session(&session)
{
    ui->setupUi(this);
    ui->grpSelectedPlayer->hide();

    m_image = new MapImage(ui->mapScrollAreaWidgetContents);
    // The picture paints from m_markers through this pointer, so a tick only changes the markers
    // and asks for a repaint.
    m_image->setMarkers(&m_markers);
    m_markers.setFont(m_image->font());
    // The map whose picture and description are loaded. The rewind code compares against it, so a
    // map is loaded again only when the name differs.
    m_shownMap = QString::fromLatin1(m_session->mapName);
    m_image->mapChanged(m_shownMap);
    m_image->show();

    m_skullImage.load(QStringLiteral(":/images/images/skull.gif"));
    m_targetImage.load(QStringLiteral(":/images/images/dot_target.gif"));

    connect(ui->cmdDeselectPlayer, &QPushButton::clicked, this, &MapOverview::deselectClicked);
    connect(ui->chkScalePlayerIcons, &QCheckBox::stateChanged, this, &MapOverview::scalePlayerIconsClicked);
    connect(ui->spnMinIconSize, qOverload<int>(&QSpinBox::valueChanged), this,
            &MapOverview::minIconSizeChanged);
    connect(m_image, &MapImage::mouseMoved, this, &MapOverview::mapMouseDragged);
    connect(m_image, &MapImage::mousePressed, this, &MapOverview::mapMousePressed);
    connect(m_image, &MapImage::mouseReleased, this, &MapOverview::mapMouseReleased);
    connect(m_image, &MapImage::zoomPercentChanged, this, &MapOverview::mapZoomPercentChanged);
    connect(m_image, &MapImage::markerMouseMoved, this, &MapOverview::playerIconMouseMoved);
    connect(m_image, &MapImage::markerPressed, this, &MapOverview::playerIconPressed);
    connect(ui->sldZoom, &QSlider::valueChanged, m_image, &MapImage::setZoomPercent);
    // Every option that changes what is drawn wakes a slowed tick.
    for (QCheckBox* box : {ui->chkShowNames, ui->chkShowHealth, ui->chkShowClasses, ui->chkHideDead,
                           ui->chkNoNameBackground, ui->chkInterpolate, ui->chkFollowPlayer})
        connect(box, &QCheckBox::toggled, this, [this] { setTicking(true); });

    ui->mapScrollArea->setAccessibleName(tr("Map"));
    ui->sldZoom->setAccessibleName(tr("Zoom"));
    ui->spnMinIconSize->setAccessibleName(tr("Min. icon size:"));

    loadTeamIcons();
    loadMapInfo(QString::fromLatin1(m_session->mapName));
    m_selectedPlayer = -1;

    m_timer.setInterval(kTickMs);
    connect(&m_timer, &QTimer::timeout, this, &MapOverview::update);
}

// Saves in the body, while the form's widgets and the picture can still be read.
MapOverview::~MapOverview()
{
    saveState();
}

// --- files -----------------------------------------------------------------------------------------------

void MapOverview::loadMapInfo(const QString& map)
{
    setWindowTitle(tr("Map") + QStringLiteral(": ") + map);
    if (!map.isEmpty() && !MapFiles::isUsableName(map)) {
        // Queued: the window made for a map the server already named is not connected yet.
        const QString line = MapFiles::rejectedNameText(map);
        QMetaObject::invokeMethod(
            this, [this, line] { emit statusText(line); }, Qt::QueuedConnection);
    }
    // No usable description file gives an empty path and with it the default mapping, so positions
    // still fall on the built-in grid.
    m_description = MapDescription::load(MapFiles::locate(MapFiles::Kind::OverviewDescription, map));
    // Scaled markers take their size from the description's scale, so pictures made for the
    // previous map may have the wrong size.
    m_markers.forgetPictures();
    setTicking(true);
}

void MapOverview::mapChanged(const QString& oldMap, const QString& newMap)
{
    Q_UNUSED(oldMap);
    // While rewound the past's map stays; going live again loads the live one.
    if (m_session != &m_live)
        return;
    m_shownMap = newMap;
    m_image->mapChanged(newMap);
    loadMapInfo(newMap);
}

// Adds the timeline once: a null recording or a second call changes nothing. Until then the window
// shows the live session only.
void MapOverview::setRecording(const SessionRecording* recording)
{
    if (m_timeline || !recording)
        return;
    m_timeline = new RewindTimeline(*recording, this);
    ui->gridLayout->addWidget(m_timeline, 1, 0);
    connect(m_timeline, &RewindTimeline::shownSessionChanged, this, &MapOverview::showSession);
    // The map can change between two moments of the same shown session. showSession() returns
    // early for an unchanged session, so the map is compared here as well.
    connect(m_timeline, &RewindTimeline::momentChanged, this, [this] {
        const QString map = QString::fromLatin1(m_session->mapName);
        if (map != m_shownMap) {
            m_shownMap = map;
            m_image->mapChanged(map);
            loadMapInfo(map);
        }
        setTicking(true);
        // Runs a tick at once, so a moved timeline shows its moment without waiting for the timer,
        // which may be at its slow interval.
        update();
    });
    const auto shortcut = [this](const QKeySequence& keys, auto slot) {
        auto* s = new QShortcut(keys, this);
        // The keys act only while the focus is in this window or a child of it, so other windows
        // of the console keep End, Escape and Space for themselves.
        s->setContext(Qt::WidgetWithChildrenShortcut);
        connect(s, &QShortcut::activated, m_timeline, slot);
    };
    shortcut(QKeySequence(Qt::Key_End), &RewindTimeline::goLive);
    shortcut(QKeySequence(Qt::Key_Escape), &RewindTimeline::goLive);
    shortcut(QKeySequence(Qt::Key_Space), &RewindTimeline::togglePlay);
    // Space on a focused check box, button or choice is that control's own key, not the timeline's.
    for (QWidget* control : findChildren<QWidget*>())
        if (qobject_cast<QAbstractButton*>(control) || qobject_cast<QComboBox*>(control))
            control->installEventFilter(this);
    keepRoomForTimeline();
}

// Qt offers a key to the focused widget as ShortcutOverride before it looks for shortcuts.
// Accepting the event turns the key into an ordinary key press, so Space toggles the focused
// control and does not start or stop the replay.
bool MapOverview::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Space && key->modifiers() == Qt::NoModifier) {
            key->accept(); // the control gets the key press instead of the shortcut
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Sets the smallest size at which the timeline and the scroll area both fit. It does nothing
// before setRecording() made the timeline, and is worked out again on each show.
void MapOverview::keepRoomForTimeline()
{
    if (!m_timeline)
        return;
    const QSize strip = m_timeline->narrowestSize();
    m_timeline->setMinimumWidth(strip.width());
    const QMargins margins = layout()->contentsMargins();
    setMinimumHeight(margins.top() + margins.bottom() + ui->mapScrollArea->minimumSizeHint().height() +
                     strip.height());
}

// Switches the window to another session; null means back to the live one. Map and team tables are
// reloaded only where they differ from what is shown.
void MapOverview::showSession(SessionState* shown)
{
    SessionState* next = shown ? shown : &m_live;
    if (next == m_session)
        return;
    // Compared before m_session is replaced; afterwards both sides would be the same session.
    const bool tablesChanged = next->tables != m_session->tables;
    m_session = next;
    if (tablesChanged)
        loadTeamIcons();
    const QString map = QString::fromLatin1(m_session->mapName);
    if (map != m_shownMap) {
        m_shownMap = map;
        m_image->mapChanged(map);
        loadMapInfo(map);
    }
    // Needed for the case of an unchanged map, where loadMapInfo() did not run and old pictures
    // would stay.
    m_markers.forgetPictures();
    setTicking(true);
}

void MapOverview::loadTeamIcons()
{
    const TeamCatalogue& tables = *m_session->tables;
    for (int t = 0; t < TeamCatalogue::kTeamCount; ++t) {
        // Spectators are recognised by the team's name in the tables, not by its number, and get
        // the camera picture.
        if (tables.teamName(t) == QLatin1String("Spectator"))
            m_teamImages[t].load(QStringLiteral(":/images/images/camera.gif"));
        else
            m_teamImages[t].load(QStringLiteral(":/teams/images/guy2_") + tables.teamIconColor(t) +
                                 QStringLiteral(".gif"));
        for (int c = 0; c < TeamCatalogue::kClassCount; ++c) {
            // Example: a class named "Scout" in team 3 gives
            // ":/class_icons/images/class_icons/scout_3.png".
            const QString path = QStringLiteral(":/class_icons/images/class_icons/") +
                                 tables.className(c).toLower() + QLatin1Char('_') + QString::number(t) +
                                 QStringLiteral(".png");
            // The null image tells markerImage() that this class has no picture, and removes one
            // left from the previous tables.
            if (QFile::exists(path))
                m_classImages[t][c].load(path);
            else
                m_classImages[t][c] = QImage();
        }
    }
    // The images are reloaded in place, so their addresses stay the same and update(), which
    // compares addresses, would keep the old pictures.
    m_markers.forgetPictures();
    // No clamped team number is -1, so the next refresh of the panel sets the team icon again.
    m_panelTeam = -1;
    setTicking(true);
}

// --- the tick --------------------------------------------------------------------------------------------

const QImage* MapOverview::markerImage(int slot, bool selected) const
{
    const Player& p = m_session->players[slot];
    // The session's numbers become array indexes here, so they are held in range: team -1 uses row
    // 0 and team 9 uses row 5.
    const int t = qBound(0, p.team, 5);
    const int c = qBound(0, p.playerClass, 10);
    const QImage& classImage = m_classImages[t][c];
    switch (MarkerRules::choose(p, selected, ui->chkShowClasses->isChecked(), !classImage.isNull())) {
    case MarkerRules::Picture::Target:
        return &m_targetImage;
    case MarkerRules::Picture::Skull:
        return &m_skullImage;
    case MarkerRules::Picture::Class:
        return &classImage;
    case MarkerRules::Picture::Team:
        break;
    }
    return &m_teamImages[t];
}

// The side of a marker in pixels. With scaling on, a scale of 4.75 at 100 % gives 98 / 4.75 =
// 20.6, cut to 20, and at 200 % 41. At the default scale of 32 it would be 3, so a minimum of 16
// wins.
int MapOverview::markerSide() const
{
    const int minimum = ui->spnMinIconSize->value();
    if (!ui->chkScalePlayerIcons->isChecked())
        return minimum;
    const double side = kMarkerWorldSize / m_description.unitsPerPixel(m_image->zoomPercent());
    return int(qMax(side, double(minimum)));
}

// One tick. The name hides QWidget::update(), so calling it on this class moves the markers; the
// repaint is requested from m_image.
void MapOverview::update()
{
    // Drawing stays kRenderDelay behind the estimated server time, which gives interpolation a
    // chance to have frames on both sides of the wanted moment.
    const double renderTime = m_session->estimatedServerTime() - kRenderDelay;
    const bool interpolate = ui->chkInterpolate->isChecked();
    const bool hideDead = ui->chkHideDead->isChecked();
    const bool showNames = ui->chkShowNames->isChecked();
    const bool showHealth = ui->chkShowHealth->isChecked();
    const bool nameBackground = !ui->chkNoNameBackground->isChecked();
    const int zoom = m_image->zoomPercent();
    // Below zero means not worked out yet. The side is the same for every marker of a tick and is
    // needed only when a picture changes.
    int side = -1;

    for (int s = 0; s < SessionState::MAX_PLAYERS; ++s) {
        const Player& p = m_session->players[s];
        if (!p.inUse) {
            m_markers.remove(s);
            continue;
        }
        const playerframe_s frame = interpolate ? p.GetFrameForTime(renderTime) : p.GetLastFrame();
        m_markers.ensure(s);
        const QImage* image = markerImage(s, s == m_selectedPlayer);
        // Compares addresses, not pixels. A new size or new content at the same address goes
        // unnoticed here, which is why such changes call forgetPictures().
        if (m_markers.picture(s) != image) {
            if (side < 0)
                side = markerSide();
            m_markers.setPicture(s, image, side);
        }
        if (hideDead && MarkerRules::isDead(p)) {
            m_markers.hideAll(s);
            continue;
        }
        // With the default mapping at 100 %, world position 0, 0 falls on pixel 16384 / 32 = 512
        // on both axes; at 50 % a pixel covers 64 units and it is 256.
        m_markers.showMarker(s, m_description.toPixel(frame.x, frame.y, zoom));
        if (showNames)
            m_markers.showName(s, m_session->playerShortNames[s], m_session->teamColor(p.team),
                               nameBackground);
        else
            m_markers.hideName(s);
        const MarkerRules::HealthFill fill =
            MarkerRules::healthFill(p.health, p.maxHealth, kHealthInnerWidth);
        if (showHealth && p.alive && !p.isSpectator && fill.drawn)
            m_markers.showBar(s, fill);
        else
            m_markers.hideBar(s);
    }

    // Comes before the tick rate is chosen, because it drops the selection of a player who has
    // left, and that counts as a change.
    refreshSelectedPanel(renderTime);

    const QRect dirty = m_markers.takeDirty();
    if (!dirty.isEmpty())
        m_image->update(dirty);
    // A tick that changed nothing counts towards the slow interval. A new selection counts as a
    // change even if no marker moved.
    setTicking(!dirty.isEmpty() || m_selectionChanged);
    m_selectionChanged = false;
}

void MapOverview::refreshSelectedPanel(double renderTime)
{
    if (m_selectedPlayer < 0)
        return;
    const Player& p = m_session->players[m_selectedPlayer];
    // The slot was emptied while selected; without this the panel would go on showing a player who
    // is gone.
    if (!p.inUse) {
        deselectClicked();
        return;
    }
    const playerframe_s frame =
        ui->chkInterpolate->isChecked() ? p.GetFrameForTime(renderTime) : p.GetLastFrame();
    ui->lblPlayerName->setText(m_session->playerNames[m_selectedPlayer]);
    QLocale locale;
    // Without group separators a position of -1234.5678 reads "-1234.57" in an English locale, and
    // no extra comma can be mistaken for the one between x and y.
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    //: A map position; where the decimal mark is a comma, another separator reads better.
    ui->lblPlayerLocation->setText(
        tr("%1, %2").arg(locale.toString(frame.x, 'g', 6), locale.toString(frame.y, 'g', 6)));
    // Clamped for the icon's index only; the text below shows the team number as the session has
    // it.
    const int t = qBound(0, p.team, 5);
    // The image is converted to a pixmap only when the team changes, not on every tick.
    if (t != m_panelTeam) {
        ui->lblPlayerTeamIcon->setPixmap(QPixmap::fromImage(m_teamImages[t]));
        m_panelTeam = t;
    }
    ui->lblPlayerTeam->setText(m_session->tables->displayTeamName(p.team) + QStringLiteral(" (") +
                               QString::number(p.team) + QLatin1Char(')'));
    ui->lblPlayerAlive->setText(p.alive ? tr("Yes") + QLatin1Char(' ') + QString::number(p.health) +
                                              QLatin1Char('/') + QString::number(p.maxHealth)
                                        : tr("No"));
    if (ui->chkFollowPlayer->isChecked()) {
        const QPoint px = m_description.toPixel(frame.x, frame.y, m_image->zoomPercent());
        // Puts the player in the middle: at pixel 700 in an area 400 wide the bar goes to 500.
        // Near an edge the scroll bar holds the value within its own range.
        ui->mapScrollArea->horizontalScrollBar()->setValue(px.x() - ui->mapScrollArea->width() / 2);
        ui->mapScrollArea->verticalScrollBar()->setValue(px.y() - ui->mapScrollArea->height() / 2);
    }
}

// Chooses the timer's interval. True returns to the fast one at once; false has to come kIdleTicks
// times in a row before the slow one is used. The count stops there, so it cannot overflow.
void MapOverview::setTicking(bool moving)
{
    if (moving)
        m_idleTicks = 0;
    else if (m_idleTicks < kIdleTicks)
        ++m_idleTicks;
    const int interval = m_idleTicks >= kIdleTicks ? kIdleTickMs : kTickMs;
    // Setting the interval of a running timer starts its wait anew, so frequent calls with an
    // unchanged interval would keep pushing the tick back. A stopped timer is not started by this.
    if (m_timer.interval() != interval)
        m_timer.setInterval(interval);
}

void MapOverview::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The options column is as wide as its longest text at this machine's font, never narrower than the
    // form's 169 pixels, so no option is cut off.
    ui->scrollArea->setMinimumWidth(
        qMax(ui->scrollArea->minimumWidth(), ui->scrollAreaWidgetContents->sizeHint().width() +
                                                 ui->scrollArea->verticalScrollBar()->sizeHint().width()));
    keepRoomForTimeline();
    // The idle count may be left from before the window was hidden; resetting it lets the markers
    // catch up at the fast rate.
    setTicking(true);
    m_timer.start();
}

void MapOverview::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // No ticks while hidden: the markers keep their last state until showEvent() starts the timer
    // again.
    m_timer.stop();
}

// --- selection, zoom and dragging ------------------------------------------------------------------------

void MapOverview::selectPlayer(int player)
{
    // Anything below -1 means no selection, and a number beyond the last slot is held at the last
    // one, so m_selectedPlayer can index the players whenever it is not negative.
    if (player < -1)
        player = -1;
    if (player >= SessionState::MAX_PLAYERS)
        player = SessionState::MAX_PLAYERS - 1;
    // Has to be tested before the new number is stored. The marker itself gets its new picture on
    // the next tick.
    if (player != m_selectedPlayer)
        m_selectionChanged = true;
    m_selectedPlayer = player;
    ui->grpSelectedPlayer->setVisible(player >= 0);
    setTicking(true);
}

void MapOverview::deselectClicked()
{
    selectPlayer(-1);
}

void MapOverview::scalePlayerIconsClicked(int state)
{
    Q_UNUSED(state);
    // The images stay the same and only their size changes, so update() would not replace them by
    // itself. The same holds for the minimum size and the zoom below.
    m_markers.forgetPictures();
    setTicking(true);
}

void MapOverview::minIconSizeChanged(int i)
{
    Q_UNUSED(i);
    m_markers.forgetPictures();
    setTicking(true);
}

void MapOverview::mapZoomPercentChanged(int zoomPercent)
{
    // The zoom can be changed on the slider or by the picture, and each tells the other. Setting
    // only a differing value ends that round.
    if (ui->sldZoom->value() != zoomPercent)
        ui->sldZoom->setValue(zoomPercent);
    ui->lblZoom->setText(QString::number(zoomPercent) + QLatin1Char('%'));
    m_markers.forgetPictures();
    setTicking(true);
}

void MapOverview::mapMousePressed(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // Presses on a marker do not arrive here, so this is a press on the bare map, which clears the
    // selection and starts a drag.
    deselectClicked();
    m_image->setCursor(Qt::ClosedHandCursor);
    m_dragAnchor = event->globalPos();
}

void MapOverview::mapMouseDragged(QMouseEvent* event)
{
    if (!(event->buttons() & Qt::LeftButton))
        return;
    // Measured in screen coordinates, because the picture moves under the mouse while it is
    // scrolled and positions relative to it would shift with it.
    const QPoint delta = event->globalPos() - m_dragAnchor;
    QScrollBar* h = ui->mapScrollArea->horizontalScrollBar();
    QScrollBar* v = ui->mapScrollArea->verticalScrollBar();
    // Subtracted so the map follows the hand: 10 pixels to the right lower the bar's value by 10.
    h->setValue(h->value() - delta.x());
    v->setValue(v->value() - delta.y());
    // The anchor moves along, so each event scrolls only by the distance since the previous one.
    m_dragAnchor = event->globalPos();
}

void MapOverview::mapMouseReleased(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_image->setCursor(Qt::OpenHandCursor);
}

void MapOverview::playerIconMouseMoved(int index, QMouseEvent* event)
{
    Q_UNUSED(event);
    if (ui->optHover->isChecked())
        selectPlayer(index);
}

void MapOverview::playerIconPressed(int index, QMouseEvent* event)
{
    if (event->button() != Qt::RightButton)
        return;
    // Selecting works in the past as well; only the player menu below is kept to the live session.
    if (ui->optRightClick->isChecked())
        selectPlayer(index);
    // The live players only: a marker of the past may stand for a slot someone else has now.
    if (m_session == &m_live)
        emit playerMenuRequested(index, event->globalPos());
}

// --- state -----------------------------------------------------------------------------------------------

void MapOverview::saveState()
{
    // Only a window that was placed has a frame of its own; while the frame is being destroyed it is no
    // longer known as one, so the flag decides.
    if (!m_placed || !parentWidget())
        return;
    SubWindowGeometry::save(this, QLatin1String(kGeometryName));
    QSettings s = consoleStore();
    s.beginGroup(SubWindowGeometry::group(QLatin1String(kGeometryName)));
    s.setValue(QStringLiteral("followPlayer"), ui->chkFollowPlayer->isChecked());
    // One value for two radio buttons: false stands for selecting by hovering.
    s.setValue(QStringLiteral("rightClickSelect"), ui->optRightClick->isChecked());
    s.setValue(QStringLiteral("moveDuringDrag"), ui->chkMoveDuringDrag->isChecked());
    s.setValue(QStringLiteral("showPlayerNames"), ui->chkShowNames->isChecked());
    s.setValue(QStringLiteral("showPlayerHealth"), ui->chkShowHealth->isChecked());
    s.setValue(QStringLiteral("showClassIcons"), ui->chkShowClasses->isChecked());
    s.setValue(QStringLiteral("scalePlayerIcons"), ui->chkScalePlayerIcons->isChecked());
    s.setValue(QStringLiteral("minIconSize"), ui->spnMinIconSize->value());
    s.setValue(QStringLiteral("hideDeadPlayers"), ui->chkHideDead->isChecked());
    s.setValue(QStringLiteral("namesHaveNoBG"), ui->chkNoNameBackground->isChecked());
    s.setValue(QStringLiteral("interpolateMovement"), ui->chkInterpolate->isChecked());
    s.setValue(QStringLiteral("zoom"), m_image->zoomPercent());
    s.setValue(QStringLiteral("scrollX"), ui->mapScrollArea->horizontalScrollBar()->value());
    s.setValue(QStringLiteral("scrollY"), ui->mapScrollArea->verticalScrollBar()->value());
    s.endGroup();
}

void MapOverview::loadState()
{
    if (!qobject_cast<QMdiSubWindow*>(parentWidget()))
        return;
    // From here on saveState() may write, including the call from the destructor.
    m_placed = true;
    SubWindowGeometry::load(this, QLatin1String(kGeometryName));
    QSettings s = consoleStore();
    s.beginGroup(SubWindowGeometry::group(QLatin1String(kGeometryName)));
    auto flag = [&s](const char* key, bool byDefault) {
        return s.value(QLatin1String(key), byDefault).toBool();
    };
    ui->chkFollowPlayer->setChecked(flag("followPlayer", true));
    // Checks the button that is wanted instead of unchecking the other, since unchecking the
    // checked button of an exclusive group has no effect.
    if (flag("rightClickSelect", true))
        ui->optRightClick->setChecked(true);
    else
        ui->optHover->setChecked(true);
    ui->chkMoveDuringDrag->setChecked(flag("moveDuringDrag", true));
    ui->chkShowNames->setChecked(flag("showPlayerNames", true));
    ui->chkShowHealth->setChecked(flag("showPlayerHealth", true));
    ui->chkShowClasses->setChecked(flag("showClassIcons", false));
    ui->chkScalePlayerIcons->setChecked(flag("scalePlayerIcons", false));
    ui->spnMinIconSize->setValue(s.value(QStringLiteral("minIconSize"), 16).toInt());
    ui->chkHideDead->setChecked(flag("hideDeadPlayers", true));
    // Names on a plate unless the user takes it away: bare names cannot be read over a light or busy map.
    ui->chkNoNameBackground->setChecked(flag("namesHaveNoBG", false));
    ui->chkInterpolate->setChecked(flag("interpolateMovement", true));
    // Comes before the scroll position, which was stored in pixels of the zoomed picture.
    m_image->setZoomPercent(s.value(QStringLiteral("zoom"), 100).toInt());
    // The scroll area may not have its final size yet; a stored place must survive until it has.
    QScrollBar* h = ui->mapScrollArea->horizontalScrollBar();
    QScrollBar* v = ui->mapScrollArea->verticalScrollBar();
    // A scroll bar cuts a value to its maximum: with a maximum of still 0, a stored 900 would
    // become 0. Stored values above 4096 are held at 4096.
    h->setMaximum(4096);
    v->setMaximum(4096);
    h->setValue(s.value(QStringLiteral("scrollX"), 0).toInt());
    v->setValue(s.value(QStringLiteral("scrollY"), 0).toInt());
    s.endGroup();
}
