/*
 * Keeps a short movement history for one player and works out from it where the player was, or
 * will shortly be, at a given time. AddFrame keeps the sample times strictly rising and prunes
 * before it appends; GetFrameForTime relies on that order. newestFrameTime and oldestFrameTime
 * mirror the two ends of the history, so whatever changes frames has to update them as well.
 */
#include "player.h"

#include "sessionstate.h"

#include <QtGlobal>

#include <cmath>
#include <cstddef>

void Player::AddFrame(double time, float x, float y, float vx, float vy)
{
    playerframe_s frame;
    frame.time = time;
    frame.x = x;
    frame.y = y;
    frame.vx = vx;
    frame.vy = vy;
    if (m_session)
        AddFrame(frame, m_session->estimatedServerTime());
    else
        AddFrame(frame, time);
}

void Player::AddFrame(const playerframe_s& frame, double estimatedServerTime)
{
    // Game time starts again at a map change. Samples of the old timeline would otherwise stay at the front
    // for as long as the old map ran: the player would stand still at an old position and the history would
    // grow without bound, because nothing is ever "older" than them.
    if (!frames.empty() && frame.time < newestFrameTime) {
        frames.clear();
        oldestFrameTime = 0.0;
    }
    // A sample for the same moment says where the player is now; keeping both would only pile them up.
    if (!frames.empty() && frame.time == newestFrameTime) {
        frames.back() = frame;
        return;
    }
    // Both prunings come before the append: trimToBounds leaves room for the one sample about to
    // be added.
    RemoveOldFrames(estimatedServerTime);
    trimToBounds(frame.time);
    frames.push_back(frame);
    newestFrameTime = frame.time;
    if (oldestFrameTime == 0.0)
        oldestFrameTime = frame.time;
}

void Player::SetOnlyFrame(const playerframe_s& frame)
{
    if (frames.size() != 1)
        frames.assign(1, frame);
    else
        frames.front() = frame;
    newestFrameTime = frame.time;
    oldestFrameTime = frame.time;
}

void Player::trimToBounds(double newest)
{
    // With 64 samples held, 64 - 64 + 1 = 1 is dropped, so the append ends at 64 again. The loop
    // then also drops samples over 5 s behind the new one.
    size_t drop = frames.size() >= kMaxFrames ? frames.size() - kMaxFrames + 1 : 0;
    while (drop < frames.size() && frames[drop].time < newest - kMaxHistorySpan)
        ++drop;
    if (drop == 0)
        return;
    frames.erase(frames.begin(), frames.begin() + std::ptrdiff_t(drop));
    oldestFrameTime = frames.empty() ? 0.0 : frames.front().time;
}

void Player::RemoveOldFrames()
{
    if (m_session)
        RemoveOldFrames(m_session->estimatedServerTime());
}

void Player::RemoveOldFrames(double now)
{
    if (now <= oldestFrameTime + kHistorySeconds || frames.size() < 2)
        return;
    const double cutoff = now - kHistorySeconds;
    size_t held = frames.size();
    size_t kept = 0;
    // Moves the kept samples forward in place. At now = 10.0 the cutoff is 9.8: of 9.5, 9.7 and
    // 9.9 only 9.9 stays, and of 9.5 and 9.6 the later one survives, so front() below is valid.
    for (size_t i = 0; i < frames.size(); ++i) {
        // At least one sample always stays.
        if (frames[i].time < cutoff && held >= 2) {
            --held;
            continue;
        }
        frames[kept++] = frames[i];
    }
    frames.resize(kept);
    oldestFrameTime = frames.front().time;
}

playerframe_s Player::GetLastFrame() const
{
    return frames.empty() ? playerframe_s() : frames.back();
}

playerframe_s Player::GetFrameForTime(double t) const
{
    const int n = int(frames.size());
    if (n == 0)
        return playerframe_s();
    if (oldestFrameTime > t)
        return frames.front();
    if (t >= newestFrameTime) {
        const playerframe_s& last = frames.back();
        // Half a second past a sample at x = 100 with vx = 300, dt is held at 0.1 and x becomes
        // 130; the result still carries the time t.
        const double dt = qBound(0.0, t - newestFrameTime, kMaxExtrapolation);
        playerframe_s out;
        out.time = t;
        out.x = float(last.x + last.vx * dt);
        out.y = float(last.y + last.vy * dt);
        out.vx = last.vx;
        out.vy = last.vy;
        return out;
    }

    // Finds the first sample later than t; a sample exactly at t becomes the left neighbour.
    // Strictly rising times keep dT above zero.
    int i = 0;
    while (i < n && frames[size_t(i)].time <= t)
        ++i;
    if (i == 0 || i == n || n < 2) {
        qWarning("Unexpected value of i got %i in list size %i.", i, n);
        return playerframe_s();
    }

    const playerframe_s& a = frames[size_t(i - 1)];
    const playerframe_s& b = frames[size_t(i)];
    const double dT = b.time - a.time;
    // Between samples at 10.0 and 10.1, t = 10.025 gives f = 0.25, so x from 100 to 140 yields
    // 110. That is 400 units per second; a jump of 300 units would be 3000 and snap to the nearer
    // sample.
    const double f = (t - a.time) / dT;
    const double dx = double(b.x) - a.x;
    const double dy = double(b.y) - a.y;
    const float sx = float(dx / dT);
    const float sy = float(dy / dT);
    if (std::sqrt(sx * sx + sy * sy) > kTeleportSpeed)
        return f >= 0.5 ? b : a;

    playerframe_s out;
    out.time = t;
    out.x = float(a.x + f * dx);
    out.y = float(a.y + f * dy);
    out.vx = float(a.vx + f * (double(b.vx) - a.vx));
    out.vy = float(a.vy + f * (double(b.vy) - a.vy));
    return out;
}

void Player::Clear()
{
    inUse = false;
    alive = false;
    isSpectator = false;
    name[0] = '\0';
    steamId = 0;
    steamIdText[0] = '\0';
    steamId3Text[0] = '\0';
    frags = 0;
    deaths = 0;
    team = 0;
    playerClass = 0;
    ipAddress[0] = '\0';
    credits = 0;
    timeOnServer = 0;
    gagged = false;
    health = 0;
    maxHealth = 0;
    newestFrameTime = 0.0;
    oldestFrameTime = 0.0;
    frames.clear();
}
