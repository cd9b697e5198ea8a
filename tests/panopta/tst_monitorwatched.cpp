// A player flagged in the player memory joining a watched server: an alert, a marked line in the merged
// chat and a mark on the server's row. The simulator's players keep their SteamIDs from run to run, so the
// flag can be set before the monitor ever saw them.

#include "alertcenter.h"
#include "monitorcore.h"
#include "monitortestsupport.h"
#include "monitorwindowfixture.h"
#include "servertable.h"
#include "simroster.h"
#include "steamid.h"
#include "storebackend.h"

#include <QLineEdit>
#include <QScopeGuard>

class TestMonitorWatched : public QObject
{
    Q_OBJECT

private slots:
    void init() { clearSettingsStores(); }
    void watchedPlayerJoiningIsAlertedAndMarked();
};

void TestMonitorWatched::watchedPlayerJoiningIsAlertedAndMarked()
{
    StoreBackend backend(QStringLiteral("sqlite"));
    std::unique_ptr<PlayerStore> store = backend.open();
    QVERIFY(store);
    PlayerStore::setProgramStore(store.get());
    auto unset = qScopeGuard([] { PlayerStore::setProgramStore(nullptr); });
    // The first player the demo server starts with, whatever name they use this time.
    const SimRoster roster(QStringLiteral("Vantor Demo Server"));
    const quint64 suspect = SimRoster::steamIdOf(SimRoster::accountIdOf(roster.firstPerson()));
    store->setFlag(suspect, PlayerFlag::Suspect, QStringLiteral("alice"));
    QVERIFY(awaitBarrier(*store));

    QString error;
    auto sim = startSimulator({QStringLiteral("--voice"), QStringLiteral("off")}, &error);
    QVERIFY2(sim, qPrintable(error));
    MonitorWindowFixture f({monitorEntry(QStringLiteral("one"), sim->port())});
    QVector<AlertRules::Alert> alerts;
    QObject::connect(&f.window->core().alerts(), &AlertCenter::alertRaised,
                     [&alerts](const AlertRules::Alert& a) { alerts.append(a); });
    f.window->show();

    QTRY_VERIFY_WITH_TIMEOUT(!alerts.isEmpty(), 15000);
    const AlertRules::Alert alert = alerts.first();
    QCOMPARE(alert.kind, AlertRules::Kind::WatchedPlayer);
    QCOMPARE(alert.steamId, formatSteamId3(suspect));
    QTRY_VERIFY_WITH_TIMEOUT(f.chat->toPlainText().contains(QStringLiteral("Suspect player")), 5000);
    QVERIFY(f.chat->toPlainText().contains(formatSteamId3(suspect)));
    QTRY_VERIFY_WITH_TIMEOUT(f.cell(0, ServerTable::ColName)->text().contains(QChar(0x2691)), 5000);
    QVERIFY(!f.cell(0, ServerTable::ColName)->icon().isNull());

    // The merged chat has the console's filter field.
    auto* filter = f.window->findChild<QLineEdit*>(QStringLiteral("txtChatFilter"));
    QVERIFY(filter);
    QTest::keyClicks(filter, QStringLiteral("Suspect player"));
    QCOMPARE(f.chat->filter(), QStringLiteral("Suspect player"));
    QTest::keyClick(filter, Qt::Key_Escape);
    QCOMPARE(f.chat->filter(), QString());
}

MONITOR_TEST_MAIN(TestMonitorWatched)
#include "tst_monitorwatched.moc"
