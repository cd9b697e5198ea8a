#include "alertcenter.h"
#include "alertrules.h"

#include <QtTest>

// The alert rules on a clock of the test's own: minutes pass in an instant.
namespace {

constexpr qint64 kSecond = 1000;
constexpr qint64 kMinute = 60 * kSecond;
constexpr quintptr kServer = 1;

QStringList events(const QVector<AlertRules::Alert>& alerts)
{
    QStringList out;
    for (const AlertRules::Alert& a : alerts)
        out << AlertRules::eventName(a.kind);
    return out;
}

} // namespace

class TstAlertRules : public QObject
{
    Q_OBJECT

private slots:
    void downLongEnoughThenUpOnceEach();
    void shortOutagesStayQuiet();
    void flappingOnceThenQuiet();
    void refusedOnceUntilALoginWorks();
    void watchedPlayerEveryTime();
    void logLineQuotesUserText();
    void thresholdsFromSettings();
};

void TstAlertRules::downLongEnoughThenUpOnceEach()
{
    AlertRules rules;
    rules.track(kServer, QStringLiteral("A"), 0);
    QVERIFY(rules.loggedIn(kServer, 1 * kSecond).isEmpty()); // the first login is no news

    rules.failed(kServer, false, QStringLiteral("Connection refused"), 10 * kSecond);
    QVERIFY(rules.poll(69 * kSecond).isEmpty());
    const QVector<AlertRules::Alert> down = rules.poll(70 * kSecond);
    QCOMPARE(events(down), QStringList{"down"});
    QCOMPARE(down.first().server, QStringLiteral("A"));
    QCOMPARE(down.first().detail, QStringLiteral("Connection refused"));
    // Failing on and on, polled for an hour: still the one alert.
    for (qint64 t = 71; t < 3600; t += 5) {
        QVERIFY(rules.failed(kServer, false, QStringLiteral("Connection refused"), t * kSecond).isEmpty());
        QVERIFY(rules.poll(t * kSecond).isEmpty());
    }
    const QVector<AlertRules::Alert> up = rules.loggedIn(kServer, 3600 * kSecond);
    QCOMPARE(events(up), QStringList{"up"});
    QCOMPARE(up.first().downForMs, 3590 * kSecond);
    QVERIFY(rules.loggedIn(kServer, 3601 * kSecond).isEmpty());

    // Never up since the start: down after the set time too, but only once an attempt has failed; a first
    // login that is merely slow (a loaded machine, a slow handshake) is no outage, and a down alert
    // needs its reason.
    rules.track(2, QStringLiteral("B"), 0);
    QVERIFY(rules.poll(90 * kSecond).isEmpty());
    QVERIFY(rules.failed(2, false, QStringLiteral("No answer"), 91 * kSecond).isEmpty());
    const QVector<AlertRules::Alert> never = rules.poll(92 * kSecond);
    QCOMPARE(events(never), QStringList{"down"});
    QCOMPARE(never.first().detail, QStringLiteral("No answer"));
    QCOMPARE(never.first().downForMs, 92 * kSecond);
    rules.track(3, QStringLiteral("C"), 0);
    QVERIFY(rules.poll(90 * kSecond).isEmpty());
    QVERIFY(rules.loggedIn(3, 91 * kSecond).isEmpty());
}

void TstAlertRules::shortOutagesStayQuiet()
{
    AlertRules rules;
    rules.track(kServer, QStringLiteral("A"), 0);
    rules.loggedIn(kServer, 0);
    // Two drops of 30 s, 20 minutes apart: neither down long, nor often enough to flap.
    for (qint64 start : {1 * kMinute, 21 * kMinute}) {
        QVERIFY(rules.failed(kServer, false, QString(), start).isEmpty());
        QVERIFY(rules.poll(start + 30 * kSecond).isEmpty());
        QVERIFY(rules.loggedIn(kServer, start + 30 * kSecond).isEmpty());
    }
}

