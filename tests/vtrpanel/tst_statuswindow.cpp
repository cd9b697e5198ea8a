/*
 * Drives a status window through its public calls and compares its labels, log, ping traffic and
 * stored geometry with expected values. Before each test init() builds a new window around one
 * shared session, which the tests fill by hand, and one shared channel, which notes what is sent
 * instead of delivering it. Session figures reach the labels when a test invokes updateInfo, while
 * log text goes in through addStatusText or addErrorText and has to be flushed before the document
 * is read. The ping and countdown tests replace the clock, so that the times they expect come out
 * exact. Tests that place the window in an MDI area have to take it out again, because the fixture
 * owns it.
 */
#include "boundedtextview.h"
#include "consolesettings.h"
#include "consoletestsupport.h"
#include "isolatedsettings.h"
#include "ivtrnetchannel.h"
#include "sessionstate.h"
#include "readablecolor.h"
#include "statuswindow.h"
#include "steppedclock.h"
#include "subwindowgeometry.h"

#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QSettings>
#include <QTextBlock>
#include <QtTest>

#include <cstring>
#include <memory>

namespace {

// Writes down what the status window sends.
class RecordingChannel : public IVTRNetChannel
{
public:
    void SendDatagram(ByteBufWrite&) override {}
    void SendFrame(ByteBufWrite&) override {}
    // Keeps one entry per message, its name and the transport asked for, such as "clc_ping udp".
    // The message fields are not kept, so tests can check what was sent and how, but not its
    // content.
    void SendNetMessage(IVTRNetMessage& msg, bool overUdp) override
    {
        sent << QStringLiteral("%1 %2").arg(QLatin1String(msg.GetName()), overUdp ? "udp" : "tcp");
    }
    QStringList sent;
};

// Opens the settings under the organization and application names from ConsoleSettings, so a test
// can plant values before loadState() and look at what saveState() wrote.
QSettings store()
{
    return QSettings{QLatin1String(ConsoleSettings::kOrganization),
                     QLatin1String(ConsoleSettings::kApplication)};
}

} // namespace

class TestStatusWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    // Qt Test calls the slot ending in _data to fill a table, then runs the slot of the same name
    // once for each row. init() and cleanup() run around each row too, so rows do not share a
    // window.
    void limits_data();
    void limits();
    void timeLeft_data();
    void timeLeft();
    void pingCycle();
    void errorLinesAreRed();
    void logKeepsTheReadersPlace_data();
    void logKeepsTheReadersPlace();
    void geometry_data();
    void geometry();
    void repeatedLinesAreCounted_data();
    void repeatedLinesAreCounted();
    void logKeepsItsLastLines();
    void closedSessionIsNotPingedAndLooksStale();
    void defaultSizeShowsTheLimits();
    void timeLeftCountsDownBetweenUpdates();

private:
    // Finds a label by its object name and gives null when there is none. The tests use the result
    // unchecked, so renaming a label in the window means renaming it here.
    QLabel* label(const char* name) { return m_window->findChild<QLabel*>(QLatin1String(name)); }
    BoundedTextView* log() { return m_window->findChild<BoundedTextView*>(QStringLiteral("textEdit")); }
    // The log as a list of finished lines. Flushing first brings text that is still waiting into
    // the document. The text ends with a line end, so the split leaves one empty string at the
    // back: "a\nb\n" gives "a", "b" and "", and the last is dropped.
    QStringList lines()
    {
        log()->flush();
        QStringList all = log()->toPlainText().split(QLatin1Char('\n'));
        all.removeLast(); // after the last line end
        return all;
    }

    std::unique_ptr<IsolatedSettings> m_settings;
    SessionState m_session;
    RecordingChannel m_channel;
    // Holds plain pointers to m_channel and m_session. It is declared after them and so destroyed
    // before them; keep that order.
    std::unique_ptr<StatusWindow> m_window;
};

// The session and the channel live as long as the test object, so they are emptied here, or one
// test's figures and sent messages would show up in the next. The settings are isolated before the
// window is built, so that the window's whole life falls within them.
void TestStatusWindow::init()
{
    m_settings = std::make_unique<IsolatedSettings>();
    m_session.reset();
    m_channel.sent.clear();
    m_window = std::make_unique<StatusWindow>(&m_channel, &m_session);
}

