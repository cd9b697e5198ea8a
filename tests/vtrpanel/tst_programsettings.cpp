/*
 * Tests the program's settings dialog against the globalSettings record and the settings store.
 * The tests find widgets by object name through child(), edit them, press a button of the dialog
 * and compare the record or the store; edits must stay in the dialog until Apply or OK. A table of
 * control cases drives the check that a control reaches its own member, and further tests cover
 * the consent for avatars, log file names, the sub-window's life and the unban commands per game.
 * main() is written out because okWritesTheStoreAtOnce starts this same executable again as a
 * separate reader of the store.
 */
#include "consoletestsupport.h"
#include "globalsettings.h"
#include "isolatedsettings.h"
#include "mainwindow.h"
#include "programsettings.h"
#include "sessionstate.h"
#include "subwindowhost.h"
#include "unbancommands.h"
#include "unbancommandseditor.h"

#include <QAction>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTableWidget>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// The second process of okWritesTheStoreAtOnce: prints one key of the settings store found in a folder.
constexpr char kPrintKeyVariable[] = "VTR_TEST_PRINT_SETTING";
// The folder above the one that holds the settings file, since QSettings adds the organisation's
// folder to the path by itself.
constexpr char kStoreDirVariable[] = "VTR_TEST_SETTINGS_DIR";

// Finds a descendant at any depth whose type and object name both match. A miss ends the whole run
// with the name in the message, so callers use the result without a null check. The widget still
// belongs to `w`.
template <class T> T* child(QWidget& w, const char* name)
{
    T* found = w.findChild<T*>(QLatin1String(name));
    if (!found)
        qFatal("no %s", name);
    return found;
}

// One row of eachControlWritesItsMember: an edit made in the dialog, and the value one member of
// the record must have after Apply.
struct ControlCase
{
    // Names the test row; it is also the object name of the control that the row edits.
    const char* name;
    std::function<void(QWidget&)> edit;
    // Returns a QVariant so that flags, numbers, texts and lists go through the same comparison.
    std::function<QVariant(const GlobalSettings&)> member;
    // Has to differ from the member's default, because the test first checks that the edit alone
    // has not produced it.
    QVariant expected;
};

