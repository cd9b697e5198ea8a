/*
 * Fills a small top-level window with one player's name, SteamID and avatar, then moves and closes
 * it in response to events. The constructor copies the texts from the session and takes the avatar
 * from the cache, or requests it and waits for avatarLoaded(). After follow(), the surface's mouse
 * moves arrive through eventFilter() and lead to updatePosition(). Each path that closes the
 * window ends in dismiss(), which deletes the object later, so a caller must not count on it
 * surviving the return to the event loop.
 */
#include "playertooltip.h"

#include "flagmark.h"
#include "historytext.h"
#include "playeravatarcache.h"
#include "sessionstate.h"
#include "ui_playertooltip.h"

#include <QCursor>
#include <QEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace {

// Active and Inactive get the same colours, so the window looks alike with and without the focus.
QPalette tooltipPalette()
{
    QPalette p;
    const QColor green(176, 249, 80);
    const QColor dark(70, 70, 70);
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(g, QPalette::WindowText, green);
        p.setColor(g, QPalette::Text, green);
        p.setColor(g, QPalette::BrightText, green);
        p.setColor(g, QPalette::Base, Qt::white);
        p.setColor(g, QPalette::Window, dark);
    }
    const QColor grey(120, 120, 120);
    p.setColor(QPalette::Disabled, QPalette::WindowText, grey);
    p.setColor(QPalette::Disabled, QPalette::Text, grey);
    p.setColor(QPalette::Disabled, QPalette::BrightText, green);
    p.setColor(QPalette::Disabled, QPalette::Base, dark);
    p.setColor(QPalette::Disabled, QPalette::Window, dark);
    return p;
}

QPalette framePalette(const QPalette& base)
{
    QPalette p = base;
    const QColor panel(58, 58, 58);
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(g, QPalette::Base, Qt::white);
        p.setColor(g, QPalette::Window, panel);
    }
    p.setColor(QPalette::Disabled, QPalette::Base, panel);
    p.setColor(QPalette::Disabled, QPalette::Window, panel);
    return p;
}

} // namespace

// `player` indexes the session's arrays unchecked, so it must be a valid slot. The session is read
// only here and not kept: a later change of name does not show.
PlayerTooltip::PlayerTooltip(int player, SessionState& session, PlayerAvatarCache* avatars,
                             QMdiSubWindow* owner)
    : QWidget(nullptr), ui(std::make_unique<Ui::PlayerTooltip>()), m_player(player),
      m_steamId(session.players[player].steamId), m_avatars(avatars), m_owner(owner)
{
    ui->setupUi(this);
    setPalette(tooltipPalette());
    ui->frame->setPalette(framePalette(palette()));
    ui->lblName->setText(session.playerNames[player]);
    ui->lblSteamID->setText(QString::fromLatin1(session.players[player].steamId3Text));

    if (m_avatars) {
        if (const QPixmap* cached = m_avatars->picture(m_steamId)) {
            showAvatar(*cached);
        } else {
            // Connected before the request, so that an answer given during request() is not
            // missed.
            connect(m_avatars, &PlayerAvatarCache::avatarReady, this, &PlayerTooltip::avatarLoaded);
            m_avatars->request(m_steamId);
        }
    }

    if (m_owner && m_owner->mdiArea())
        connect(m_owner->mdiArea(), &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* active) {
            // A null `active`, when no sub-window is active any more, also differs from the owner
            // and closes the window.
            if (active != m_owner)
                dismiss();
        });
}

// A second call moves the filter from the old surface to the new one; null only ends the
// following.
void PlayerTooltip::follow(QWidget* surface)
{
    if (m_surface)
        m_surface->removeEventFilter(this);
    m_surface = surface;
    if (surface) {
        surface->installEventFilter(this);
        connect(surface, &QObject::destroyed, this, [this] {
            // Cleared first, or dismiss() would call into a widget that is being destroyed.
            m_surface = nullptr;
            dismiss();
        });
    }
}

