/*
 * Runs the six widget test classes in turn and returns nonzero if one of them fails.
 */
#include "tst_widgets.h"

#include <QApplication>
#include <QTest>

int main(int argc, char* argv[])
{
    // Has to exist before a test creates its first widget.
    QApplication app(argc, argv);
    int status = 0;
    {
        TestTableStyle t;
        // OR keeps an earlier failure, but the sum is lost: 1 and 2 failures give 3, 1 and 1 give
        // 1.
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
    return status;
}
