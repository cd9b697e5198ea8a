#include "boundedtextview.h"
#include "chatwindow.h"
#include "desktopnotifier.h"
#include "globalsettings.h"
#include "isolatedsettings.h"
#include "sessionstate.h"
#include "talktestsupport.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusContext>
#include <QDBusMessage>
#include <QTextBlock>
#include <QtTest>

#include <cstring>
#include <memory>

// Stands in for the desktop's notification service on the test's own session bus, on a connection of its
// own, so the console's call travels through the bus like any other. The bus is shared by every suite of the
// run, and other suites' consoles may send alerts too: only calls from this process's connection count.
class FakeNotificationService : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    struct Call
    {
        QString app, icon, summary, body;
        QVariantMap hints;
        int timeout;
    };
    QList<Call> calls;
    QString acceptedSender; // the unique bus name of the connection under test

public slots:
    uint Notify(const QString& app, uint, const QString& icon, const QString& summary, const QString& body,
                const QStringList&, const QVariantMap& hints, int timeout)
    {
        if (calledFromDBus() && message().service() != acceptedSender)
            return 0;
        calls.push_back({app, icon, summary, body, hints, timeout});
        return uint(calls.size());
    }
};

class TestChatAlerts : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void alertWordNotifiesWhileInTheBackground();
    void noNotificationInFrontOrWithoutAWord();
    void noServiceNoHarm();

private:
    void say(ChatWindow& w, const char* text);
    bool registerService();
    void unregisterService();

    std::unique_ptr<IsolatedSettings> m_settings;
    SessionState m_session;
    RecordingChannel m_channel;
    FakeNotificationService m_service;
    std::unique_ptr<QDBusConnection> m_serviceBus;
};

void TestChatAlerts::initTestCase()
{
    if (!QDBusConnection::sessionBus().isConnected())
        QSKIP("no session bus (scripts/test.sh starts a private one)");
    m_serviceBus = std::make_unique<QDBusConnection>(
        QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("fake-notifications")));
    QVERIFY(m_serviceBus->isConnected());
    QVERIFY(m_serviceBus->registerObject(QLatin1String(DesktopNotifier::kPath), &m_service,
                                         QDBusConnection::ExportAllSlots));
    m_service.acceptedSender = QDBusConnection::sessionBus().baseService();
    // As the entry function sets it.
    QGuiApplication::setDesktopFileName(QStringLiteral("example.vantor.vtrpanel"));
    m_session.hostname = QStringLiteral("Vantor Demo Server");
    m_session.players[4].inUse = true;
    m_session.playerNames[4] = QStringLiteral("Bob\n<b>Admin</b>");
}

void TestChatAlerts::init()
{
    // The temporary settings folder must be in place before GlobalSettings is created; cleanup()
    // takes the two down in the reverse order.
    m_settings = std::make_unique<IsolatedSettings>();
    globalSettings = new GlobalSettings;
    globalSettings->chatTFC = false;
    globalSettings->alertKeywords = QStringList{QStringLiteral("aimbot"), QStringLiteral("ban")};
    m_service.calls.clear();
    QVERIFY(registerService());
}

void TestChatAlerts::cleanup()
{
    unregisterService();
    delete globalSettings;
    globalSettings = nullptr;
    m_settings.reset();
}

bool TestChatAlerts::registerService()
{
    return m_serviceBus->registerService(QLatin1String(DesktopNotifier::kService));
}

void TestChatAlerts::unregisterService()
{
    // The pointer is still empty if initTestCase() never got as far as making the connection.
    if (m_serviceBus)
        m_serviceBus->unregisterService(QLatin1String(DesktopNotifier::kService));
}

// Speaks as slot 4, the one player set up in initTestCase(). The text is copied without a length
// check, so it must fit the message's field.
void TestChatAlerts::say(ChatWindow& w, const char* text)
{
    SVC_PlayerChat m;
    m.index = 4;
    std::strcpy(m.text, text);
    w.handleChat(&m);
}

void TestChatAlerts::alertWordNotifiesWhileInTheBackground()
{
    ChatWindow w(&m_channel, &m_session);
    QVERIFY(!w.isActiveWindow());
    say(w, "red has an AIMBOT <i>for sure</i>");
    QTRY_COMPARE_WITH_TIMEOUT(m_service.calls.size(), 1, 5000);
    const FakeNotificationService::Call& call = m_service.calls.first();
    QCOMPARE(call.summary, QStringLiteral("Chat alert on Vantor Demo Server"));
    // Player and line on one line each, and no markup a notification server would render.
    QCOMPARE(call.body, QString::fromUtf8("Bob\xe2\x86\xb5&lt;b&gt;Admin&lt;/b&gt;: red has an AIMBOT "
                                          "&lt;i&gt;for sure&lt;/i&gt;"));
    QCOMPARE(call.app, QStringLiteral("vtrpanel"));
    // The desktop shows it as the console's, with its icon.
    QCOMPARE(call.hints.value(QStringLiteral("desktop-entry")).toString(),
             QStringLiteral("example.vantor.vtrpanel"));
    QCOMPARE(call.icon, QStringLiteral("example.vantor.vtrpanel"));
}

void TestChatAlerts::noNotificationInFrontOrWithoutAWord()
{
    ChatWindow w(&m_channel, &m_session);
    say(w, "gg everyone");
    w.show();
    QApplication::setActiveWindow(&w);
    QTRY_VERIFY(w.isActiveWindow());
    say(w, "please ban him");
    // The line is marked all the same.
    w.view()->flush();
    // The marked line is the block before the document's last one, and its first fragment must
    // carry the mark's background colour.
    QCOMPARE(
        w.view()->document()->lastBlock().previous().begin().fragment().charFormat().background().color(),
        w.view()->markBackground());
    // A later call in the background is the first to arrive: the two before were never sent.
    w.hide();
    QApplication::setActiveWindow(nullptr);
    QTRY_VERIFY(!w.isActiveWindow());
    // The bus keeps the order of calls from one connection, so a notification wrongly sent for an
    // earlier line would arrive first and fail the comparison. This avoids waiting a fixed time
    // for nothing to happen.
    say(w, "ban");
    QTRY_COMPARE_WITH_TIMEOUT(m_service.calls.size(), 1, 5000);
    QCOMPARE(m_service.calls.first().body, QStringLiteral("Bob\u21b5&lt;b&gt;Admin&lt;/b&gt;: ban"));
}

void TestChatAlerts::noServiceNoHarm()
{
    // Gives the name up before the window exists, so nobody answers on the bus.
    unregisterService();
    ChatWindow w(&m_channel, &m_session);
    QSignalSpy problems(&w, &TalkWindow::problem);
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < 20; ++i)
        say(w, "aimbot");
    QVERIFY2(clock.elapsed() < 1000, "the console never waits for a desktop that does not answer");
    // Leaves time for the bus's error replies to come in; none of them may surface as a problem in
    // the window.
    QTest::qWait(200);
    QCOMPARE(m_service.calls.size(), 0);
    QCOMPARE(problems.count(), 0);
    w.view()->flush();
    QCOMPARE(w.view()->toPlainText().count(QStringLiteral("aimbot")), 20);
}

QTEST_MAIN(TestChatAlerts)
#include "tst_chatalerts.moc"