// Built once and returned by reference, so an index handed out by the data function means the same
// row in the test.
const std::vector<ControlCase>& controlCases()
{
    // Toggling starts from the default, so the expected value is the opposite of it:
    // chkAdminChatFlashWindow and chkPlayerTooltips start checked and therefore expect false.
    auto check = [](const char* name) { return [name](QWidget& w) { child<QCheckBox>(w, name)->toggle(); }; };
    auto click = [](const char* name) {
        return [name](QWidget& w) { child<QRadioButton>(w, name)->click(); };
    };
    auto type = [](const char* name, const char* text) {
        return [name, text](QWidget& w) { child<QLineEdit>(w, name)->setText(QString::fromUtf8(text)); };
    };
    // Flag pairs are read as two digits, so "01" means the first is off and the second on. The
    // buttons chosen by default, such as optChatBeep, have no row since clicking them changes
    // nothing. The alert words " hack ,, aimbot,Hack " become hack and aimbot: split at commas,
    // trimmed, with the empty entry and the repeat in another case dropped.
    static const std::vector<ControlCase> cases = {
        {"chkChatTimestamps", check("chkChatTimestamps"), [](auto& g) { return g.chatTimestamps; }, true},
        {"sliderVolume", [](QWidget& w) { child<QSlider>(w, "sliderVolume")->setValue(150); },
         [](auto& g) { return g.voiceVolume; }, 150},
        {"chkVoiceMute", check("chkVoiceMute"), [](auto& g) { return g.muteVoice; }, true},
        {"chkChatLog", check("chkChatLog"), [](auto& g) { return g.chatLog; }, true},
        {"txtChatLogPath", type("txtChatLogPath", "logs/chat.txt"), [](auto& g) { return g.chatLogPath; },
         QStringLiteral("logs/chat.txt")},
        {"chkAdminChatTimestamps", check("chkAdminChatTimestamps"),
         [](auto& g) { return g.adminChatTimestamps; }, true},
        {"chkAdminChatFlashWindow", check("chkAdminChatFlashWindow"),
         [](auto& g) { return g.adminChatFlashWindow; }, false},
        {"chkAdminChatLog", check("chkAdminChatLog"), [](auto& g) { return g.adminChatLog; }, true},
        {"txtAdminChatLogPath", type("txtAdminChatLogPath", "/tmp/admins.txt"),
         [](auto& g) { return g.adminChatLogPath; }, QStringLiteral("/tmp/admins.txt")},
        {"chkPlayersShowTeamColor", check("chkPlayersShowTeamColor"), [](auto& g) { return g.showTeamColor; },
         true},
        {"chkPlayerTooltips", check("chkPlayerTooltips"), [](auto& g) { return g.showPlayerTooltips; },
         false},
        {"chkFetchAvatars", check("chkFetchAvatars"), [](auto& g) { return int(g.avatarLookups); },
         int(GlobalSettings::Consent::Given)},
        {"txtAlertWords", type("txtAlertWords", " hack ,, aimbot,Hack "),
         [](auto& g) { return g.alertKeywords; }, QStringList{"hack", "aimbot"}},
        {"spnLineLimit", [](QWidget& w) { child<QSpinBox>(w, "spnLineLimit")->setValue(20000); },
         [](auto& g) { return g.chatLineLimit; }, 20000},
        // The three-way choices: each button sets its flag and clears the other.
        {"optChatClick", click("optChatClick"),
         [](auto& g) { return QString("%1%2").arg(g.chatTFC).arg(g.chatHL2); }, QStringLiteral("01")},
        {"optChatNone", click("optChatNone"),
         [](auto& g) { return QString("%1%2").arg(g.chatTFC).arg(g.chatHL2); }, QStringLiteral("00")},
        {"optAdminChatBeep", click("optAdminChatBeep"),
         [](auto& g) { return QString("%1%2").arg(g.adminChatTFC).arg(g.adminChatHL2); },
         QStringLiteral("10")},
        {"optAdminChatClick", click("optAdminChatClick"),
         [](auto& g) { return QString("%1%2").arg(g.adminChatTFC).arg(g.adminChatHL2); },
         QStringLiteral("01")},
        {"optShowClassIcon", click("optShowClassIcon"),
         [](auto& g) { return QString("%1%2").arg(g.showTeamIcon).arg(g.showClassIcon); },
         QStringLiteral("01")},
        {"optShowNoIcon", click("optShowNoIcon"),
         [](auto& g) { return QString("%1%2").arg(g.showTeamIcon).arg(g.showClassIcon); },
         QStringLiteral("00")},
    };
    return cases;
}

} // namespace

class TestProgramSettings : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void firstRunShowsTheDefaults();
    void eachControlWritesItsMember_data();
    void eachControlWritesItsMember();
    void bothFlagsStoredShowOneChoice();
    void applyThenCancel();
    void avatarQuestionStaysOpenUntilChosen();
    void okWritesTheStoreAtOnce();
    void chosenLogFile_data();
    void chosenLogFile();
    void opensAndClosesAsSubWindow();
    void escapeCancels();
    void unbanCommandsPerGame();
    void unbanCommandsRefusedWithoutTheirPlaceholder_data();
    void unbanCommandsRefusedWithoutTheirPlaceholder();

private:
    // Held by pointer so that it can be replaced for each test and each data row, which keeps
    // stored values from leaking into the next one.
    std::unique_ptr<IsolatedSettings> m_settings;
};

void TestProgramSettings::init()
{
    // The isolated store is set up before the record is created and goes only after the record is
    // deleted, so the record's whole life falls within it.
    m_settings = std::make_unique<IsolatedSettings>();
    globalSettings = new GlobalSettings;
}

