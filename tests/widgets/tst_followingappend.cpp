/*
 * Checks when appended text pulls a read-only view along and when the view stays where the user
 * left it. The data rows run the same cases over a QPlainTextEdit and a QTextEdit, with View
 * hiding the difference. Each row fills the view with 60 lines, sets cursor and scroll bar,
 * appends one more line and compares both with the state before. A separate test reads back the
 * character formats that an append left in the document.
 */
#include "tst_widgets.h"

#include "followingappend.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>

#include <memory>

namespace {

// The two kinds of read-only view the windows use, behind one face for the test.
struct View
{
    // makeView() sets exactly one of the two. The accessors test plain and otherwise dereference
    // rich, so a View with both empty must not be used.
    std::unique_ptr<QPlainTextEdit> plain;
    std::unique_ptr<QTextEdit> rich;

    QAbstractScrollArea* widget() const
    {
        return plain ? static_cast<QAbstractScrollArea*>(plain.get()) : rich.get();
    }
    QScrollBar* bar() const { return widget()->verticalScrollBar(); }
    QTextCursor cursor() const { return plain ? plain->textCursor() : rich->textCursor(); }
    void setCursor(const QTextCursor& c) { plain ? plain->setTextCursor(c) : rich->setTextCursor(c); }
    QTextDocument* document() const { return plain ? plain->document() : rich->document(); }
    QRect cursorRect() const { return plain ? plain->cursorRect() : rich->cursorRect(); }
    // The FollowingAppend lives for a single add(), so its destructor has run before the caller
    // looks at cursor and scroll bar.
    void append(const QString& text, int slack)
    {
        if (plain) {
            FollowingAppend a(plain.get(), slack);
            a.add(text, Qt::red);
        } else {
            FollowingAppend a(rich.get(), slack);
            a.add(text, Qt::red);
        }
    }
};

std::unique_ptr<View> makeView(bool rich)
{
    auto view = std::make_unique<View>();
    if (rich)
        view->rich = std::make_unique<QTextEdit>();
    else
        view->plain = std::make_unique<QPlainTextEdit>();
    view->widget()->resize(300, 120);
    view->widget()->show();
    return view;
}

} // namespace

void TestFollowingAppend::followRule_data()
{
    QTest::addColumn<bool>("rich");
    QTest::addColumn<int>("slack");
    QTest::addColumn<int>("fromBottom"); // scroll units above the maximum before the append
    QTest::addColumn<bool>("select");
    QTest::addColumn<bool>("cursorAtEnd"); // else on an old line
    QTest::addColumn<bool>("follows");

    for (const bool rich : {false, true}) {
        const char* kind = rich ? "rich" : "plain";
        QTest::addRow("%s: at the bottom follows", kind) << rich << 3 << 0 << false << false << true;
        QTest::addRow("%s: cursor at the end follows", kind) << rich << 3 << 2 << false << true << true;
        QTest::addRow("%s: within the slack follows", kind) << rich << 3 << 3 << false << false << true;
        // Four units with a slack of 3 is the first distance outside it; the row above shows that
        // exactly 3 still counts as inside.
        QTest::addRow("%s: beyond the slack stays", kind) << rich << 3 << 4 << false << false << false;
        QTest::addRow("%s: a selection stays, even at the bottom", kind)
            << rich << 3 << 0 << true << false << false;
    }
}

void TestFollowingAppend::followRule()
{
    QFETCH(bool, rich);
    QFETCH(int, slack);
    QFETCH(int, fromBottom);
    QFETCH(bool, select);
    QFETCH(bool, cursorAtEnd);
    QFETCH(bool, follows);

    auto view = makeView(rich);
    QVERIFY(QTest::qWaitForWindowExposed(view->widget()));
    for (int i = 0; i < 60; ++i)
        view->append(QStringLiteral("line %1\n").arg(i), slack);
    // Without enough lines to scroll, the subtraction of fromBottom below would be clamped at 0
    // and the cases would run together.
    QVERIFY(view->bar()->maximum() > 10);

    QTextCursor user(view->document()->findBlockByNumber(2));
    if (cursorAtEnd)
        user.movePosition(QTextCursor::End);
    if (select)
        user.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    view->setCursor(user);
    // Set after the cursor, since placing a cursor may scroll the view and would spoil the chosen
    // distance.
    view->bar()->setValue(view->bar()->maximum() - fromBottom);
    const int valueBefore = view->bar()->value();

    view->append(QStringLiteral("new line\n"), slack);

    if (follows) {
        // characterCount() includes the final paragraph separator, so the last cursor position is
        // one less.
        QCOMPARE(view->cursor().position(), view->document()->characterCount() - 1);
        QVERIFY(view->bar()->value() > valueBefore);
        QVERIFY(view->widget()->viewport()->rect().contains(view->cursorRect()));
        QCOMPARE(view->bar()->value(), view->bar()->maximum());
    } else {
        QCOMPARE(view->bar()->value(), valueBefore);
        // user sits on an old line in these rows; text inserted behind it does not shift its
        // position.
        QCOMPARE(view->cursor().position(), user.position());
        QCOMPARE(view->cursor().hasSelection(), select);
    }
}

void TestFollowingAppend::invalidColourFallsBack()
{
    QPlainTextEdit view;
    {
        FollowingAppend append(&view, 3);
        append.setFallbackColor(QColor(1, 2, 3));
        append.add(QStringLiteral("x"), QColor());
        append.add(QStringLiteral("y"), QColor(4, 5, 6), true);
    }
    QTextCursor c(view.document());
    // Without a selection, charFormat() describes the character before the cursor: position 1
    // reads "x", position 2 reads "y".
    c.setPosition(1);
    QCOMPARE(c.charFormat().foreground().color(), QColor(1, 2, 3));
    QVERIFY(!c.charFormat().fontItalic());
    c.setPosition(2);
    QCOMPARE(c.charFormat().foreground().color(), QColor(4, 5, 6));
    QVERIFY(c.charFormat().fontItalic());
}
