/*
 * Tests how player avatars are looked up, cached and shown in a tooltip, with a local HTTP server
 * giving the answers. A test registers answers with serve(), puts players into slots of a
 * PlayersSession, and then asks the PlayerAvatarCache directly or by opening a PlayerTooltip. It
 * waits for the cache's avatarReady signal and compares the picture, the error flag and the number
 * of requests that reached the server. Server, session and cache are new for each test, while
 * globalSettings lives for the whole run, so cleanup() puts its consent back.
 */
#include "consolesettings.h"
#include "globalsettings.h"
#include "isolatedsettings.h"
#include "playeravatarcache.h"
#include "playerstestsupport.h"
#include "playerswindow.h"
#include "playertablewriter.h"
#include "playertooltip.h"
#include "vtrresources.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTableWidget>
#include <QtTest>

#include <algorithm>
#include <memory>

// Avatars and the tooltip against a web server of the test standing in for the profile site.
class TestPlayerTooltip : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    // Qt Test runs this pair around each data row as well, so no row starts with a cached picture
    // or a remembered failure from the row before.
    void init();
    void cleanup();

    void oneLookupPerPlayer();
    void reusedSlotShowsTheNewPlayer();
    void refusedAnswersEndWithoutHangOrRetry_data();
    void refusedAnswersEndWithoutHangOrRetry();
    void profileWithoutPictureGivesOurOwn_data();
    void profileWithoutPictureGivesOurOwn();
    void hoverOpensAndClosesTheTooltip();
    void tooltipFollowsThePointerByItsEvents();
    void firstLookupAsksOnce_data();
    void firstLookupAsksOnce();

private:
    // The profile of `steamId` names the picture at `picturePath`, which is a square of `colour`.
    void serve(uint64_t steamId, const QString& picturePath, QColor colour);
    // The path alone: the cache also sends the query "?xml=1", which requestsFor() is expected to
    // leave out when it counts.
    static QString profilePath(uint64_t steamId) { return QStringLiteral("/profiles/%1").arg(steamId); }
    // Needs a picture that is not null. For one of 32 by 32 it reads pixel (16, 16), which is
    // enough because the served squares have a single colour.
    static QRgb centreOf(const QPixmap& p) { return p.toImage().pixel(p.width() / 2, p.height() / 2); }
    // A tooltip over an active MDI frame, so that it stays open; it goes with the frame's area at cleanup.
    QPointer<PlayerTooltip> tooltip(int slot);
    // A players window on the test's session in `area`, the active sub-window, so that its tooltips open
    // and stay; nullptr when it could not be made active.
    PlayersWindow* activePlayersWindow(QMdiArea& area, IVTRNetChannel& channel);
    // Waits for the cache's answer on that player; false after 5 s.
    bool waitForAvatar(uint64_t steamId, bool* error = nullptr);

    IsolatedSettings m_settings;
    // Tooltips and windows are handed the session and the cache from here without owning them, so
    // cleanup() must drop those users first.
    std::unique_ptr<LocalHttpServer> m_http;
    std::unique_ptr<PlayersSession> m_s;
    std::unique_ptr<PlayerAvatarCache> m_cache;
    std::unique_ptr<QMdiArea> m_area;
    // QPointers, because a tooltip may close and delete itself during a test; its entry is then
    // null and deleting it in cleanup() does nothing.
    QList<QPointer<PlayerTooltip>> m_tips;
};

PlayersWindow* TestPlayerTooltip::activePlayersWindow(QMdiArea& area, IVTRNetChannel& channel)
{
    // The sub-window made for it becomes its owner, so the window dies with `area` and the caller
    // must not delete it.
    auto* window = new PlayersWindow(&channel, m_s->session, m_cache.get());
    QMdiSubWindow* frame = area.addSubWindow(window);
    area.resize(800, 400);
    area.show();
    area.setActiveSubWindow(frame);
    // Activation can depend on events still to be delivered, so this runs the event loop, for at
    // most qWaitFor's default of 5 s.
    return QTest::qWaitFor([&] { return area.activeSubWindow() == frame; }) ? window : nullptr;
}