// Takes things down in the reverse order: the window goes while the isolated settings still stand.
// The clock is put back here because a failed check leaves its test early, and cleanup() still
// runs then.
void TestStatusWindow::cleanup()
{
    m_window.reset();
    FakeClock::restore();
    m_settings.reset();
}

// A limit of 0 is left out of the text, except the time limit, which then reads "No time limit".
// The others follow in a fixed order: rounds, team score, frags. The time left is worked out as in
// formatTimeLeft: 725 s is 12 * 60 + 5, so "12m:05s", and 3725 s is 3600 + 2 * 60 + 5, so
// "1h:02m:05s".
void TestStatusWindow::limits_data()
{
    QTest::addColumn<int>("timeLimit");
    QTest::addColumn<int>("timeLeft");
    QTest::addColumn<int>("maxRounds");
    QTest::addColumn<int>("teamScoreLimit");
    QTest::addColumn<int>("fragLimit");
    QTest::addColumn<int>("fragsLeft");
    QTest::addColumn<QString>("text");

    QTest::newRow("none") << 0 << 0 << 0 << 0 << 0 << 0 << "Limits: No time limit";
    QTest::newRow("time over") << 20 << -5 << 0 << 0 << 0 << 0 << "Limits: 20 min (00m:00s left)";
    QTest::newRow("time and team score")
        << 30 << 725 << 0 << 3 << 0 << 0 << "Limits: 30 min (12m:05s left), 3 team score";
    QTest::newRow("rounds before frags")
        << 0 << 0 << 5 << 0 << 50 << 17 << "Limits: No time limit, 5 rounds, 50 frags (17 remaining)";
    QTest::newRow("all, in order")
        << 45 << 3725 << 2 << 4 << 30 << 9
        << "Limits: 45 min (1h:02m:05s left), 2 rounds, 4 team score, 30 frags (9 remaining)";
}

void TestStatusWindow::limits()
{
    QFETCH(int, timeLimit);
    QFETCH(int, timeLeft);
    QFETCH(int, maxRounds);
    QFETCH(int, teamScoreLimit);
    QFETCH(int, fragLimit);
    QFETCH(int, fragsLeft);
    QFETCH(QString, text);

    m_session.timeLimit = timeLimit;
    m_session.timeLeft = timeLeft;
    m_session.maxRounds = maxRounds;
    m_session.teamScoreLimit = teamScoreLimit;
    m_session.fragLimit = fragLimit;
    m_session.fragsLeft = fragsLeft;
    // Tied to the frag limit so that the rows cover both friendly fire texts without a column of
    // their own: the rows with 50 and 30 frags expect Yes, the others No.
    m_session.friendlyFire = fragLimit != 0;
    // The byte f6 is an o with diaeresis in Latin-1 and not valid UTF-8 on its own, so the label
    // only matches below when the map name is read as Latin-1.
    std::strcpy(m_session.mapName, "ctf_tw\xf6");
    // Called by name through the meta-object. Window and test share a thread, so the slot has
    // finished when this returns and the labels can be read at once. A renamed slot would still
    // compile and fail only at run time.
    QMetaObject::invokeMethod(m_window.get(), "updateInfo");

    QCOMPARE(label("lblLimits")->text(), text);
    QCOMPARE(label("lblMap")->text(), QStringLiteral("Map: ctf_tw\u00f6"));
    QCOMPARE(label("lblFriendlyFire")->text(),
             fragLimit ? QStringLiteral("Friendly Fire: Yes") : QStringLiteral("Friendly Fire: No"));
}

// Minutes and seconds have two digits, hours and days have no padding, and the larger units appear
// only once they are reached. Negative input counts as 0. The last row, 345599 s, is one second
// short of four days, the largest value each smaller unit can show together.
void TestStatusWindow::timeLeft_data()
{
    QTest::addColumn<int>("seconds");
    QTest::addColumn<QString>("text");
    QTest::newRow("nothing left") << 0 << "00m:00s";
    QTest::newRow("negative") << -5 << "00m:00s";
    QTest::newRow("minutes") << 184 << "03m:04s";
    QTest::newRow("an hour exactly") << 3600 << "1h:00m:00s";
    QTest::newRow("hours") << 2 * 3600 + 3 * 60 + 4 << "2h:03m:04s";
    QTest::newRow("a day, an hour, a minute, a second") << 86400 + 3600 + 61 << "1d:1h:01m:01s";
    QTest::newRow("days") << 86400 + 2 * 3600 + 3 * 60 + 4 << "1d:2h:03m:04s";
    QTest::newRow("many hours of days") << 3 * 86400 + 23 * 3600 + 59 * 60 + 59 << "3d:23h:59m:59s";
}

