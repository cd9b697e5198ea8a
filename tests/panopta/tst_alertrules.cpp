#include "alertcenter.h"
#include "alertrules.h"
#include "apptranslations.h"

#include <QtTest>

// The alert rules on a clock of the test's own: minutes pass in an instant.
namespace {

constexpr qint64 kSecond = 1000;
constexpr qint64 kMinute = 60 * kSecond;
constexpr quintptr kServer = 1;
constexpr auto None = AlertRules::Refusal::None;
constexpr auto Login = AlertRules::Refusal::Login;
constexpr auto Certificate = AlertRules::Refusal::Certificate;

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
    void initTestCase();
    void downLongEnoughThenUpOnceEach();
    void shortOutagesStayQuiet();
    void flappingOnceThenQuiet();
    void refusedOnceUntilALoginWorks();
    void changedCertificateOncePerCertificate();
    void watchedPlayerEveryTime();
    void logLineQuotesUserText();
    void durationsReadAtEveryThreshold_data();
    void durationsReadAtEveryThreshold();
    void thresholdsFromSettings();

private:
    std::unique_ptr<AppTranslations> m_translations;
};

void TstAlertRules::initTestCase()
{
    // The texts with their English plural forms, as a desktop in a language without catalogues (here the
    // C locale of a service) reads them.
    m_translations = std::make_unique<AppTranslations>(
        QStringList{QStringLiteral("common"), QStringLiteral("panopta")}, QLocale::c());
}