void TestProgramSettings::cleanup()
{
    delete globalSettings;
    globalSettings = nullptr;
    m_settings.reset();
}

// Nothing has been stored yet, so the widgets show the defaults of a new GlobalSettings.
void TestProgramSettings::firstRunShowsTheDefaults()
{
    ProgramSettings w(nullptr);
    QVERIFY(child<QRadioButton>(w, "optChatBeep")->isChecked());
    QVERIFY(child<QRadioButton>(w, "optAdminChatNone")->isChecked());
    QCOMPARE(child<QSlider>(w, "sliderVolume")->value(), 100);
    QCOMPARE(child<QLabel>(w, "lblVolume")->text(), QStringLiteral("100%"));
    QVERIFY(child<QCheckBox>(w, "chkAdminChatFlashWindow")->isChecked());
    QVERIFY(child<QRadioButton>(w, "optShowTeamIcon")->isChecked());
    QVERIFY(!child<QCheckBox>(w, "chkPlayersShowTeamColor")->isChecked());
    QVERIFY(child<QCheckBox>(w, "chkPlayerTooltips")->isChecked());

    // The label follows the slider at once; the record only on Apply.
    child<QSlider>(w, "sliderVolume")->setValue(37);
    QCOMPARE(child<QLabel>(w, "lblVolume")->text(), QStringLiteral("37%"));
    QCOMPARE(globalSettings->voiceVolume, 100);
}

void TestProgramSettings::eachControlWritesItsMember_data()
{
    // Rows carry only an index, because a column's type must be known to Qt's meta-type system and
    // ControlCase is not registered there.
    QTest::addColumn<int>("row");
    for (int i = 0; i < int(controlCases().size()); ++i)
        QTest::newRow(controlCases()[size_t(i)].name) << i;
}

void TestProgramSettings::eachControlWritesItsMember()
{
    QFETCH(int, row);
    const ControlCase& c = controlCases()[size_t(row)];
    ProgramSettings w(nullptr);
    c.edit(w);
    // Shows two things: editing alone leaves the record as it was, and the row's expected value is
    // not simply the default.
    QVERIFY(c.member(*globalSettings) != c.expected);
    child<QDialogButtonBox>(w, "buttonBox")->button(QDialogButtonBox::Apply)->click();
    QCOMPARE(c.member(*globalSettings), c.expected);
    // A dialog opened afterwards shows what was applied.
    ProgramSettings again(nullptr);
    child<QDialogButtonBox>(again, "buttonBox")->button(QDialogButtonBox::Apply)->click();
    QCOMPARE(c.member(*globalSettings), c.expected);
}

void TestProgramSettings::bothFlagsStoredShowOneChoice()
{
    // The record may hold both flags; the dialog shows the one that wins and Apply keeps only it.
    globalSettings->chatTFC = globalSettings->chatHL2 = true;
    globalSettings->showTeamIcon = globalSettings->showClassIcon = true;
    ProgramSettings w(nullptr);
    QVERIFY(child<QRadioButton>(w, "optChatBeep")->isChecked());
    QVERIFY(child<QRadioButton>(w, "optShowClassIcon")->isChecked());
    child<QDialogButtonBox>(w, "buttonBox")->button(QDialogButtonBox::Apply)->click();
    QCOMPARE(globalSettings->chatHL2, false);
    QCOMPARE(globalSettings->showTeamIcon, false);
}

void TestProgramSettings::applyThenCancel()
{
    {
        // The inner block destroys the dialog before the record is checked, so a write during
        // closing or destruction would be noticed too.
        ProgramSettings w(nullptr);
        child<QCheckBox>(w, "chkChatTimestamps")->setChecked(true);
        child<QDialogButtonBox>(w, "buttonBox")->button(QDialogButtonBox::Apply)->click();
        // Made after Apply, so this is the only edit that Cancel has to drop; what was applied
        // stays.
        child<QCheckBox>(w, "chkVoiceMute")->setChecked(true);
        child<QDialogButtonBox>(w, "buttonBox")->button(QDialogButtonBox::Cancel)->click();
    }
    QCOMPARE(globalSettings->chatTimestamps, true);
    QCOMPARE(globalSettings->muteVoice, false);
}