void TestStatusWindow::timeLeft()
{
    QFETCH(int, seconds);
    QFETCH(QString, text);
    QCOMPARE(StatusWindow::formatTimeLeft(seconds), text);
}

void TestStatusWindow::pingCycle()
{
    // With the clock set by hand, the round trip is exactly the difference between the two set
    // times, whatever the speed of the machine.
    FakeClock::install();
    QCOMPARE(m_channel.sent, QStringList()); // the constructor sends nothing

    // Eleven answers of 1..11 ms: the average covers the last ten, 2..11 ms.
    for (int i = 1; i <= 11; ++i) {
        FakeClock::set(10.0 * i);
        m_window->sendPing();
        FakeClock::set(10.0 * i + i / 1000.0);
        m_window->pingResponse(i, 24);
    }
    // Each sendPing() sends one message at once. The average below is (2 + 3 + ... + 11) / 10 = 65
    // / 10 = 6.50 ms; with the first answer still counted it would be 66 / 11 = 6.00 ms. The
    // sample count stays at 10 although eleven answers came.
    QCOMPARE(m_channel.sent.size(), 11);
    QCOMPARE(m_channel.sent.first(), QStringLiteral("clc_ping udp"));
    QCOMPARE(label("lblPing")->text(), QStringLiteral("Ping: 11.00ms, Avg: 6.50ms"));
    QCOMPARE(label("lblPlayers")->text(), QStringLiteral("Players: 11/24"));
    QCOMPARE(m_session.pingSampleCount, 10);

    // A late answer is measured against the latest ping.
    FakeClock::set(200.0);
    m_window->sendPing();
    m_window->sendPing();
    FakeClock::set(200.004);
    // The answer comes 4 ms after the pings at 200.0. Only the start of the label is compared, so
    // the average is left open here.
    m_window->pingResponse(0, 0);
    QVERIFY(label("lblPing")->text().startsWith(QStringLiteral("Ping: 4.00ms, ")));
}

void TestStatusWindow::errorLinesAreRed()
{
    // Taken from the palette rather than written as a fixed colour, so the check holds under a
    // light or a dark theme.
    const QColor normal = log()->palette().color(QPalette::Text);
    m_window->addErrorText(QStringLiteral("The sound output could not be opened: no device\n"));
    m_window->addStatusText(QStringLiteral("Connection established.\n"));
    log()->flush();

    const QTextBlock error = log()->document()->firstBlock();
    const QTextBlock status = error.next();
    QCOMPARE(error.text(), QStringLiteral("The sound output could not be opened: no device"));
    // Red, as dark as the base needs to read it.
    QCOMPARE(error.begin().fragment().charFormat().foreground().color(),
             readablecolor::fixedOn(QColor(255, 0, 0), log()->palette().color(QPalette::Base)));
    QCOMPARE(status.text(), QStringLiteral("Connection established."));
    QCOMPARE(status.begin().fragment().charFormat().foreground().color(), normal);
}

// The rows with four and five steps stand on either side of the limit up to which the view still
// follows new text. In the last row the view is at the end, but a selection alone is enough to
// hold it there.
void TestStatusWindow::logKeepsTheReadersPlace_data()
{
    QTest::addColumn<int>("stepsUp");
    QTest::addColumn<bool>("select");
    QTest::addColumn<bool>("follows");
    QTest::newRow("at the end") << 0 << false << true;
    QTest::newRow("four steps up still follows") << 4 << false << true;
    QTest::newRow("five steps up stays") << 5 << false << false;
    QTest::newRow("far up stays") << 1000 << false << false;
    QTest::newRow("selection at the end stays") << 0 << true << false;
}

