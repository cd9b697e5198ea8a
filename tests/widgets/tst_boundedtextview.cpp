/*
 * A text view is fed numbered lines, and the tests check what its document holds, which lines are
 * visible and where the scroll bar stands. Appended text is queued first and reaches the document
 * through `flush`, a pass of the event loop or a filter change, so one of these has to come
 * between appending and looking. Because the helpers number the lines, the expected content
 * follows from the line limit by simple subtraction. The later tests cover memory use, filtering
 * and the adjustment of colours to the palette.
 */
#include "tst_widgets.h"

#include "boundedtextview.h"

#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>

#include <memory>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

// The limit is set before any text arrives, and the small fixed size leaves room for only a few
// lines, so the scrolling tests have something to scroll.
std::unique_ptr<BoundedTextView> makeView(int limit)
{
    auto view = std::make_unique<BoundedTextView>();
    view->setLineLimit(limit);
    view->resize(300, 150);
    view->show();
    return view;
}

// Each line is made of two appended pieces in different colours, and only the second ends in a
// newline. The view therefore has to join pieces into one line as well as split text at line ends.
void appendLines(BoundedTextView& view, int from, int count)
{
    for (int i = from; i < from + count; ++i) {
        view.append(QStringLiteral("[12:00:00] "), QColor(128, 128, 128));
        view.append(QStringLiteral("line %1\n").arg(i), QColor(255, 170, 0));
    }
}

// A newline at the end of the text leaves an empty block after it, so the last block is the line
// still open and is left out. Blocks hidden by the filter are skipped too, which makes the result
// the finished lines a user can see.
QStringList shownLines(const BoundedTextView& view)
{
    QStringList lines;
    for (QTextBlock b = view.document()->begin(); b.isValid(); b = b.next()) {
        if (b.isVisible() && b != view.document()->lastBlock())
            lines << b.text();
    }
    return lines;
}

// The point is in viewport coordinates, just inside the top left corner, so it hits whichever line
// is scrolled to the top.
QString topLine(const BoundedTextView& view)
{
    return view.cursorForPosition(QPoint(2, 2)).block().text();
}

} // namespace

void TestBoundedTextView::keepsNewestLines_data()
{
    QTest::addColumn<int>("limit");
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("perPass");
    QTest::newRow("under the limit") << 50 << 20 << 20;
    QTest::newRow("20000 lines, 500 per pass") << 5000 << 20000 << 500;
    QTest::newRow("a flood of three limits in one pass") << 100 << 300 << 300;
    QTest::newRow("one line per pass") << 10 << 25 << 1;
}

void TestBoundedTextView::keepsNewestLines()
{
    QFETCH(int, limit);
    QFETCH(int, lines);
    QFETCH(int, perPass);
    auto view = makeView(limit);
    // The number of lines has to be a multiple of `perPass`, as in all four rows; otherwise the
    // last pass would write past `lines` and the expected numbers would be wrong.
    for (int from = 0; from < lines; from += perPass) {
        appendLines(*view, from, perPass);
        QCoreApplication::processEvents();
    }
    QVERIFY(!view->hasPending());
    const QStringList shown = shownLines(*view);
    // With 20000 lines and a limit of 5000, the first line shown is number 15000 and the last is
    // 19999.
    const int kept = qMin(lines, limit);
    QCOMPARE(shown.size(), kept);
    QCOMPARE(shown.first(), QStringLiteral("[12:00:00] line %1").arg(lines - kept));
    QCOMPARE(shown.last(), QStringLiteral("[12:00:00] line %1").arg(lines - 1));
}

void TestBoundedTextView::lineLimitSetting_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<int>("limit");
    QTest::newRow("missing") << QVariant() << 5000;
    QTest::newRow("three") << QVariant(3) << 3;
    QTest::newRow("as text") << QVariant(QStringLiteral("200")) << 200;
    // Zero, negative and unreadable values fall back to the default, while a value that is merely
    // too large is cut to the maximum.
    QTest::newRow("zero") << QVariant(0) << 5000;
    QTest::newRow("negative") << QVariant(-4) << 5000;
    QTest::newRow("not a number") << QVariant(QStringLiteral("many")) << 5000;
    QTest::newRow("absurd") << QVariant(2000000000) << BoundedTextView::kMaxLineLimit;
}

void TestBoundedTextView::lineLimitSetting()
{
    QFETCH(QVariant, stored);
    QFETCH(int, limit);
    QCOMPARE(BoundedTextView::lineLimitFrom(stored), limit);
}

