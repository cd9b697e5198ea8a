#pragma once

#include "storerecords.h"

#include <QPoint>
#include <QWidget>

#include <memory>

class PlayerAvatarCache;
class QLabel;
class QMdiSubWindow;
class SessionState;

namespace Ui {
class PlayerTooltip;
}

// The small dark window beside the pointer over a SteamID of the players table: avatar, name and SteamID.
// It follows the pointer along the row and closes itself when the pointer leaves the row's height or the
// surface it follows, or the players window stops being the active sub-window. It works from the events
// those widgets get; while the pointer rests, it costs nothing.
class PlayerTooltip : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kOffsetX = 12;
    static constexpr int kOffsetY = 8;
    static constexpr int kCloseDistance = 20;

    // `owner` is the players window's frame; neither it nor `avatars` is owned.
    PlayerTooltip(int player, SessionState& session, PlayerAvatarCache* avatars, QMdiSubWindow* owner);
    ~PlayerTooltip() override;

    bool hasAvatar() const;
    // Moves with the pointer over `surface` (the table's viewport) and closes when the pointer leaves it.
    void follow(QWidget* surface);
    // What the player store remembers: "Seen N times since DATE", the last action, other names, the flag.
    void setMark(const PlayerMark& mark);
    QString memoryText() const;

public slots:
    int playerIndex() const { return m_player; }
    void updatePosition();

private slots:
    void avatarLoaded(quint64 steamId, bool error);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showAvatar(const QPixmap& picture);
    void dismiss();

    std::unique_ptr<Ui::PlayerTooltip> ui;
    QLabel* m_memory = nullptr; // child, made with the first mark
    int m_player;
    quint64 m_steamId;
    PlayerAvatarCache* m_avatars; // not owned
    QMdiSubWindow* m_owner;       // not owned
    QWidget* m_surface = nullptr; // not owned; compared only
    bool m_positioned = false;
    QPoint m_firstPosition;
};