void TestStatusWindow::logKeepsTheReadersPlace()
{
    QFETCH(int, stepsUp);
    QFETCH(bool, select);
    QFETCH(bool, follows);

    // The scroll range depends on the size of the view and its layout, so the window gets a fixed
    // size and is really shown before the bar is read.
    m_window->resize(295, 191);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    for (int i = 0; i < 2000; ++i)
        m_window->addStatusText(QStringLiteral("line %1\n").arg(i));
    log()->flush();
    QScrollBar* bar = log()->verticalScrollBar();
    // The "far up" row goes back 1000 steps. With a shorter range the bar would stop at its
    // minimum and the row would test another place than it says.
    QVERIFY(bar->maximum() > 1000);
    // Following shows the cursor on the empty last line, which leaves the view within the slack of the end.
    QVERIFY(bar->maximum() - bar->value() <= StatusWindow::kFollowSlack);

    if (select) {
        // A new cursor on a document stands at its start, so this selects the first word, far from
        // the visible end.
        QTextCursor c(log()->document());
        c.movePosition(QTextCursor::NextWord, QTextCursor::KeepAnchor);
        log()->setTextCursor(c);
    }
    // Set after the selection, because setting the text cursor can scroll the view towards it and
    // would undo the chosen place.
    bar->setValue(bar->maximum() - stepsUp);
    const int before = bar->value();
    const int selectionStart = log()->textCursor().selectionStart();
    const int selectionEnd = log()->textCursor().selectionEnd();

    m_window->addStatusText(QStringLiteral("news\n"));
    log()->flush();
    if (follows) {
        QVERIFY(bar->maximum() - bar->value() <= StatusWindow::kFollowSlack);
        QVERIFY(bar->value() >= before);
    } else {
        // A reader who scrolled away or selected something keeps the exact scroll value, not
        // merely a place nearby.
        QCOMPARE(bar->value(), before);
        if (select) {
            QCOMPARE(log()->textCursor().selectionStart(), selectionStart);
            QCOMPARE(log()->textCursor().selectionEnd(), selectionEnd);
        }
    }
    QVERIFY(log()->toPlainText().endsWith(QStringLiteral("line 1999\nnews\n")));
}

// Size and position are each taken as a pair or not at all. A width of 0 makes the stored height
// of 240 count for nothing, so 250 by 150 stays while the position 30, 40 is still used. For a
// position 0 is a real value, but -99999 counts as missing, and then the y of 40 is dropped as
// well.
void TestStatusWindow::geometry_data()
{
    QTest::addColumn<QVariantList>("stored"); // width, height, x, y; invalid = not stored
    QTest::addColumn<QRect>("frame");

    const QRect start(5, 6, 250, 150);
    QTest::newRow("nothing stored") << QVariantList{QVariant(), QVariant(), QVariant(), QVariant()} << start;
    QTest::newRow("all four") << QVariantList{320, 240, 30, 40} << QRect(30, 40, 320, 240);
    QTest::newRow("size only") << QVariantList{320, 240, QVariant(), QVariant()} << QRect(5, 6, 320, 240);
    QTest::newRow("a zero width keeps the size") << QVariantList{0, 240, 30, 40} << QRect(30, 40, 250, 150);
    QTest::newRow("x at 0 is a position")
        << QVariantList{QVariant(), QVariant(), 0, 40} << QRect(0, 40, 250, 150);
    QTest::newRow("one coordinate missing") << QVariantList{320, 240, -99999, 40} << QRect(5, 6, 320, 240);
}