void TestBoundedTextView::appendsOncePerPass()
{
    auto view = makeView(50);
    appendLines(*view, 0, 50);
    QCoreApplication::processEvents();

    // The spy is created after the first fifty lines are in, so it counts only the change made by
    // the next batch.
    QSignalSpy changes(view->document(), &QTextDocument::contentsChange);
    appendLines(*view, 50, 30);
    // Fifty finished lines plus the empty open block after them make 51.
    QCOMPARE(view->document()->blockCount(), 51); // nothing shown before the event loop runs
    QCoreApplication::processEvents();
    // Thirty lines in and thirty trimmed: one change of the document, so one layout.
    QCOMPARE(changes.count(), 1);
    QCOMPARE(shownLines(*view).first(), QStringLiteral("[12:00:00] line 30"));
}

void TestBoundedTextView::floodDoesNotMergeUnfinishedLine()
{
    // An rcon stream may leave its last line open; a flood that replaces everything shown must not glue the
    // kept lines onto it.
    auto view = makeView(5);
    view->append(QStringLiteral("partial"));
    view->flush();
    appendLines(*view, 0, 12);
    view->flush();
    const QStringList shown = shownLines(*view);
    QCOMPARE(shown.size(), 5);
    QCOMPARE(shown.first(), QStringLiteral("[12:00:00] line 7"));
}

void TestBoundedTextView::unbrokenTextStaysBounded_data()
{
    QTest::addColumn<int>("pieces");
    QTest::addColumn<int>("pieceLength");
    // There is no newline in the text at all, so the line limit can only work if the view breaks
    // overlong lines itself.
    QTest::newRow("one run forty lines long") << 1 << 40 * BoundedTextView::kMaxLineLength;
    QTest::newRow("20000 short pieces, flushed as they come") << 20000 << 50;
}

void TestBoundedTextView::unbrokenTextStaysBounded()
{
    QFETCH(int, pieces);
    QFETCH(int, pieceLength);
    constexpr int kLimit = 10;
    auto view = makeView(kLimit);
    QString last;
    for (int i = 0; i < pieces; ++i) {
        // Letters that change with every piece, so the kept end can be recognised.
        last = QString(pieceLength, QChar(u'a' + i % 26));
        view->append(last);
        // The first flush carries a single piece and later ones carry 500, or 25000 characters, so
        // both a small and a large batch are added to a line that is still open.
        if (i % 500 == 0)
            view->flush();
    }
    view->flush();
    const QTextDocument* doc = view->document();
    // One block more than the limit is allowed for the open line at the end.
    QVERIFY2(doc->blockCount() <= kLimit + 1, qPrintable(QString::number(doc->blockCount())));
    // Qt counts one separator for each block in `characterCount` and in the block's `length`,
    // hence the extra one per line here and in the loop below.
    QVERIFY(doc->characterCount() <= (kLimit + 1) * (BoundedTextView::kMaxLineLength + 1));
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
        QVERIFY(b.length() <= BoundedTextView::kMaxLineLength + 1);
    // A piece longer than a line is itself broken up, so only its last line's worth of characters
    // is compared.
    QVERIFY(doc->toPlainText().endsWith(last.right(qMin(pieceLength, BoundedTextView::kMaxLineLength))));
}

void TestBoundedTextView::endLineStartsTheNextOnItsOwn()
{
    auto view = makeView(10);
    view->append(QStringLiteral("abc"));
    view->endLine();
    view->endLine(); // nothing open: no empty line
    view->append(QStringLiteral("def\n"));
    // The newline has already closed "def", so this call must not add an empty line either.
    view->endLine();
    // A pair is never cut in two at a break.
    const QString face = QString::fromUcs4(U"\U0001F600");
    // The face takes two UTF-16 units, so a break at exactly `kMaxLineLength` would fall between
    // them. The line is expected to run one unit over and keep the whole pair, leaving only "y"
    // for the next.
    view->append(QString(BoundedTextView::kMaxLineLength - 1, QLatin1Char('x')) + face + QStringLiteral("y"));
    view->flush();
    const QStringList shown = shownLines(*view); // the finished lines
    QCOMPARE(shown.size(), 3);
    QCOMPARE(shown.mid(0, 2), QStringList({"abc", "def"}));
    QVERIFY(shown.at(2).endsWith(face));
    QCOMPARE(view->document()->lastBlock().text(), QStringLiteral("y"));
}