void TestProgramSettings::avatarQuestionStaysOpenUntilChosen()
{
    using Consent = GlobalSettings::Consent;
    // The consent has three states and the box only two: NotAsked looks the same as a refusal,
    // unchecked. So the dialog may write the consent only once the user has touched the box.
    ProgramSettings w(nullptr);
    QPushButton* apply = child<QDialogButtonBox>(w, "buttonBox")->button(QDialogButtonBox::Apply);
    QCheckBox* box = child<QCheckBox>(w, "chkFetchAvatars");
    QVERIFY(!box->isChecked());
    // Applying other settings is no answer; nor does it undo an answer given meanwhile.
    apply->click();
    QCOMPARE(globalSettings->avatarLookups, Consent::NotAsked);
    // Changed behind the open dialog, whose box is still unchecked; writing the box's state on
    // Apply would turn this yes into a no.
    globalSettings->avatarLookups = Consent::Given;
    apply->click();
    QCOMPARE(globalSettings->avatarLookups, Consent::Given);
    // Unchecking, even back to the box's first state, is a no.
    box->setChecked(true);
    box->setChecked(false);
    apply->click();
    QCOMPARE(globalSettings->avatarLookups, Consent::Refused);
}

void TestProgramSettings::okWritesTheStoreAtOnce()
{
    ProgramSettings w(nullptr);
    child<QCheckBox>(w, "chkAdminChatLog")->setChecked(true);
    // The space and the two UTF-8 bytes of one non-ASCII letter check that the path passes
    // unchanged through the store and the other process.
    child<QLineEdit>(w, "txtAdminChatLogPath")->setText(QString::fromUtf8("Protokoll/Admins \xc3\xa4.txt"));
    child<QDialogButtonBox>(w, "buttonBox")->button(QDialogButtonBox::Ok)->click();

    // Another process, as after a crash of this one: the record is not destroyed, yet the store has it.
    QSettings here{QStringLiteral("Vantor"), QStringLiteral("Zodizi Rovav")};
    QProcess reader;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QLatin1String(kPrintKeyVariable), QStringLiteral("settings/adminChatLogPath"));
    // For a store at /tmp/s/Org/App.conf this gives /tmp/s/Org/.., which is /tmp/s; the reader's
    // QSettings adds Org and App again.
    env.insert(QLatin1String(kStoreDirVariable),
               QFileInfo(here.fileName()).absolutePath() + QStringLiteral("/.."));
    reader.setProcessEnvironment(env);
    // The same executable; the variable set above makes main() print the key and return instead of
    // running the tests.
    reader.start(QCoreApplication::applicationFilePath(), QStringList());
    QVERIFY(reader.waitForFinished(10000));
    // trimmed() removes the newline that the reader prints after the value.
    QCOMPARE(QString::fromUtf8(reader.readAllStandardOutput()).trimmed(),
             QString::fromUtf8("Protokoll/Admins \xc3\xa4.txt"));
}

void TestProgramSettings::chosenLogFile_data()
{
    // The rules behind the rows: only the first entry counts, ".txt" is added unless the name
    // already ends in exactly that, upper case not being recognised, and an empty list or an empty
    // first entry leaves the field alone.
    QTest::addColumn<QStringList>("selected");
    QTest::addColumn<QString>("path");
    QTest::newRow("name without extension") << QStringList{"/logs/chat"} << "/logs/chat.txt";
    QTest::newRow("already .txt") << QStringList{"/logs/chat.txt", "/other.txt"} << "/logs/chat.txt";
    QTest::newRow("upper case TXT still gets .txt") << QStringList{"/logs/chat.TXT"} << "/logs/chat.TXT.txt";
    QTest::newRow("nothing chosen keeps the field") << QStringList{} << "kept";
    QTest::newRow("an empty entry keeps the field") << QStringList{QString()} << "kept";
}