void TestStatusWindow::geometry()
{
    QFETCH(QVariantList, stored);
    QFETCH(QRect, frame);

    // In the order of the values in the "stored" column; the two are matched by index.
    const char* const keys[4] = {"width", "height", "x", "y"};
    {
        QSettings s = store();
        for (int i = 0; i < 4; ++i) {
            // An invalid entry is not written at all, so loadState() meets a key that is absent,
            // which differs from one that holds 0.
            if (stored[i].isValid())
                s.setValue(QStringLiteral("windows/status/") + QLatin1String(keys[i]), stored[i]);
        }
    }

    // Without a frame there is nothing to load into or save from.
    m_window->loadState();
    m_window->saveState();
    // Saving without a frame must not add a width: the key exists only if the row itself stored
    // one, a stored 0 included.
    QCOMPARE(store().contains(QStringLiteral("windows/status/width")), stored[0].isValid());

    QMdiArea area;
    area.resize(800, 600);
    QMdiSubWindow* sub = area.addSubWindow(m_window.get());
    // The starting frame of the table. Whatever a row does not replace has to come out as 5, 6,
    // 250, 150.
    sub->setGeometry(QRect(5, 6, 250, 150));
    m_window->loadState();
    QCOMPARE(sub->geometry(), frame);

    // A geometry that no row uses, so the values read back can only come from this saveState() and
    // not from the planted ones.
    sub->setGeometry(QRect(11, 12, 213, 114));
    m_window->saveState();
    QSettings s = store();
    s.beginGroup(SubWindowGeometry::group(QStringLiteral("status")));
    QCOMPARE(QRect(s.value("x").toInt(), s.value("y").toInt(), s.value("width").toInt(),
                   s.value("height").toInt()),
             QRect(11, 12, 213, 114));
    s.endGroup();

    // Adding the window to the area gave it a parent that would delete it, while m_window owns it
    // too. Removing it and clearing the parent leaves m_window as the only owner before the area
    // is destroyed.
    area.removeSubWindow(m_window.get());
    m_window->setParent(nullptr);
}

void TestStatusWindow::repeatedLinesAreCounted_data()
{
    // Each piece: 'e' for an error line or 's' for a status line, then its text.
    QTest::addColumn<QStringList>("pieces");
    QTest::addColumn<QStringList>("shown");
    const QString cannot = QStringLiteral("Cannot send message clc_ping because socket is not connected.");
    QStringList twelve;
    for (int i = 0; i < 12; ++i)
        twelve << QLatin1Char('e') + cannot + QLatin1Char('\n');
    QTest::newRow("twelve in a row") << twelve << QStringList{cannot + QStringLiteral(" (\u00d712)")};
    // Only a line equal to the one directly before it is counted, so the "a" after "b" starts anew
    // and the next one makes it two.
    QTest::newRow("another line between")
        << QStringList{"sa\n", "sb\n", "sa\n", "sa\n"} << QStringList{"a", "b", "a (\u00d72)"};
    QTest::newRow("same text, other colour") << QStringList{"sa\n", "ea\n"} << QStringList{"a", "a"};
    // The whole line is compared, not the last piece written: "Connection: " and "a" make one
    // line, which differs from the "a" that follows.
    QTest::newRow("a line written in parts is no repeat")
        << QStringList{"sConnection: ", "sa\n", "sa\n"} << QStringList{"Connection: a", "a"};
}

void TestStatusWindow::repeatedLinesAreCounted()
{
    QFETCH(QStringList, pieces);
    QFETCH(QStringList, shown);
    for (const QString& piece : pieces) {
        // The first letter only picks the call and is cut off before the text is added.
        if (piece.startsWith(QLatin1Char('e')))
            m_window->addErrorText(piece.mid(1));
        else
            m_window->addStatusText(piece.mid(1));
    }
    QCOMPARE(lines(), shown);
    // A counted error line stays red.
    if (pieces.first().startsWith(QLatin1Char('e')))
        QCOMPARE(log()->document()->firstBlock().begin().fragment().charFormat().foreground().color(),
                 readablecolor::fixedOn(QColor(255, 0, 0), log()->palette().color(QPalette::Base)));
}

void TestStatusWindow::logKeepsItsLastLines()
{
    m_window->setLineLimit(50);
    for (int i = 0; i < 120; ++i)
        m_window->addStatusText(QStringLiteral("line %1\n").arg(i));
    const QStringList kept = lines();
    QCOMPARE(kept.size(), 50);
    QCOMPARE(kept.first(), QStringLiteral("line 70"));
    QCOMPARE(kept.last(), QStringLiteral("line 119"));
}

