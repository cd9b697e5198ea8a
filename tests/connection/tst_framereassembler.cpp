#include "framereassembler.h"

#include <QtTest>

#include <memory>
#include <vector>

namespace {

// A frame as it lies on the wire: 2-byte big-endian length, type byte, body.
QByteArray frame(char type, const QByteArray& body)
{
    const int length = body.size() + 1;
    QByteArray out;
    out.append(char(length >> 8)).append(char(length & 0xff)).append(type).append(body);
    return out;
}

bool feed(FrameReassembler& r, const QByteArray& bytes)
{
    return r.append(reinterpret_cast<const uint8_t*>(bytes.constData()), bytes.size());
}

struct Seen
{
    int type;
    QByteArray rest; // everything the reader still spans after the type byte
};

QByteArray rest(const ByteBufRead& reader)
{
    return QByteArray(reinterpret_cast<const char*>(reader.data + reader.pos), reader.size - reader.pos);
}

} // namespace

class TestFrameReassembler : public QObject
{
    Q_OBJECT

private slots:
    void clearInsideHandlerEndsThePass();
    void leftoverPartialFrameMovesDownOncePerPass();
    void nestedAppendIsSeenBySamePass();
    void nestedAppendThatCannotFitBehindWalkedDataIsRefused();
};

void TestFrameReassembler::clearInsideHandlerEndsThePass()
{
    auto r = std::make_unique<FrameReassembler>();
    QVERIFY(feed(*r, frame('A', "one") + frame('B', "two") + frame('C', "x")));
    std::vector<int> types;
    const int frames = r->drain([&](int type, ByteBufRead&) {
        types.push_back(type);
        if (type == 'A') {
            r->clear(); // as connectToServer does when a handler reconnects
            feed(*r, frame('N', "new"));
        }
        return true;
    });
    // The frames of the old stream are gone; the new stream's frame is whole and comes next, exactly once.
    QCOMPARE(types, (std::vector<int>{'A', 'N'}));
    QCOMPARE(frames, 2);
    QCOMPARE(r->buffered(), 0);
}

void TestFrameReassembler::leftoverPartialFrameMovesDownOncePerPass()
{
    auto r = std::make_unique<FrameReassembler>();
    // Fill most of the buffer with small frames and end on the first half of a larger one.
    const QByteArray small = frame('s', QByteArray(7, 'x'));
    const QByteArray big = frame('b', QByteArray(300, 'y') + "end");
    QByteArray stream;
    while (stream.size() + small.size() < FrameReassembler::kCapacity - 200)
        stream += small;
    const int smallCount = stream.size() / small.size();
    stream += big.left(150);
    QVERIFY(feed(*r, stream));

    int seen = 0;
    QCOMPARE(r->drain([&](int, ByteBufRead&) { return ++seen, true; }), smallCount);
    QCOMPARE(r->buffered(), 150);

    QVERIFY(r->reserve(FrameReassembler::kCapacity - 150) != nullptr);
    QVERIFY(feed(*r, big.mid(150)));
    std::vector<Seen> got;
    r->drain([&](int type, ByteBufRead& reader) {
        got.push_back({type, rest(reader)});
        return true;
    });
    QCOMPARE(int(got.size()), 1);
    QCOMPARE(got[0].type, int('b'));
    QCOMPARE(got[0].rest, QByteArray(300, 'y') + "end");
}

void TestFrameReassembler::nestedAppendIsSeenBySamePass()
{
    auto r = std::make_unique<FrameReassembler>();
    QVERIFY(feed(*r, frame('A', "a") + frame('B', "b").left(2)));
    std::vector<Seen> got;
    r->drain([&](int type, ByteBufRead& reader) {
        got.push_back({type, rest(reader)});
        if (type == 'A')
            feed(*r, frame('B', "b").mid(2) + frame('C', "c"));
        return true;
    });
    QCOMPARE(int(got.size()), 3);
    // Each reader spans the buffered data from its frame on as it stood when the frame was handed out.
    QCOMPARE(got[0].rest, QByteArray("a") + frame('B', "b").left(2));
    QCOMPARE(got[1].rest, QByteArray("b") + frame('C', "c"));
    QCOMPARE(got[2].rest, QByteArray("c"));
    QCOMPARE(r->buffered(), 0);
}

void TestFrameReassembler::nestedAppendThatCannotFitBehindWalkedDataIsRefused()
{
    auto r = std::make_unique<FrameReassembler>();
    const QByteArray first = frame('1', QByteArray(60000, '1'));
    const QByteArray second = frame('2', QByteArray(60000, '2'));
    QVERIFY(feed(*r, first + second));
    bool refused = false;
    QByteArray secondBody;
    r->drain([&](int type, ByteBufRead& reader) {
        if (type == '2') {
            // 80000 bytes would be held in all, but the walked frame must not move while its reader lives.
            refused = r->reserve(20000) == nullptr;
            secondBody = rest(reader);
        }
        return true;
    });
    QVERIFY(refused);
    QCOMPARE(secondBody, QByteArray(60000, '2'));
    // Once the pass is over the same amount fits.
    QVERIFY(r->reserve(20000) != nullptr);
}

QTEST_APPLESS_MAIN(TestFrameReassembler)
#include "tst_framereassembler.moc"