void TestBoundedTextView::followingSurvivesANewLayout_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("scrolledUp");
    for (const char* change : {"hidden and shown", "another font", "resized"}) {
        QTest::addRow("%s, following", change) << QString::fromLatin1(change) << false;
        QTest::addRow("%s, the user reading above", change) << QString::fromLatin1(change) << true;
    }
}

void TestBoundedTextView::followingSurvivesANewLayout()
{
    QFETCH(QString, change);
    QFETCH(bool, scrolledUp);
    // At most 145 lines are written, well below the limit, so nothing is trimmed and the scroll
    // value can be compared directly.
    auto view = makeView(500);
    QVERIFY(QTest::qWaitForWindowExposed(view.get()));
    QScrollBar* bar = view->verticalScrollBar();
    appendLines(*view, 0, 100);
    view->flush();
    QCOMPARE(bar->value(), bar->maximum());
    if (scrolledUp)
        bar->setValue(bar->maximum() / 2);
    const int readingAt = bar->value();

    // Lines keep coming while the layout changes under the view.
    if (change == QLatin1String("hidden and shown")) {
        view->hide();
        appendLines(*view, 100, 40);
        view->flush();
        // The new size is set while the view is hidden, so the layout changes out of sight and has
        // to be caught up with on showing.
        view->resize(300, 60);
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
    } else if (change == QLatin1String("another font")) {
        QFont big = view->font();
        big.setPointSize(big.pointSize() * 2);
        view->setFont(big);
    } else {
        view->resize(300, 60);
    }
    // Pending layout and resize events are handled before more lines arrive, so the last flush
    // meets the new layout.
    QCoreApplication::processEvents();
    appendLines(*view, 140, 5);
    view->flush();
    if (scrolledUp) {
        QCOMPARE(bar->value(), readingAt);
    } else {
        QCOMPARE(bar->value(), bar->maximum());
        // If everything fitted into the view, the comparison above would be zero against zero and
        // prove nothing.
        QVERIFY(bar->maximum() > 0);
    }
}

void TestBoundedTextView::keepsPlaceWhileTrimming_data()
{
    QTest::addColumn<bool>("select");
    QTest::newRow("scrolled up") << false;
    QTest::newRow("selection at the bottom") << true;
}

void TestBoundedTextView::keepsPlaceWhileTrimming()
{
    QFETCH(bool, select);
    auto view = makeView(200);
    QVERIFY(QTest::qWaitForWindowExposed(view.get()));
    appendLines(*view, 0, 200);
    view->flush();
    QScrollBar* bar = view->verticalScrollBar();
    if (select) {
        QTextCursor c(view->document()->findBlockByNumber(190));
        c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        view->setTextCursor(c);
        // The bar is at its end, where the view would normally follow, so this case shows that a
        // selection alone is enough to hold the place.
        bar->setValue(bar->maximum());
    } else {
        bar->setValue(50);
    }
    // The text of the top line is remembered instead of the scroll value, since the value may
    // shift when lines above are removed.
    const QString before = topLine(*view);

    appendLines(*view, 200, 20); // 20 lines trimmed above the reader
    view->flush();

    QCOMPARE(topLine(*view), before);
    if (select)
        QCOMPARE(view->textCursor().selectedText(), QStringLiteral("[12:00:00] line 190"));

    // Back at the bottom the view follows again.
    view->setTextCursor(QTextCursor(view->document()));
    bar->setValue(bar->maximum());
    appendLines(*view, 220, 5);
    view->flush();
    QCOMPARE(bar->value(), bar->maximum());
    // The cursor was just put at the very start, so it can be in sight here only if following the
    // new lines took it along.
    QVERIFY(view->viewport()->rect().contains(view->cursorRect()));
}