QPointer<PlayerTooltip> TestPlayerTooltip::tooltip(int slot)
{
    // Made on the first call in a test and reused by later ones, so two tooltips of one test sit
    // over the same active frame.
    if (!m_area) {
        m_area = std::make_unique<QMdiArea>();
        QMdiSubWindow* frame = m_area->addSubWindow(new QWidget);
        m_area->show();
        m_area->setActiveSubWindow(frame);
    }
    QPointer<PlayerTooltip> tip =
        new PlayerTooltip(slot, m_s->session, m_cache.get(), m_area->activeSubWindow());
    m_tips << tip;
    return tip;
}

void TestPlayerTooltip::initTestCase()
{
    // A failure here makes Qt Test skip all the test functions, so none of them runs without an
    // isolated store.
    QVERIFY(m_settings.isValid());
    vtrInitResources();
    globalSettings = new GlobalSettings;
    // The user said yes long ago; firstLookupAsksOnce asks.
    globalSettings->avatarLookups = GlobalSettings::Consent::Given;
}

void TestPlayerTooltip::cleanupTestCase()
{
    delete globalSettings;
    // Set to null so that nothing running later finds a pointer to the deleted record.
    globalSettings = nullptr;
}

void TestPlayerTooltip::init()
{
    m_http = std::make_unique<LocalHttpServer>();
    QVERIFY(m_http->start());
    m_http->status = 404;
    // Written before the cache is created, so the test server's address is in place whenever the
    // cache first reads the setting.
    QSettings{QLatin1String(ConsoleSettings::kOrganization), QLatin1String(ConsoleSettings::kApplication)}
        .setValue(QStringLiteral("settings/steamCommunityHost"), m_http->baseUrl());
    m_s = std::make_unique<PlayersSession>();
    m_cache = std::make_unique<PlayerAvatarCache>();
    // Short timeouts keep the refusal tests quick: one profile and one picture that both time out
    // take about 1 s, well inside the 3 s checked there and the 5 s of waitForAvatar().
    PlayerAvatarCache::Limits limits;
    limits.profile.timeoutMs = limits.picture.timeoutMs = 500;
    m_cache->setLimits(limits);
}

void TestPlayerTooltip::cleanup()
{
    // Users go before what they use: first the tooltips, then the area with its frames, then the
    // cache and the session, and the server last.
    for (const QPointer<PlayerTooltip>& tip : m_tips)
        delete tip.data();
    m_tips.clear();
    m_area.reset();
    m_cache.reset();
    m_s.reset();
    m_http.reset();
    // firstLookupAsksOnce changes this. Restoring it here rather than in the test also covers a
    // test that fails halfway, because cleanup() still runs then.
    globalSettings->avatarLookups = GlobalSettings::Consent::Given;
}

void TestPlayerTooltip::serve(uint64_t steamId, const QString& picturePath, QColor colour)
{
    // The picture's address is absolute, base URL plus `picturePath`, and sits between the
    // avatarIcon markers that the cache looks for.
    LocalHttpServer::Answer profile;
    profile.body = "<?xml version=\"1.0\"?><profile><steamID64>" + QByteArray::number(qulonglong(steamId)) +
                   "</steamID64><avatarIcon><![CDATA[" + (m_http->baseUrl() + picturePath).toUtf8() +
                   "]]></avatarIcon></profile>";
    m_http->routes.insert(profilePath(steamId), profile);
    // An opaque format and lossless PNG bring the colour back exactly, so tests may compare pixels
    // for equality.
    QImage square(32, 32, QImage::Format_RGB32);
    square.fill(colour);
    QBuffer png;
    png.open(QIODevice::WriteOnly);
    square.save(&png, "PNG");
    LocalHttpServer::Answer picture;
    picture.body = png.data();
    m_http->routes.insert(picturePath, picture);
}

bool TestPlayerTooltip::waitForAvatar(uint64_t steamId, bool* error)
{
    // The spy only sees signals emitted from here on. Calling request() first and this afterwards
    // works as long as the cache answers later from the event loop, even when it already knows the
    // answer.
    QSignalSpy ready(m_cache.get(), &PlayerAvatarCache::avatarReady);
    QElapsedTimer clock;
    clock.start();
    // Waits in slices of 50 ms and scans all the signals received so far, so an answer for another
    // player does not end the wait. Argument 0 is the SteamID, argument 1 the error flag.
    while (clock.elapsed() < 5000) {
        for (const QList<QVariant>& args : ready)
            if (args.at(0).toULongLong() == steamId) {
                // `error` is written only when the answer came; after a timeout the caller's value
                // is unchanged.
                if (error)
                    *error = args.at(1).toBool();
                return true;
            }
        ready.wait(50);
    }
    return false;
}