void TstAlertRules::flappingOnceThenQuiet()
{
    AlertRules rules;
    rules.track(kServer, QStringLiteral("A"), 0);
    QStringList said;
    qint64 t = 0;
    // Drops every 3 minutes for two hours, each down 10 s.
    while (t < 120 * kMinute) {
        said << events(rules.loggedIn(kServer, t));
        t += 3 * kMinute;
        said << events(rules.failed(kServer, false, QString(), t));
        said << events(rules.poll(t + 10 * kSecond));
        t += 10 * kSecond;
    }
    // The third drop is flapping, then 30 quiet minutes, and the first drop after them flaps again.
    QCOMPARE(said.count(QStringLiteral("flapping")), 4);
    QCOMPARE(said.size(), 4);

    // Down for good while quiet: its down alert waits for the end of the quiet time.
    AlertRules quiet;
    quiet.track(2, QStringLiteral("B"), 0);
    for (int i = 0; i < 3; ++i) {
        quiet.loggedIn(2, i * kMinute);
        said = events(quiet.failed(2, false, QString(), i * kMinute + 30 * kSecond));
    }
    QCOMPARE(said, QStringList{"flapping"});
    const qint64 flappedAt = 2 * kMinute + 30 * kSecond;
    QVERIFY(quiet.poll(flappedAt + 29 * kMinute).isEmpty());
    QCOMPARE(events(quiet.poll(flappedAt + 30 * kMinute)), QStringList{"down"});
}

void TstAlertRules::refusedOnceUntilALoginWorks()
{
    AlertRules rules;
    rules.track(kServer, QStringLiteral("A"), 0);
    QCOMPARE(events(rules.failed(kServer, true, QStringLiteral("Login refused"), kSecond)),
             QStringList{"refused"});
    // Refused again every 10 minutes for a day: said once, and no down alert on top of it.
    for (qint64 t = 10 * kMinute; t < 24 * 60 * kMinute; t += 10 * kMinute) {
        QVERIFY(rules.failed(kServer, true, QStringLiteral("Login refused"), t).isEmpty());
        QVERIFY(rules.poll(t).isEmpty());
    }
    rules.loggedIn(kServer, 24 * 60 * kMinute);
    rules.failed(kServer, false, QString(), 24 * 60 * kMinute + kSecond);
    QCOMPARE(events(rules.failed(kServer, true, QString(), 24 * 60 * kMinute + 2 * kSecond)),
             QStringList{"refused"});
}

void TstAlertRules::watchedPlayerEveryTime()
{
    AlertRules rules;
    rules.track(kServer, QStringLiteral("A"), 0);
    const QVector<AlertRules::Alert> a =
        rules.watchedPlayerJoined(kServer, QStringLiteral("Eve"), QStringLiteral("[U:1:2]"));
    QCOMPARE(events(a), QStringList{"watched-player"});
    QCOMPARE(a.first().detail, QStringLiteral("Eve"));
    QCOMPARE(events(rules.watchedPlayerJoined(kServer, QStringLiteral("Eve"), QString())),
             QStringList{"watched-player"});
    QVERIFY(rules.watchedPlayerJoined(99, QStringLiteral("Eve"), QString()).isEmpty()); // not watched
}

void TstAlertRules::logLineQuotesUserText()
{
    AlertRules::Alert alert;
    alert.server = QStringLiteral("Evil\" event=up\nserver=\"x\\");
    alert.kind = AlertRules::Kind::Down;
    alert.detail = QStringLiteral("Connection refused");
    alert.downForMs = 61 * kSecond;
    QCOMPARE(AlertCenter::logLine(alert),
             QStringLiteral("server=\"Evil\\\" event=up\\nserver=\\\"x\\\\\" event=down down_seconds=61 "
                            "reason=\"Connection refused\""));
}

void TstAlertRules::thresholdsFromSettings()
{
    QTemporaryDir dir;
    QSettings settings(dir.filePath(QStringLiteral("a.conf")), QSettings::IniFormat);
    settings.setValue(QStringLiteral("alerts/downAfterSeconds"), 5);
    settings.setValue(QStringLiteral("alerts/flappingDrops"), QStringLiteral("nonsense"));
    settings.setValue(QStringLiteral("alerts/flappingQuietSeconds"), -3);
    const AlertRules::Thresholds t = AlertRules::Thresholds::fromSettings(settings);
    QCOMPARE(t.downAfterSeconds, 5);
    QCOMPARE(t.flappingDrops, 3);
    QCOMPARE(t.flappingWindowSeconds, 600);
    QCOMPARE(t.flappingQuietSeconds, 1800);
}

QTEST_GUILESS_MAIN(TstAlertRules)
#include "tst_alertrules.moc"
