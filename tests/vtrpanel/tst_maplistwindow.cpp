#include "clc_rcon.h"
#include "clc_requestmaplist.h"
#include "consoletestsupport.h"
#include "isolatedsettings.h"
#include "ivtrnetchannel.h"
#include "mapdatatree.h"
#include "maplistwindow.h"
#include "vtrresources.h"

#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include <memory>

// Keeps what a window sends, decoded again.
class RecordingChannel : public IVTRNetChannel
{
public:
    void SendDatagram(ByteBufWrite&) override {}
    void SendFrame(ByteBufWrite&) override {}
    void SendNetMessage(IVTRNetMessage& msg, bool overUdp) override
    {
        QVERIFY(!overUdp);
        sent << payloadOf(msg);
    }
    QList<CLC_RequestMapList> requests() const
    {
        QList<CLC_RequestMapList> list;
        for (const QByteArray& p : sent) {
            ByteBufRead r(reinterpret_cast<const uint8_t*>(p.constData()), p.size());
            if (r.readU8() != CLC_RequestMapList::kType)
                continue;
            CLC_RequestMapList m;
            m.ReadFields(r);
            list << m;
        }
        return list;
    }
    QStringList commands() const
    {
        QStringList list;
        for (const QByteArray& p : sent) {
            ByteBufRead r(reinterpret_cast<const uint8_t*>(p.constData()), p.size());
            if (r.readU8() != CLC_Rcon::kType)
                continue;
            CLC_Rcon m;
            m.ReadFields(r);
            list << QString::fromUtf8(m.command);
        }
        return list;
    }
    QList<QByteArray> sent;
};

// The map list window: its requests and their numbers, how answers fill the list, the preview, and
// Change Map.
class TestMapListWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void requestsAndAnswers();
    void answerIsBoundedAndOneRowPerName();
    void previewFollowsTheSelection();
    void changeMap_data();
    void changeMap();

private:
    // A window placed in an MDI area as the main window does it.
    MapListWindow* open(QMdiArea& area, RecordingChannel& channel)
    {
        auto* w = new MapListWindow(&channel);
        area.addSubWindow(w);
        w->loadState();
        return w;
    }

    IsolatedSettings m_settings;
    MapDataTree m_tree;
};

void TestMapListWindow::initTestCase()
{
    QVERIFY(m_settings.isValid());
    QVERIFY(m_tree.isValid());
    vtrInitResources();
    QVERIFY(MapDataTree::putPicture(m_tree.dataPath(QStringLiteral("images/maps/cp_shown.jpg")),
                                    QSize(320, 240), 0xff20a040));
}

void TestMapListWindow::requestsAndAnswers()
{
    QMdiArea area;
    RecordingChannel channel;
    MapListWindow* w = open(area, channel);
    auto* list = w->findChild<QListWidget*>(QStringLiteral("lstMaps"));
    const unsigned int first = MapListWindow::requestCounter();

    // Opening asks for the map cycle; switching asks for all maps with the next number.
    QCOMPARE(channel.requests().size(), 1);
    QCOMPARE(int(channel.requests().at(0).listKind), 0);
    w->findChild<QRadioButton*>(QStringLiteral("optAllMaps"))->setChecked(true);
    QCOMPARE(channel.requests().size(), 2);
    QCOMPARE(int(channel.requests().at(1).listKind), 1);
    QCOMPARE(channel.requests().at(1).requestNumber, first + 1);

    // One answer in three messages of the same number: all 70 names in order.
    for (int i = 0; i < 70; ++i)
        w->addMapListItem(first, QStringLiteral("map_%1").arg(i));
    QCOMPARE(list->count(), 70);
    QCOMPARE(list->item(69)->text(), QStringLiteral("map_69"));
    // The answer to the newer request clears the old names with its first name; a late old one appends.
    w->addMapListItem(first + 1, QStringLiteral("cp_new"));
    QCOMPARE(list->count(), 1);
    w->addMapListItem(first, QStringLiteral("cp_late"));
    QCOMPARE(list->count(), 2);

    // An answer that claims a huge number clears nothing after it for good: the next request starts anew.
    w->addMapListItem(0xffffffffu, QStringLiteral("cp_hostile"));
    QCOMPARE(list->count(), 1);
    w->findChild<QRadioButton*>(QStringLiteral("optMapCycle"))->setChecked(true);
    w->addMapListItem(MapListWindow::requestCounter(), QStringLiteral("cp_cycle"));
    QCOMPARE(list->count(), 1);
    QCOMPARE(list->item(0)->text(), QStringLiteral("cp_cycle"));
    // So does a new connection.
    w->addMapListItem(0xffffffffu, QStringLiteral("cp_hostile"));
    MapListWindow::resetResponses();
    w->addMapListItem(1, QStringLiteral("cp_first"));
    QCOMPARE(list->count(), 1);

    // A window opened later goes on with the numbers (and asks for the map cycle, as the last one was left).
    delete w->parentWidget();
    RecordingChannel second;
    MapListWindow* again = open(area, second);
    QCOMPARE(second.requests().size(), 1);
    QCOMPARE(int(second.requests().at(0).listKind), 0);
    QCOMPARE(second.requests().at(0).requestNumber, first + 3);
    Q_UNUSED(again);
}

