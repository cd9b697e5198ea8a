#pragma once

#include "alertrules.h"

#include <QObject>
#include <QTimer>

#include <functional>

class Server;

// The alert rules fed by the watched servers: each server's logins and failures go in, the alerts worth
// telling come out as alertRaised, which the window shows as desktop notifications and the headless run
// writes as log lines.
class AlertCenter : public QObject
{
    Q_OBJECT

public:
    // Milliseconds of a steady clock; tests pass their own.
    using Clock = std::function<qint64()>;
    static constexpr int kPollMs = 1000;

    explicit AlertCenter(const AlertRules::Thresholds& thresholds, QObject* parent = nullptr);

    void setClock(Clock clock) { m_clock = std::move(clock); }
    const AlertRules::Thresholds& thresholds() const { return m_rules.thresholds(); }

    // Follows a server from now on, under its saved name.
    void watch(Server* server, const QString& name);
    void rename(Server* server, const QString& name);
    void unwatch(Server* server);

    // For whoever knows which players are watched (the player memory): such a player joined `server`.
    // Raises one alert per call.
    void watchedPlayerJoined(Server* server, const QString& player, const QString& steamId);

    // Looks for servers down long enough now; the timer does it every kPollMs.
    void poll();

    // One line for a log: server="…" event=… and the alert's details, values quoted and escaped.
    static QString logLine(const AlertRules::Alert& alert);
    // For a desktop notification: a short title and a sentence.
    static QString summary(const AlertRules::Alert& alert);
    static QString body(const AlertRules::Alert& alert);

signals:
    void alertRaised(const AlertRules::Alert& alert);

private:
    void raise(const QVector<AlertRules::Alert>& alerts);
    static quintptr idOf(const Server* server) { return quintptr(server); }

    AlertRules m_rules;
    Clock m_clock;
    QTimer m_pollTimer;
};
