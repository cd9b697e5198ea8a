/*
 * Turns the signals of watched servers into alerts. Logins, ended attempts, joins of watched
 * players and a timer each call a method of the rules, which hold the state per server; raise then
 * emits what they return. A server has to be passed to watch first, because the rules ignore an id
 * they do not track. The static functions logLine, summary and body only turn a finished alert
 * into text.
 */
#include "alertcenter.h"

#include "server.h"

#include <QElapsedTimer>

namespace {

qint64 steadyNow()
{
    // Started by the first call and shared by all callers in the process, so only differences
    // between two readings mean anything.
    static QElapsedTimer clock = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return clock.elapsed();
}

// A log value in double quotes: quotes, backslashes and line breaks escaped, so a server name cannot
// start a line of its own or fake another field.
QString quoted(const QString& value)
{
    QString out;
    out.reserve(value.size() + 2);
    out += QLatin1Char('"');
    for (const QChar c : value) {
        // The backslash needs escaping as much as the quote: a value ending in one would otherwise
        // swallow the closing quote. For example, a"b becomes a\"b, and a tab, which has no short
        // form here, becomes \x09.
        if (c == QLatin1Char('"') || c == QLatin1Char('\\'))
            out += QLatin1Char('\\') + c;
        else if (c == QLatin1Char('\n'))
            out += QLatin1String("\\n");
        else if (c == QLatin1Char('\r'))
            out += QLatin1String("\\r");
        else if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            out += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        else
            out += c;
    }
    out += QLatin1Char('"');
    return out;
}

} // namespace

AlertCenter::AlertCenter(const AlertRules::Thresholds& thresholds, QObject* parent)
    : QObject(parent), m_rules(thresholds), m_clock(steadyNow)
{
    m_pollTimer.setInterval(kPollMs);
    connect(&m_pollTimer, &QTimer::timeout, this, &AlertCenter::poll);
    m_pollTimer.start();
}

void AlertCenter::watch(Server* server, const QString& name)
{
    // Tracking comes before the connections, so the first signal already finds its entry. The
    // server's address is the key.
    m_rules.track(idOf(server), name, m_clock());
    connect(server, &Server::loggedIn, this,
            [this](Server* s) { raise(m_rules.loggedIn(idOf(s), m_clock())); });
    connect(server, &Server::attemptEnded, this, [this](Server* s, Server::Failure failure, bool) {
        // Credentials that could not be sent count as a refused login. A failure that is neither
        // about the login nor the certificate stays None, which leaves it to poll to report the
        // outage once it has lasted long enough.
        AlertRules::Refusal refusal = AlertRules::Refusal::None;
        if (failure == Server::Failure::LoginRefused || failure == Server::Failure::CredentialsUnsendable)
            refusal = AlertRules::Refusal::Login;
        else if (failure == Server::Failure::CertificateChanged)
            refusal = AlertRules::Refusal::Certificate;
        raise(m_rules.failed(idOf(s), refusal, s->failureText(), m_clock(), s->refusedFingerprint()));
    });
}

void AlertCenter::rename(Server* server, const QString& name)
{
    m_rules.rename(idOf(server), name);
}

void AlertCenter::unwatch(Server* server)
{
    m_rules.forget(idOf(server));
    // Drops both lambdas from watch, since this object is their context. The server must still
    // exist here, so unwatch has to come before its deletion.
    server->disconnect(this);
}

void AlertCenter::watchedPlayerJoined(Server* server, const QString& player, const QString& steamId)
{
    raise(m_rules.watchedPlayerJoined(idOf(server), player, steamId));
}

void AlertCenter::poll()
{
    raise(m_rules.poll(m_clock()));
}

void AlertCenter::raise(const QVector<AlertRules::Alert>& alerts)
{
    // The list is separate from the rules' own state, so a slot that renames or unwatches a server
    // does not disturb this loop.
    for (const AlertRules::Alert& alert : alerts)
        emit alertRaised(alert);
}