void TestPlayerTooltip::oneLookupPerPlayer()
{
    const uint64_t id = PlayersSession::steamIdOf(7);
    serve(id, QStringLiteral("/pics/7.png"), Qt::red);
    m_s->setPlayer(3, "Wren", id);

    // Three hovers while the first lookup is under way, and one after: one profile, one picture.
    QPointer<PlayerTooltip> first = tooltip(3);
    // The tooltip has already asked for its player by itself, so these two make three requests for
    // one SteamID.
    m_cache->request(id);
    m_cache->request(id);
    QVERIFY(waitForAvatar(id));
    // The picture may reach the tooltip a little after the signal reached the spy, hence the wait;
    // `first` is tested too, since a closed tooltip would be null.
    QTRY_VERIFY_WITH_TIMEOUT(first && first->hasAvatar(), 2000);
    QPointer<PlayerTooltip> second = tooltip(3);
    QVERIFY(second->hasAvatar()); // at once, from the cache
    QCOMPARE(m_http->requestsFor(profilePath(id)), 1);
    QCOMPARE(m_http->requestsFor(QStringLiteral("/pics/7.png")), 1);
    QCOMPARE(m_cache->lookupsStarted(), 1);
    // The profile has to be the first request, because the picture's address is only known from
    // it.
    QVERIFY(m_http->requestLines[0].endsWith(profilePath(id) + QStringLiteral("?xml=1 HTTP/1.1")));
    QCOMPARE(centreOf(*m_cache->picture(id)), QColor(Qt::red).rgb());
}

void TestPlayerTooltip::reusedSlotShowsTheNewPlayer()
{
    const uint64_t leaver = PlayersSession::steamIdOf(7);
    const uint64_t newcomer = PlayersSession::steamIdOf(8);
    serve(leaver, QStringLiteral("/pics/7.png"), Qt::red);
    serve(newcomer, QStringLiteral("/pics/8.png"), Qt::blue);
    m_s->setPlayer(3, "Leaver", leaver);
    // Puts the leaver's picture into the cache, so a tooltip that went by slot instead of by
    // SteamID would show red at once.
    m_cache->request(leaver);
    QVERIFY(waitForAvatar(leaver));

    // The slot goes to another player, without a disconnect in between.
    m_s->setPlayer(3, "Newcomer", newcomer);
    QPointer<PlayerTooltip> tip = tooltip(3);
    // False right after opening, since the newcomer has not been looked up yet; opening the
    // tooltip is what starts that lookup.
    QVERIFY(!tip->hasAvatar());
    QVERIFY(waitForAvatar(newcomer));
    QTRY_VERIFY_WITH_TIMEOUT(tip && tip->hasAvatar(), 2000);
    QCOMPARE(centreOf(*m_cache->picture(newcomer)), QColor(Qt::blue).rgb());
    QCOMPARE(tip->findChild<QLabel*>(QStringLiteral("lblName"))->text(), QStringLiteral("Newcomer"));
}

void TestPlayerTooltip::refusedAnswersEndWithoutHangOrRetry_data()
{
    // A negative `pictureBytes` selects the oversized PNG; otherwise it is the length of a body
    // made of 'x'.
    QTest::addColumn<int>("pictureBytes");
    QTest::addColumn<int>("dribbleMs");
    QTest::addColumn<bool>("answers");
    // One byte past the limit: 1048576 + 1.
    QTest::newRow("picture over 1 MiB") << 1024 * 1024 + 1 << 0 << true;
    // At 30 ms a byte, 1000 bytes would take 30 s, while the timeout is 500 ms. Data that keeps
    // trickling in must not extend the time allowed.
    QTest::newRow("picture a byte at a time") << 1000 << 30 << true;
    QTest::newRow("picture never answered") << 10 << 0 << false;
    // Small and prompt, so only decoding can refuse it.
    QTest::newRow("not a picture") << 100 << 0 << true;
    QTest::newRow("a picture too large to decode") << -1 << 0 << true;
}

