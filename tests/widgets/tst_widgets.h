/*
 * Declares the widget test classes that main() creates and runs one after another. QTest::qExec()
 * calls their private slots in the order of declaration. A slot ending in _data is not a test of
 * its own: it fills the table whose rows drive the slot of the same name without the ending. A new
 * class also needs its own block in main().
 */
#pragma once

#include <QObject>

/* Q_OBJECT makes moc record the slots; without it qExec() would find no tests here. */
class TestTableStyle : public QObject
{
    Q_OBJECT
private slots:
    void answersFromThePreviousStyleWithoutFocusMargin();
    void focusFrame_data();
    void focusFrame();
    void installGivesTheTableItsOwnStyle();
    void cutOffCellsShowTheirWholeText();
};

class TestChatLine : public QObject
{
    Q_OBJECT
private slots:
    void pieces_data();
    void pieces();
    void timeStampAndLogString();
    void bidiControlsCannotTurnTheLine_data();
    void bidiControlsCannotTurnTheLine();
    void serverTextStaysOnOneLine();
};

class TestFollowingAppend : public QObject
{
    Q_OBJECT
private slots:
    void followRule_data();
    void followRule();
    void invalidColourFallsBack();
};

class TestBoundedTextView : public QObject
{
    Q_OBJECT
private slots:
    void keepsNewestLines_data();
    void keepsNewestLines();
    void lineLimitSetting_data();
    void lineLimitSetting();
    void appendsOncePerPass();
    void floodDoesNotMergeUnfinishedLine();
    void unbrokenTextStaysBounded_data();
    void unbrokenTextStaysBounded();
    void endLineStartsTheNextOnItsOwn();
    void followingSurvivesANewLayout_data();
    void followingSurvivesANewLayout();
    void keepsPlaceWhileTrimming_data();
    void keepsPlaceWhileTrimming();
    void memoryStaysFlat();
    void filter();
    void coloursOnDarkBase_data();
    void coloursOnDarkBase();
};

class TestReadableColor : public QObject
{
    Q_OBJECT
private slots:
    /* Twelve colours on five backgrounds make sixty rows. */
    void fixedColoursReadOnLightAndDark_data();
    void fixedColoursReadOnLightAndDark();
};

class TestPlacement : public QObject
{
    Q_OBJECT
private slots:
    void windowFitsTheArea_data();
    void windowFitsTheArea();
    void firstStartTakesMostOfTheScreen();
    void stretchedColumnTakesTheRoomLeft();
    void flowWrapsInsteadOfCutting_data();
    void flowWrapsInsteadOfCutting();
};
