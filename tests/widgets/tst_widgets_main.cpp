#include "tst_widgets.h"

#include <QApplication>
#include <QTest>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    int status = 0;
    {
        TestTableStyle t;
        status |= QTest::qExec(&t, argc, argv);
    }
    {
        TestChatLine t;
        status |= QTest::qExec(&t, argc, argv);
    }
    {
        TestFollowingAppend t;
        status |= QTest::qExec(&t, argc, argv);
    }
    {
        TestBoundedTextView t;
        status |= QTest::qExec(&t, argc, argv);
    }
    {
        TestReadableColor t;
        status |= QTest::qExec(&t, argc, argv);
    }
    {
        TestPlacement t;
        status |= QTest::qExec(&t, argc, argv);
    }
    // A line edit's clear button fades for 160 ms; Qt never frees a fade cut short by the end of the process.
    QTest::qWait(300);
    return status;
}