void TestPlayerTooltip::refusedAnswersEndWithoutHangOrRetry()
{
    QFETCH(int, pictureBytes);
    QFETCH(int, dribbleMs);
    QFETCH(bool, answers);
    const uint64_t id = PlayersSession::steamIdOf(9);
    serve(id, QStringLiteral("/pics/9.png"), Qt::green);
    // A reference into the server's table: the profile from serve() stays good and only the
    // picture's answer is spoilt, so each row fails at the second request.
    LocalHttpServer::Answer& picture = m_http->routes[QStringLiteral("/pics/9.png")];
    if (pictureBytes >= 0) {
        picture.body = QByteArray(pictureBytes, 'x');
    } else {
        // A few kilobytes that claim 4000 by 4000 pixels.
        QImage huge(4000, 4000, QImage::Format_Mono);
        huge.fill(0);
        QBuffer png;
        png.open(QIODevice::WriteOnly);
        huge.save(&png, "PNG");
        picture.body = png.data();
    }
    picture.dribbleMs = dribbleMs;
    picture.answers = answers;
    m_s->setPlayer(0, "Slow", id);
    // The cache takes its time from this variable, which stands still unless the test moves it, so
    // real delays cannot end the retry block.
    qint64 now = 5000;
    m_cache->setClock([&now] { return now; });

    QElapsedTimer clock;
    clock.start();
    QPointer<PlayerTooltip> tip = tooltip(0);
    bool error = false;
    QVERIFY(waitForAvatar(id, &error));
    QVERIFY(error);
    // A refusal has to come from the 500 ms limits, not from waitForAvatar() running out of time.
    QVERIFY(clock.elapsed() < 3000);
    QVERIFY(tip && !tip->hasAvatar());
    QVERIFY(!m_cache->picture(id));

    // Hovering again soon asks nobody.
    m_cache->request(id);
    // The repeated request still gets its signal, with the error set, from the remembered failure;
    // the unchanged counts below show that the server was not asked.
    QVERIFY(waitForAvatar(id, &error));
    QVERIFY(error);
    QCOMPARE(m_http->requestsFor(profilePath(id)), 1);
    QCOMPARE(m_http->requestsFor(QStringLiteral("/pics/9.png")), 1);
    // Only the cache's own clock ends the block: just before, nobody; just after, once more.
    now += PlayerAvatarCache::kRetryAfterMs - 1;
    m_cache->request(id);
    QVERIFY(waitForAvatar(id, &error));
    QCOMPARE(m_http->requestsFor(profilePath(id)), 1);
    now += 2;
    m_cache->request(id);
    QVERIFY(waitForAvatar(id, &error));
    QVERIFY(error);
    QCOMPARE(m_http->requestsFor(profilePath(id)), 2);
}

void TestPlayerTooltip::profileWithoutPictureGivesOurOwn_data()
{
    // In each row the lookup gets an answer but no picture it may use. That counts as a player
    // without an avatar, not as an error.
    QTest::addColumn<QByteArray>("profile");
    QTest::addColumn<int>("status");
    QTest::newRow("no markers") << QByteArray("<profile><steamID>x</steamID></profile>") << 200;
    // The address is there but its closing marker is missing, so it must not be used.
    QTest::newRow("opening marker only")
        << QByteArray("<avatarIcon><![CDATA[http://127.0.0.1:1/a.png") << 200;
    QTest::newRow("profile missing") << QByteArray() << 404;
    // An unencrypted address on another host must not be followed; the single request counted at
    // the end of the test covers the server's side of that.
    QTest::newRow("plain http elsewhere")
        << QByteArray("<avatarIcon><![CDATA[http://example.org/a.jpg]]></avatarIcon>") << 200;
    // One byte over the limit, 262144 + 1, all of it spaces.
    QTest::newRow("profile over 256 KiB") << QByteArray(256 * 1024 + 1, ' ') << 200;
}

