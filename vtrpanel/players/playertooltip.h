#pragma once

#include "storerecords.h"

#include <QPoint>
#include <QTimer>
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
// players window stops being the active sub-window.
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
    // What the player store remembers: "Seen N times since DATE", the last action, other names, the flag.
    void setMark(const PlayerMark& mark);
    QString memoryText() const;

public slots:
    int playerIndex() const { return m_player; }
    void updatePosition();

private slots:
    void avatarLoaded(quint64 steamId, bool error);

private:
    void showAvatar(const QPixmap& picture);

    std::unique_ptr<Ui::PlayerTooltip> ui;
    QLabel* m_memory = nullptr; // child, made with the first mark
    int m_player;
    quint64 m_steamId;
    PlayerAvatarCache* m_avatars; // not owned
    QMdiSubWindow* m_owner;       // not owned
    QTimer m_positionTimer;
    bool m_positioned = false;
    QPoint m_firstPosition;
};