void TstAlertRules::downLongEnoughThenUpOnceEach()
{
    AlertRules rules;
    rules.track(kServer, QStringLiteral("A"), 0);
    QVERIFY(rules.loggedIn(kServer, 1 * kSecond).isEmpty()); // the first login is no news

    rules.failed(kServer, None, QStringLiteral("Connection refused"), 10 * kSecond);
    QVERIFY(rules.poll(69 * kSecond).isEmpty());
    const QVector<AlertRules::Alert> down = rules.poll(70 * kSecond);
    QCOMPARE(events(down), QStringList{"down"});
    QCOMPARE(down.first().server, QStringLiteral("A"));
    QCOMPARE(down.first().detail, QStringLiteral("Connection refused"));
    // Failing on and on, polled for an hour: still the one alert.
    for (qint64 t = 71; t < 3600; t += 5) {
        QVERIFY(rules.failed(kServer, None, QStringLiteral("Connection refused"), t * kSecond).isEmpty());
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
    QVERIFY(rules.failed(2, None, QStringLiteral("No answer"), 91 * kSecond).isEmpty());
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
        QVERIFY(rules.failed(kServer, None, QString(), start).isEmpty());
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
        said << events(rules.failed(kServer, None, QString(), t));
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
        said = events(quiet.failed(2, None, QString(), i * kMinute + 30 * kSecond));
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
    QCOMPARE(events(rules.failed(kServer, Login, QStringLiteral("Login refused"), kSecond)),
             QStringList{"refused"});
    // Refused again every 10 minutes for a day: said once, and no down alert on top of it.
    for (qint64 t = 10 * kMinute; t < 24 * 60 * kMinute; t += 10 * kMinute) {
        QVERIFY(rules.failed(kServer, Login, QStringLiteral("Login refused"), t).isEmpty());
        QVERIFY(rules.poll(t).isEmpty());
    }
    rules.loggedIn(kServer, 24 * 60 * kMinute);
    rules.failed(kServer, None, QString(), 24 * 60 * kMinute + kSecond);
    QCOMPARE(events(rules.failed(kServer, Login, QString(), 24 * 60 * kMinute + 2 * kSecond)),
             QStringList{"refused"});
}

void TstAlertRules::changedCertificateOncePerCertificate()
{
    AlertRules rules;
    rules.track(kServer, QStringLiteral("A"), 0);
    rules.loggedIn(kServer, 0);
    const QString reason = QStringLiteral("Certificate changed, refused");
    const QString first = QStringLiteral("sha256:aa"), second = QStringLiteral("sha256:bb");
    QStringList said;
    // Back with a new certificate, refused on every retry for an hour: one alert, and no down alert.
    for (qint64 t = kMinute; t < 60 * kMinute; t += 30 * kSecond) {
        said << events(rules.failed(kServer, Certificate, reason, t, first));
        said << events(rules.poll(t + 10 * kSecond));
    }
    QCOMPARE(said, QStringList{"refused"});
    // Yet another certificate is news; the same one again is not.
    const QVector<AlertRules::Alert> again = rules.failed(kServer, Certificate, reason, 61 * kMinute, second);
    QCOMPARE(events(again), QStringList{"refused"});
    QCOMPARE(again.first().kind, AlertRules::Kind::CertificateChanged);
    QCOMPARE(again.first().fingerprint, second);
    QCOMPARE(again.first().detail, reason);
    QVERIFY(rules.failed(kServer, Certificate, reason, 62 * kMinute, second).isEmpty());
    // Gone altogether after that: down is told again, once the set time has passed.
    QVERIFY(rules.failed(kServer, None, QStringLiteral("Connection refused"), 63 * kMinute).isEmpty());
    QCOMPARE(events(rules.poll(65 * kMinute)), QStringList{"down"});
    // Accepted in the console and logged in: the next change of certificate is told, even to a known one.
    rules.loggedIn(kServer, 70 * kMinute);
    QCOMPARE(events(rules.failed(kServer, Certificate, reason, 71 * kMinute, first)), QStringList{"refused"});
    // A refused login beside it keeps its own alert.
    QCOMPARE(events(rules.failed(kServer, Login, QStringLiteral("Login refused"), 72 * kMinute)),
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

void TstAlertRules::durationsReadAtEveryThreshold_data()
{
    QTest::addColumn<int>("downAfterSeconds");
    QTest::addColumn<qint64>("downForMs");
    QTest::addColumn<QString>("down");
    QTest::addColumn<QString>("up");
    QTest::newRow("1 s") << 1 << 1400LL << "Not reachable for 1 second: No answer"
                         << "Logged in again after 1 second down.";
    QTest::newRow("30 s") << 30 << 30999LL << "Not reachable for 30 seconds: No answer"
                          << "Logged in again after 30 seconds down.";
    QTest::newRow("59 s") << 59 << 59999LL << "Not reachable for 59 seconds: No answer"
                          << "Logged in again after 59 seconds down.";
    QTest::newRow("60 s") << 60 << 60000LL << "Not reachable for 1 minute: No answer"
                          << "Logged in again after 1 minute down.";
    QTest::newRow("90 s") << 90 << 90000LL << "Not reachable for 1 minute: No answer"
                          << "Logged in again after 1 minute down.";
    QTest::newRow("5 min") << 300 << 300000LL << "Not reachable for 5 minutes: No answer"
                           << "Logged in again after 5 minutes down.";
}

void TstAlertRules::durationsReadAtEveryThreshold()
{
    QFETCH(int, downAfterSeconds);
    QFETCH(qint64, downForMs);
    QFETCH(QString, down);
    QFETCH(QString, up);
    AlertRules::Thresholds thresholds;
    thresholds.downAfterSeconds = downAfterSeconds;
    AlertRules rules(thresholds);
    rules.track(kServer, QStringLiteral("A"), 0);
    rules.failed(kServer, None, QStringLiteral("No answer"), 0);
    QVERIFY(rules.poll(downAfterSeconds * kSecond - 1).isEmpty());
    const QVector<AlertRules::Alert> downAlert = rules.poll(downForMs);
    QCOMPARE(events(downAlert), QStringList{"down"});
    QCOMPARE(AlertCenter::body(downAlert.first()), down);
    // The log line counts seconds at every threshold.
    QVERIFY2(AlertCenter::logLine(downAlert.first())
                 .contains(QStringLiteral(" down_seconds=%1 ").arg(downForMs / 1000)),
             qPrintable(AlertCenter::logLine(downAlert.first())));
    const QVector<AlertRules::Alert> upAlert = rules.loggedIn(kServer, downForMs);
    QCOMPARE(AlertCenter::body(upAlert.first()), up);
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