void TestPlayerTooltip::profileWithoutPictureGivesOurOwn()
{
    QFETCH(QByteArray, profile);
    QFETCH(int, status);
    const uint64_t id = PlayersSession::steamIdOf(11);
    LocalHttpServer::Answer answer;
    answer.body = profile;
    answer.status = status;
    m_http->routes.insert(profilePath(id), answer);
    m_s->setPlayer(1, "Faceless", id);

    m_cache->request(id);
    // Starts as true so that the check below passes only if the answer really cleared it.
    bool error = true;
    QVERIFY(waitForAvatar(id, &error));
    QVERIFY(!error);
    QVERIFY(m_cache->picture(id));
    QCOMPARE(m_cache->picture(id)->toImage(), PlayerAvatarCache::defaultAvatar().toImage());
    // Two null images compare equal, so without this the comparison above would also pass if the
    // default picture failed to load.
    QVERIFY(!PlayerAvatarCache::defaultAvatar().isNull());
    QCOMPARE(m_http->requestLines.size(), 1); // our own picture is not fetched
}

void TestPlayerTooltip::hoverOpensAndClosesTheTooltip()
{
    // Declared before the area and therefore destroyed after it, because the window inside the
    // area was given this channel's address.
    RecordingChannel channel;
    QMdiArea area;
    PlayersWindow* window = activePlayersWindow(area, channel);
    QVERIFY(window);
    serve(PlayersSession::steamIdOf(1), QStringLiteral("/pics/1.png"), Qt::red);
    m_s->setPlayer(0, "One", PlayersSession::steamIdOf(1));
    m_s->setPlayer(1, "Two", PlayersSession::steamIdOf(2));
    window->updatePlayerList();
    QTableWidget* table = window->table();
    // Emits the table's signal directly, so the test depends neither on the real pointer nor on
    // where the cells are drawn.
    auto enter = [table](int row, int column) { emit table->cellEntered(row, column); };

    globalSettings->showPlayerTooltips = false;
    enter(0, PlayerTableWriter::kSteamId);
    QVERIFY(!window->tooltip());

    globalSettings->showPlayerTooltips = true;
    enter(0, PlayerTableWriter::kSteamId);
    QPointer<PlayerTooltip> first = window->tooltip();
    QVERIFY(first);
    // Goes through slotOfRow() because a row of the table need not have the same number as the
    // player's slot.
    QCOMPARE(first->playerIndex(), window->slotOfRow(0));
    // The same player's cell again keeps it; another player's replaces it; another column closes it.
    enter(0, PlayerTableWriter::kSteamId);
    QCOMPARE(window->tooltip(), first.data());
    enter(1, PlayerTableWriter::kSteamId);
    // Null as soon as the signal returns: the old tooltip is deleted, not just hidden, before the
    // new one is in use.
    QVERIFY(!first);
    QVERIFY(window->tooltip());
    QCOMPARE(window->tooltip()->playerIndex(), window->slotOfRow(1));
    enter(1, PlayerTableWriter::kName);
    QVERIFY(!window->tooltip());
    // Out of range rows are ignored.
    enter(200, PlayerTableWriter::kSteamId);
    QVERIFY(!window->tooltip());

    // A tooltip closes itself when the players window stops being the active sub-window.
    enter(0, PlayerTableWriter::kSteamId);
    QPointer<PlayerTooltip> tip = window->tooltip();
    QVERIFY(tip);
    QMdiSubWindow* other = area.addSubWindow(new QWidget);
    other->show();
    area.setActiveSubWindow(other);
    QTRY_VERIFY_WITH_TIMEOUT(!tip, 2000);
    QVERIFY(!window->tooltip());
}