void TestProgramSettings::chosenLogFile()
{
    QFETCH(QStringList, selected);
    QFETCH(QString, path);
    ProgramSettings w(nullptr);
    child<QLineEdit>(w, "txtChatLogPath")->setText(QStringLiteral("kept"));
    child<QLineEdit>(w, "txtAdminChatLogPath")->setText(QStringLiteral("kept"));
    // The slots are called by name, as if a file dialog had returned `selected`, so no dialog has
    // to open. In the same thread the call is direct and the fields can be read right after it.
    QMetaObject::invokeMethod(&w, "logFileSelected", Q_ARG(QStringList, selected));
    QMetaObject::invokeMethod(&w, "adminLogFileSelected", Q_ARG(QStringList, selected));
    QCOMPARE(child<QLineEdit>(w, "txtChatLogPath")->text(), path);
    QCOMPARE(child<QLineEdit>(w, "txtAdminChatLogPath")->text(), path);
    QCOMPARE(globalSettings->chatLogPath, QString()); // only OK or Apply changes the record
}

void TestProgramSettings::escapeCancels()
{
    FakeLogin login;
    SessionState session;
    MainWindow main(&login, session);
    main.show();
    // Key clicks and focusWidget() below depend on keyboard focus, which a window only has while
    // it is active.
    QApplication::setActiveWindow(&main);
    QVERIFY(QTest::qWaitForWindowActive(&main));
    child<QAction>(main, "actionSettings")->trigger();
    // A QPointer, because the dialog is deleted when it closes and the test needs to see that
    // happen.
    QPointer<ProgramSettings> settings = main.subWindows()->windowAs<ProgramSettings>(QStringLiteral("settings"));
    QVERIFY(settings);

    // Escape in a cell being edited ends the editing only.
    QTableWidget* table = child<UnbanCommandsEditor>(*settings, "unbanCommands")->table();
    table->editItem(table->item(0, UnbanCommandsEditor::kSteamId));
    QPointer<QLineEdit> editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    // Makes sure that the focused widget really is the table's cell editor and not some other line
    // edit.
    QVERIFY(editor && table->isAncestorOf(editor));
    QTest::keyClick(editor, Qt::Key_Escape);
    // The view may hide the editor first and delete it later; either ends the editing.
    QTRY_VERIFY(editor.isNull() || !editor->isVisible());
    QVERIFY(settings);

    // Anywhere else it drops the edits and closes the window.
    auto* mute = child<QCheckBox>(*settings, "chkVoiceMute");
    mute->setChecked(true);
    // The focus leaves the table, so this Escape starts at an ordinary control and goes up to the
    // dialog.
    mute->setFocus();
    QTest::keyClick(mute, Qt::Key_Escape);
    // Waits because the window may be deleted only when control is back in the event loop.
    QTRY_VERIFY(settings.isNull());
    QCOMPARE(globalSettings->muteVoice, false);
}

void TestProgramSettings::opensAndClosesAsSubWindow()
{
    FakeLogin login;
    SessionState session;
    MainWindow main(&login, session);
    main.show();
    child<QAction>(main, "actionSettings")->trigger();
    auto* settings = main.subWindows()->windowAs<ProgramSettings>(QStringLiteral("settings"));
    QVERIFY(settings);
    // The parent being a QMdiSubWindow shows that the dialog was opened inside the main window and
    // not as a window of its own.
    QVERIFY(qobject_cast<QMdiSubWindow*>(settings->parentWidget()));
    QPointer<ProgramSettings> watch(settings);
    child<QDialogButtonBox>(*settings, "buttonBox")->button(QDialogButtonBox::Ok)->click();
    QTRY_VERIFY(watch.isNull());
    QVERIFY(!main.subWindows()->isOpen(QStringLiteral("settings")));
    // The host's own record of open windows is checked above; this looks at the frames themselves,
    // in case one was left behind with the dialog in it.
    for (QMdiSubWindow* frame : main.findChild<QMdiArea*>()->subWindowList())
        QVERIFY(!qobject_cast<ProgramSettings*>(frame->widget()));
    // Not remembered as open.
    QSettings s{QStringLiteral("Vantor"), QStringLiteral("Zodizi Rovav")};
    QVERIFY(!s.contains(QStringLiteral("windows/main/openSubWindows/settings")));
}