void TestStatusWindow::closedSessionIsNotPingedAndLooksStale()
{
    // Made before any login: nothing to ping, nothing live.
    QVERIFY(!m_window->isPinging());
    m_window->setLive(true);
    QVERIFY(m_window->isPinging());
    QVERIFY(label("lblPing")->isEnabled());
    // Gives the player label a figure, 12 of 32, that can be recognised after the session has
    // closed.
    m_window->pingResponse(12, 32);

    m_window->setLive(false);
    QVERIFY(!m_window->isPinging());
    // The last figures stay readable, greyed out as not live.
    for (const char* name : {"lblPing", "lblPlayers", "lblMap", "lblLimits"})
        QVERIFY2(!label(name)->isEnabled() && !label(name)->toolTip().isEmpty(), name);
    QCOMPARE(label("lblPlayers")->text(), QStringLiteral("Players: 12/32"));
    // Going live again has to undo the greying, not just start the pings.
    m_window->setLive(true);
    QVERIFY(label("lblPlayers")->isEnabled());
}

void TestStatusWindow::timeLeftCountsDownBetweenUpdates()
{
    SteppedClock::install();
    m_session.timeLimit = 30;
    m_session.timeLeft = 725;
    // From here to the end of the test the window is live, and the figures are shown against the
    // stepped clock.
    m_window->setLive(true);
    QMetaObject::invokeMethod(m_window.get(), "updateInfo");
    QCOMPARE(label("lblLimits")->text(), QStringLiteral("Limits: 30 min (12m:05s left)"));
    // Every second on its own, until the server's next figure.
    SteppedClock::advance(3.2);
    // No updateInfo comes in between: the wait runs the event loop, and the window has to redraw
    // the label by itself. Of the 3.2 s only the three whole seconds show, so 725 becomes 722,
    // which is 12m:02s.
    QTRY_COMPARE_WITH_TIMEOUT(label("lblLimits")->text(), QStringLiteral("Limits: 30 min (12m:02s left)"), 3000);
    // A new figure from the server replaces the countdown and starts it afresh: 700 s is 11m:40s,
    // with nothing taken off for the seconds already counted.
    m_session.timeLeft = 700;
    QMetaObject::invokeMethod(m_window.get(), "updateInfo");
    QCOMPARE(label("lblLimits")->text(), QStringLiteral("Limits: 30 min (11m:40s left)"));
    // Never below zero while the server is late with the next map.
    SteppedClock::advance(800);
    QTRY_COMPARE_WITH_TIMEOUT(label("lblLimits")->text(), QStringLiteral("Limits: 30 min (00m:00s left)"), 3000);
    // The window stops being live before the clock goes back. cleanup() calls only
    // FakeClock::restore(), so this clock is put back by the test that installed it.
    m_window->setLive(false);
    SteppedClock::restore();
}

void TestStatusWindow::defaultSizeShowsTheLimits()
{
    m_session.timeLimit = 30;
    // 1749 s is 29 * 60 + 9, so the label has to fit "Limits: 30 min (29m:09s left), 3 team
    // score", a long but ordinary text.
    m_session.timeLeft = 1749;
    m_session.teamScoreLimit = 3;
    QMetaObject::invokeMethod(m_window.get(), "updateInfo");
    m_window->setWindowTitle(QStringLiteral("Status: Vantor Demo Server"));
    // Placed as the main window places it, with no stored geometry.
    QMdiArea area;
    area.resize(811, 600);
    area.addSubWindow(m_window.get());
    // Taken out again whatever the outcome, before the area would delete it.
    struct Unplace
    {
        QMdiArea& area;
        QWidget* window;
        // Locals are destroyed in reverse order, so this runs before the area's destructor, also
        // when a QVERIFY below returns early. It has to stay declared after the area.
        ~Unplace()
        {
            area.removeSubWindow(window);
            window->setParent(nullptr);
        }
    } unplace{area, m_window.get()};
    area.show();
    m_window->show();
    // The widths compared below are final only once the layout has run for the shown window.
    QVERIFY(QTest::qWaitForWindowExposed(&area));
    QLabel* limits = label("lblLimits");
    QVERIFY2(limits->fontMetrics().horizontalAdvance(limits->text()) <= limits->contentsRect().width(),
             qPrintable(limits->text()));
    // The frame's title bar also holds its icon and three buttons.
    QVERIFY(m_window->fontMetrics().horizontalAdvance(m_window->windowTitle()) + 120 <= m_window->width());
}

QTEST_MAIN(TestStatusWindow)
#include "tst_statuswindow.moc"