void TestPlayerTooltip::tooltipFollowsThePointerByItsEvents()
{
    RecordingChannel channel;
    QMdiArea area;
    PlayersWindow* window = activePlayersWindow(area, channel);
    QVERIFY(window);
    m_s->setPlayer(0, "One", PlayersSession::steamIdOf(1));
    window->updatePlayerList();
    QWidget* surface = window->table()->viewport();
    // In the viewport's coordinates, which are also those that mouseMove() takes for `surface`.
    const QPoint cell =
        window->table()->visualItemRect(window->table()->item(0, PlayerTableWriter::kSteamId)).center();
    const QPoint offset(PlayerTooltip::kOffsetX, PlayerTooltip::kOffsetY);

    // Each pass opens a new tooltip and closes it in one of the two ways: false moves too far
    // down, true sends a Leave event.
    for (const bool leave : {false, true}) {
        QTest::mouseMove(surface, cell);
        emit window->table()->cellEntered(0, PlayerTableWriter::kSteamId);
        QPointer<PlayerTooltip> tip = window->tooltip();
        QVERIFY(tip);
        // Along the row it follows the pointer; leaving the table, or the row's height, closes it.
        QTest::mouseMove(surface, cell + QPoint(30, 2));
        // Compared with the global cursor position, so the tooltip is placed in screen
        // coordinates.
        QTRY_COMPARE(tip->pos(), QCursor::pos() + offset);
        if (leave) {
            // Sent by hand, so the pass does not need the real pointer to leave the window.
            QEvent left(QEvent::Leave);
            QCoreApplication::sendEvent(surface, &left);
        } else {
            // Measured from the cell's centre, 8 pixels beyond the closing distance; the 2 pixels
            // of the move above stay within it.
            QTest::mouseMove(surface, cell + QPoint(30, PlayerTooltip::kCloseDistance + 8));
        }
        QTRY_VERIFY_WITH_TIMEOUT(!tip, 2000);
    }
}

void TestPlayerTooltip::firstLookupAsksOnce_data()
{
    QTest::addColumn<bool>("yes");
    QTest::newRow("yes") << true;
    QTest::newRow("no") << false;
}

void TestPlayerTooltip::firstLookupAsksOnce()
{
    QFETCH(bool, yes);
    globalSettings->avatarLookups = GlobalSettings::Consent::NotAsked;
    const uint64_t first = PlayersSession::steamIdOf(1), second = PlayersSession::steamIdOf(2);
    serve(first, QStringLiteral("/pics/1.png"), Qt::red);
    serve(second, QStringLiteral("/pics/2.png"), Qt::blue);

    // Two hovers before the answer: one question, naming the site, and nothing sent meanwhile.
    m_cache->request(first);
    m_cache->request(second);
    // Both requests have returned by now and the question comes up from the event loop. The macro
    // repeats the assignment until a message box is the active modal widget.
    QMessageBox* question = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((question = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())),
                             2000);
    const QWidgetList windows = QApplication::topLevelWidgets();
    // The active modal widget is only the topmost one, so all visible message boxes are counted to
    // find a second question.
    QCOMPARE(std::count_if(windows.begin(), windows.end(),
                           [](QWidget* w) { return qobject_cast<QMessageBox*>(w) && w->isVisible(); }),
             1);
    QVERIFY2(question->text().contains(QUrl(m_http->baseUrl()).host()), qPrintable(question->text()));
    QVERIFY(m_http->requestLines.isEmpty());

    // Set up before the click, because the answers to both waiting requests could be signalled
    // while click() is still running.
    QSignalSpy ready(m_cache.get(), &PlayerAvatarCache::avatarReady);
    question->button(yes ? QMessageBox::Yes : QMessageBox::No)->click();
    QTRY_COMPARE_WITH_TIMEOUT(ready.count(), 2, 5000);
    for (const QList<QVariant>& args : ready)
        QCOMPARE(args.at(1).toBool(), !yes); // error
    QCOMPARE(globalSettings->avatarLookups,
             yes ? GlobalSettings::Consent::Given : GlobalSettings::Consent::Refused);
    // After a no, both requests end with an error and without a lookup being started.
    QCOMPARE(m_cache->lookupsStarted(), yes ? 2 : 0);
    bool error = false;

    // The answer holds: a later lookup neither asks nor, after a no, contacts the site.
    m_cache->request(PlayersSession::steamIdOf(3));
    QVERIFY(waitForAvatar(PlayersSession::steamIdOf(3), &error));
    QVERIFY(!QApplication::activeModalWidget());
    if (!yes)
        QVERIFY(m_http->requestLines.isEmpty());
}

// The class is declared in this source file, so moc's output has to be included after it for the
// slots to be found and run.
QTEST_MAIN(TestPlayerTooltip)
#include "tst_playertooltip.moc"