void TestProgramSettings::unbanCommandsPerGame()
{
    QSettings store{QStringLiteral("Vantor"), QStringLiteral("Zodizi Rovav")};
    // Stored before the dialog is created, which fills its table from the store. The list has
    // three commands, one more than the built-in address commands, so the two can be told apart by
    // their number.
    store.setValue(QStringLiteral("unbanCommands/tf/address"), QStringList{"removeip {ip}", "writeip", "say done"});
    store.sync();
    ProgramSettings w(nullptr);
    QTableWidget* table = child<UnbanCommandsEditor>(w, "unbanCommands")->table();
    QCOMPARE(table->rowCount(), 2); // every game (the built-in commands), and tf
    QCOMPARE(table->item(0, UnbanCommandsEditor::kSteamId)->text(), QStringLiteral("removeid {steamid}; writeid"));
    QCOMPARE(table->item(1, UnbanCommandsEditor::kAddress)->text(),
             QStringLiteral("removeip {ip}; writeip; say done"));

    // A game of its own: its SteamID commands, the address ones of every game.
    child<QPushButton>(w, "cmdAddUnbanGame")->click();
    // Row 2 is the one just added, after row 0 for every game and row 1 for tf. Its address cell
    // is left empty on purpose.
    table->item(2, UnbanCommandsEditor::kGame)->setText(QStringLiteral("cstrike"));
    // Split at semicolons, trimmed and with the empty piece dropped, this gives two commands:
    // "banid 0 {steamid3}" and "writeid".
    table->item(2, UnbanCommandsEditor::kSteamId)->setText(QStringLiteral(" banid 0 {steamid3} ;; writeid "));
    child<QDialogButtonBox>(w, "buttonBox")->button(QDialogButtonBox::Apply)->click();
    store.sync();
    const UnbanCommands cs = UnbanCommands::forGame(store, QStringLiteral("cstrike"));
    QCOMPARE(cs.steamIdTemplates, (QStringList{"banid 0 {steamid3}", "writeid"}));
    QCOMPARE(cs.addressTemplates, (QStringList{"removeip {ip}", "writeip"}));
    // Applying the new game must not disturb tf, which keeps its three commands.
    QCOMPARE(UnbanCommands::forGame(store, QStringLiteral("tf")).addressTemplates.size(), 3);

    // Removed again: the game goes from the store.
    table->setCurrentCell(1, UnbanCommandsEditor::kGame);
    child<QPushButton>(w, "cmdRemoveUnbanGame")->click();
    child<QDialogButtonBox>(w, "buttonBox")->button(QDialogButtonBox::Apply)->click();
    store.sync();
    // Without an entry of its own tf falls back to the commands of every game, two instead of
    // three.
    QCOMPARE(UnbanCommands::forGame(store, QStringLiteral("tf")).addressTemplates,
             (QStringList{"removeip {ip}", "writeip"}));
}