void TestBoundedTextView::memoryStaysFlat()
{
#if !defined(__GLIBC__) || defined(__SANITIZE_ADDRESS__)
    QSKIP("heap figures come from glibc's allocator");
#else
    auto view = makeView(BoundedTextView::kDefaultLineLimit);
    QVERIFY(QTest::qWaitForWindowExposed(view.get()));
    auto heap = [] { return qint64(mallinfo2().uordblks); };
    // The baseline is taken once the window is up, so that creating and showing the widget is not
    // counted as text.
    const qint64 empty = heap();
    auto fill = [&view](int from, int count) {
        for (int i = from; i < from + count; i += 500) {
            appendLines(*view, i, 500);
            view->flush();
            // Painting at once makes each batch go through layout and drawing, so the memory these
            // need is part of the measurement.
            view->repaint();
        }
    };
    fill(0, 5000);
    const qint64 full = heap() - empty;
    // The document frees trimmed text in bulk now and then, so the figure swings; what must not happen is
    // growth with the number of lines (50000 lines kept would take ten times a full view).
    qint64 most = 0;
    for (int from = 5000; from < 50000; from += 5000) {
        fill(from, 5000);
        most = qMax(most, heap() - empty);
    }
    QVERIFY2(full > 0, "a full view takes memory");
    QVERIFY2(
        most < full * 5 / 2,
        qPrintable(
            QStringLiteral("5000 lines: %1 bytes, up to 50000 lines: at most %2 bytes").arg(full).arg(most)));
#endif
}

void TestBoundedTextView::filter()
{
    auto view = makeView(100);
    QLineEdit field;
    view->attachFilterField(&field);
    view->append(QStringLiteral("Alpha one\n"));
    view->append(QStringLiteral("beta two\n"));
    view->append(QStringLiteral("ALPHA three\n"));

    field.setText(QStringLiteral("alpha")); // shows what was still queued, filtered
    QCOMPARE(shownLines(*view), (QStringList{"Alpha one", "ALPHA three"}));
    view->append(QStringLiteral("gamma\n"));
    view->append(QStringLiteral("alphabet\n"));
    view->flush();
    QCOMPARE(shownLines(*view), (QStringList{"Alpha one", "ALPHA three", "alphabet"}));

    // Escape empties the field, and with it the filter. All five lines return, including "beta
    // two" and "gamma", so filtering hides lines and does not delete them.
    QTest::keyClick(&field, Qt::Key_Escape);
    QCOMPARE(field.text(), QString());
    QCOMPARE(shownLines(*view).size(), 5);

    // Setting the filter in code has to update the attached field as well, and upper case still
    // finds "beta two".
    view->setFilter(QStringLiteral("TWO"));
    QCOMPARE(field.text(), QStringLiteral("TWO"));
    QCOMPARE(shownLines(*view), QStringList{"beta two"});
    QTest::keyClick(view.get(), Qt::Key_Escape);
    QCOMPARE(view->filter(), QString());
    QCOMPARE(shownLines(*view).size(), 5);
}

void TestBoundedTextView::coloursOnDarkBase_data()
{
    QTest::addColumn<bool>("darkBase");
    QTest::addColumn<QColor>("color");
    QTest::addColumn<bool>("lightened");
    QTest::newRow("light base keeps a dark colour") << false << QColor(0, 96, 128) << false;
    QTest::newRow("dark base lightens a dark colour") << true << QColor(0, 96, 128) << true;
    QTest::newRow("dark base lightens black") << true << QColor(0, 0, 0) << true;
    // This colour has a lightness of about 127, less than the 150 demanded of lightened colours,
    // and must still be left alone. Raising everything below 150 would therefore break this row.
    QTest::newRow("dark base keeps the chat colour") << true << QColor(255, 170, 0) << false;
}

void TestBoundedTextView::coloursOnDarkBase()
{
    QFETCH(bool, darkBase);
    QFETCH(QColor, color);
    QFETCH(bool, lightened);
    BoundedTextView view;
    QPalette palette = view.palette();
    palette.setColor(QPalette::Base, darkBase ? QColor(30, 30, 30) : QColor(255, 255, 255));
    palette.setColor(QPalette::Text, darkBase ? QColor(230, 230, 230) : QColor(0, 0, 0));
    view.setPalette(palette);

    view.append(QStringLiteral("x"), color);
    view.append(QStringLiteral("y")); // no colour of its own: the palette's text colour
    view.flush();
    QTextCursor c(view.document());
    // `charFormat` describes the character before the cursor, so position 1 gives the format of
    // "x" and position 2 that of "y".
    c.setPosition(1);
    const QColor shown = c.charFormat().foreground().color();
    if (lightened) {
        QVERIFY(shown.lightness() >= 150);
        // Black has no hue and Qt reports -1 for it, so a lightened black has to come out as a
        // grey without any tint.
        QCOMPARE(shown.hslHue(), color.hslHue());
    } else {
        QCOMPARE(shown, color);
    }
    c.setPosition(2);
    QCOMPARE(c.charFormat().foreground().color(), palette.color(QPalette::Text));
}
