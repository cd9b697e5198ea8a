#pragma once

#include <QObject>

class TestTableStyle : public QObject
{
    Q_OBJECT
private slots:
    void answersFromThePreviousStyleWithoutFocusMargin();
    void focusFrame_data();
    void focusFrame();
    void installGivesTheTableItsOwnStyle();
};

class TestChatLine : public QObject
{
    Q_OBJECT
private slots:
    void pieces_data();
    void pieces();
    void timeStampAndLogString();
};

class TestFollowingAppend : public QObject
{
    Q_OBJECT
private slots:
    void followRule_data();
    void followRule();
    void invalidColourFallsBack();
};