void TestProgramSettings::unbanCommandsRefusedWithoutTheirPlaceholder_data()
{
    // Row 0 is the entry for every game and must be complete: a SteamID placeholder in one list,
    // {ip} in the other, spelt exactly and not mixed. Row 1 is an added game, whose empty cells
    // fall back to row 0 but whose folder must be a single name not yet taken; "default" counts as
    // taken. `game` is used only for row 1.
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("game");
    QTest::addColumn<QString>("steamId");
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("every game: any SteamID form") << 0 << "" << "unban [{steamid64}]" << "removeip {ip}" << true;
    QTest::newRow("every game: no SteamID") << 0 << "" << "writeid" << "removeip {ip}" << false;
    QTest::newRow("every game: emptied") << 0 << "" << "" << "removeip {ip}" << false;
    QTest::newRow("address without {ip}") << 0 << "" << "removeid {steamid}" << "removeip; writeip" << false;
    QTest::newRow("{ip} in the SteamID list") << 0 << "" << "removeid {steamid} {ip}" << "removeip {ip}" << false;
    QTest::newRow("misspelt placeholder") << 0 << "" << "removeid {steamID}" << "removeip {ip}" << false;
    QTest::newRow("a game's empty cells fall back") << 1 << "tf" << "" << "" << true;
    QTest::newRow("a game without a folder") << 1 << "" << "removeid {steamid}" << "" << false;
    QTest::newRow("a folder that is a path") << 1 << "tf/../x" << "" << "" << false;
    QTest::newRow("a game twice") << 1 << "default" << "" << "" << false;
}

void TestProgramSettings::unbanCommandsRefusedWithoutTheirPlaceholder()
{
    QFETCH(int, row);
    QFETCH(QString, game);
    QFETCH(QString, steamId);
    QFETCH(QString, address);
    QFETCH(bool, accepted);
    QMdiArea area;
    // On the heap because the sub-window takes ownership of it; a local object would be deleted a
    // second time when the area goes.
    auto* w = new ProgramSettings(nullptr);
    QPointer<QMdiSubWindow> frame = area.addSubWindow(w);
    area.show();
    frame->show();
    QTableWidget* table = child<UnbanCommandsEditor>(*w, "unbanCommands")->table();
    // A new store has only the row for every game, so row 1 must be added before its cells can be
    // filled.
    if (row == 1) {
        child<QPushButton>(*w, "cmdAddUnbanGame")->click();
        table->item(1, UnbanCommandsEditor::kGame)->setText(game);
    }
    table->item(row, UnbanCommandsEditor::kSteamId)->setText(steamId);
    table->item(row, UnbanCommandsEditor::kAddress)->setText(address);
    // An unrelated setting that shows whether OK wrote anything. Toggling changes only the dialog,
    // so `before` still holds the record's old value.
    child<QCheckBox>(*w, "chkChatTimestamps")->toggle();
    const bool before = globalSettings->chatTimestamps;
    child<QDialogButtonBox>(*w, "buttonBox")->button(QDialogButtonBox::Ok)->click();
    // Refused: nothing of the dialog is written, it stays open on the cell to correct, and says why.
    QCOMPARE(globalSettings->chatTimestamps != before, accepted);
    // An accepted OK closes the frame, which may then be hidden or already deleted, hence the null
    // check first.
    QCOMPARE(!frame.isNull() && frame->isVisible(), !accepted);
    // Only now may `table` and `w` be used again: after an accepted OK they may have been deleted
    // together with the frame.
    if (!accepted) {
        QCOMPARE(table->currentRow(), row);
        QVERIFY(!child<QLabel>(*w, "lblUnbanProblem")->text().isEmpty());
    }
}

int main(int argc, char* argv[])
{
    // The reader's branch comes before QApplication and needs no display, since QCoreApplication
    // is enough for QSettings. It must not reach the tests, or each child would start another one.
    if (qEnvironmentVariableIsSet(kPrintKeyVariable)) {
        QCoreApplication app(argc, argv);
        const QString dir = qEnvironmentVariable(kStoreDirVariable);
        // setPath() only affects QSettings objects created after it, so both calls come before
        // `s`. Both formats are redirected, so the store is found whichever of the two is the
        // default.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir);
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir);
        QSettings s{QStringLiteral("Vantor"), QStringLiteral("Zodizi Rovav")};
        // Printed as UTF-8, which is how the waiting test decodes it; a key that is not in the
        // store gives an empty line.
        std::printf("%s\n", s.value(qEnvironmentVariable(kPrintKeyVariable)).toString().toUtf8().constData());
        return 0;
    }
    QApplication app(argc, argv);
    TestProgramSettings test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_programsettings.moc"