bool PlayerTooltip::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_surface) {
        if (event->type() == QEvent::MouseMove)
            updatePosition();
        else if (event->type() == QEvent::Leave)
            dismiss();
    }
    // The event is passed on, so the surface still handles its own mouse moves. Moves without a
    // pressed button arrive only if the surface has mouse tracking on.
    return QWidget::eventFilter(watched, event);
}

void PlayerTooltip::dismiss()
{
    if (m_surface) {
        m_surface->removeEventFilter(this);
        m_surface = nullptr;
    }
    // Deferred because dismiss() runs inside this object's own event filter and slots.
    deleteLater();
}

// Defined here, where Ui::PlayerTooltip is a complete type, as the unique_ptr needs.
PlayerTooltip::~PlayerTooltip() = default;

void PlayerTooltip::setMark(const PlayerMark& mark)
{
    QStringList lines;
    if (mark.seenCount > 0) {
        const QString since = historytext::date(mark.firstSeen);
        lines << (mark.seenCount == 1 ? tr("Seen once, on %1").arg(since)
                                      : tr("Seen %1 times since %2").arg(mark.seenCount).arg(since));
    }
    if (!mark.lastActionKind.isEmpty())
        lines << tr("Last action: %1")
                     .arg(historytext::lastAction(mark.lastActionKind, mark.lastActionAdmin,
                                                  mark.lastActionAt));
    if (!mark.otherNames.isEmpty()) {
        // A long history would make the window wider than the screen.
        constexpr int kNamesShown = 5;
        // With 8 names, the first 5 are listed, followed by " and 3 more".
        QString names = QStringList(mark.otherNames.mid(0, kNamesShown)).join(QStringLiteral(", "));
        if (mark.otherNames.size() > kNamesShown)
            names += tr(" and %1 more").arg(mark.otherNames.size() - kNamesShown);
        lines << tr("Other names: %1").arg(names);
    }
    if (mark.flag != PlayerFlag::None)
        lines << tr("Flag: %1").arg(flagmark::name(mark.flag));
    if (lines.isEmpty())
        return;
    if (!m_memory) {
        m_memory = new QLabel(ui->frame);
        m_memory->setObjectName(QStringLiteral("lblMemory"));
        m_memory->setFont(ui->lblSteamID->font());
        m_memory->setWordWrap(true);
        m_memory->setMaximumWidth(360);
        // Names holding markup characters are shown as written, not rendered.
        m_memory->setTextFormat(Qt::PlainText);
        ui->verticalLayout_2->insertWidget(ui->verticalLayout_2->indexOf(ui->lblSteamID) + 1, m_memory);
    }
    m_memory->setText(lines.join(QLatin1Char('\n')));
    adjustSize();
}

QString PlayerTooltip::memoryText() const
{
    return m_memory ? m_memory->text() : QString();
}

bool PlayerTooltip::hasAvatar() const
{
    return !ui->lblAvatar->pixmap(Qt::ReturnByValue).isNull();
}

void PlayerTooltip::showAvatar(const QPixmap& picture)
{
    ui->lblAvatar->setPixmap(picture.scaled(32, 32, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

// The signal may concern another player, hence the comparison. On an error the label stays without
// a picture.
void PlayerTooltip::avatarLoaded(quint64 steamId, bool error)
{
    if (steamId != m_steamId || error || !m_avatars)
        return;
    if (const QPixmap* picture = m_avatars->picture(steamId))
        showAvatar(*picture);
}

void PlayerTooltip::updatePosition()
{
    if (!m_owner || !m_owner->mdiArea() || m_owner->mdiArea()->activeSubWindow() != m_owner) {
        dismiss();
        return;
    }
    const QPoint at = QCursor::pos() + QPoint(kOffsetX, kOffsetY);
    move(at);
    // The first position is the fixed reference for the height, so slow drift adds up: placed at y
    // 308, the window survives at 328 and closes at 329. Sideways movement does not count.
    if (!m_positioned) {
        m_positioned = true;
        m_firstPosition = at;
        return;
    }
    if (qAbs(at.y() - m_firstPosition.y()) > kCloseDistance)
        dismiss();
}