QString AlertCenter::logLine(const AlertRules::Alert& alert)
{
    // Both values go in with one arg call, so a server name containing %2 is not taken for a
    // placeholder. The event name comes from a fixed set and needs no quoting.
    QString line =
        QStringLiteral("server=%1 event=%2").arg(quoted(alert.server), AlertRules::eventName(alert.kind));
    switch (alert.kind) {
    case AlertRules::Kind::Down:
        // The number is filled in before the reason, so a percent sign in the free text is not
        // scanned again.
        line += QStringLiteral(" down_seconds=%1 reason=%2")
                    .arg(alert.downForMs / 1000)
                    .arg(quoted(alert.detail));
        break;
    case AlertRules::Kind::Up:
        line += QStringLiteral(" down_seconds=%1").arg(alert.downForMs / 1000);
        break;
    case AlertRules::Kind::Refused:
    case AlertRules::Kind::Flapping:
        line += QStringLiteral(" reason=%1").arg(quoted(alert.detail));
        break;
    case AlertRules::Kind::CertificateChanged:
        // The event name is the same as for a refused login; the fingerprint field tells the two
        // apart in the log.
        line +=
            QStringLiteral(" reason=%1 fingerprint=%2").arg(quoted(alert.detail), quoted(alert.fingerprint));
        break;
    case AlertRules::Kind::WatchedPlayer:
        line += QStringLiteral(" player=%1 steamid=%2").arg(quoted(alert.detail), quoted(alert.steamId));
        break;
    }
    return line;
}

QString AlertCenter::summary(const AlertRules::Alert& alert)
{
    switch (alert.kind) {
    case AlertRules::Kind::Up:
        return tr("%1 is back up").arg(alert.server);
    case AlertRules::Kind::Down:
        return tr("%1 is down").arg(alert.server);
    case AlertRules::Kind::Refused:
        return tr("%1 refused the login").arg(alert.server);
    case AlertRules::Kind::Flapping:
        return tr("%1 keeps dropping").arg(alert.server);
    case AlertRules::Kind::WatchedPlayer:
        return tr("Watched player on %1").arg(alert.server);
    case AlertRules::Kind::CertificateChanged:
        return tr("%1 presented a changed certificate").arg(alert.server);
    }
    // Reached only by a value outside the enumeration. Without a default case, a compiler can warn
    // when a new kind is not handled.
    return QString();
}

QString AlertCenter::body(const AlertRules::Alert& alert)
{
    // Whole minutes from one minute on; a threshold under a minute is told in seconds, not as "0 minutes".
    const qint64 seconds = alert.downForMs / 1000;
    // 59,999 ms gives 59 seconds, 60,000 ms gives 1 minute, and 119,000 ms is still 1 minute
    // because the division rounds down.
    const bool inSeconds = seconds < 60;
    const int count = int(inSeconds ? seconds : seconds / 60);
    switch (alert.kind) {
    case AlertRules::Kind::Up:
        return inSeconds ? tr("Logged in again after %n second(s) down.", nullptr, count)
                         : tr("Logged in again after %n minute(s) down.", nullptr, count);
    case AlertRules::Kind::Down:
        // tr fills in the count first and arg adds the reason afterwards, so a %n inside the
        // reason stays as it is.
        return (inSeconds ? tr("Not reachable for %n second(s): %1", nullptr, count)
                          : tr("Not reachable for %n minute(s): %1", nullptr, count))
            .arg(alert.detail);
    case AlertRules::Kind::Refused:
        return tr("The saved user name or password was not accepted.");
    case AlertRules::Kind::Flapping:
        return tr("It lost its connection again and again; no more alerts about it for a while.");
    case AlertRules::Kind::WatchedPlayer:
        return tr("%1 (%2) joined.").arg(alert.detail, alert.steamId);
    case AlertRules::Kind::CertificateChanged:
        return tr("It is not the one remembered for it, so the monitor does not log in. If the server's "
                  "certificate was renewed, check it and replace the remembered one in the console. "
                  "Presented: %1")
            .arg(alert.fingerprint);
    }
    return QString();
}