void TestMapListWindow::answerIsBoundedAndOneRowPerName()
{
    MapListWindow w(nullptr);
    auto* list = w.findChild<QListWidget*>(QStringLiteral("lstMaps"));
    QSignalSpy status(&w, &MapListWindow::statusText);
    const unsigned int n = MapListWindow::highestResponseNumber() + 1;
    w.addMapListItem(n, QStringLiteral("two\nrows"));
    QCOMPARE(list->item(0)->text(), QString::fromUtf8("two\u21b5rows"));
    for (int i = 1; i < MapListWindow::kMaxMaps + 50; ++i)
        w.addMapListItem(n, QStringLiteral("map_%1").arg(i));
    QCOMPARE(list->count(), MapListWindow::kMaxMaps);
    QCOMPARE(status.count(), 1); // the cut, said once
}

void TestMapListWindow::previewFollowsTheSelection()
{
    MapListWindow w(nullptr);
    auto* list = w.findChild<QListWidget*>(QStringLiteral("lstMaps"));
    auto* preview = w.findChild<QLabel*>(QStringLiteral("lblMapPreview"));
    w.addMapListItem(MapListWindow::highestResponseNumber() + 1, QStringLiteral("cp_shown"));
    w.addMapListItem(MapListWindow::highestResponseNumber(), QStringLiteral("cp_nopicture"));

    list->setCurrentRow(0);
    QCOMPARE(w.previewPath(), m_tree.dataPath(QStringLiteral("images/maps/cp_shown.jpg")));
    QCOMPARE(preview->pixmap(Qt::ReturnByValue).toImage().pixelColor(160, 120).green() > 120,
             true); // the file's picture
    list->setCurrentRow(1);
    QCOMPARE(w.previewPath(), QString()); // the built-in picture
    QCOMPARE(preview->pixmap(Qt::ReturnByValue).size(), QSize(320, 240));
    w.clearMapList();
    QCOMPARE(w.previewPath(), QString());
}

void TestMapListWindow::changeMap_data()
{
    QTest::addColumn<QString>("map");
    QTest::addColumn<bool>("usable");
    QTest::addColumn<bool>("confirm");
    QTest::addColumn<QStringList>("commands");

    QTest::newRow("confirmed") << "cp_shown" << true << true << QStringList{"changelevel cp_shown"};
    QTest::newRow("declined") << "cp_shown" << true << false << QStringList();
    // A name that could carry a second command never reaches the console.
    QTest::newRow("not a plain name") << "cp_x; quit" << false << true << QStringList();
}

void TestMapListWindow::changeMap()
{
    QFETCH(QString, map);
    QFETCH(bool, usable);
    QFETCH(bool, confirm);
    QFETCH(QStringList, commands);
    RecordingChannel channel;
    MapListWindow w(&channel);
    auto* button = w.findChild<QPushButton*>(QStringLiteral("cmdChangeMap"));
    QVERIFY(!button->isEnabled()); // nothing selected
    w.addMapListItem(MapListWindow::highestResponseNumber() + 1, map);
    w.findChild<QListWidget*>(QStringLiteral("lstMaps"))->setCurrentRow(0);
    QCOMPARE(button->isEnabled(), usable);

    auto asked = std::make_shared<QString>();
    if (usable) {
        QTimer::singleShot(0, [asked, confirm] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            *asked = box->text();
            box->button(confirm ? QMessageBox::Yes : QMessageBox::No)->click();
        });
    }
    w.changeMapClicked();
    QCOMPARE(asked->contains(map), usable);
    QCOMPARE(channel.commands(), commands);
}

QTEST_MAIN(TestMapListWindow)
#include "tst_maplistwindow.moc"
