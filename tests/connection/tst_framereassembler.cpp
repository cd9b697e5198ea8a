#include "framereassembler.h"
#include "svc_pingresponse.h"
#include "svc_playerdisconnect.h"

#include <QtTest>

#include <cstring>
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

// What a frame decodes to, with the messages a dispatcher would use for it.
QString decoded(int type, ByteBufRead& reader)
{
    QString text;
    if (type == SVC_PingResponse::kType) {
        SVC_PingResponse msg;
        msg.ReadFields(reader);
        text = QString("R %1/%2").arg(msg.players).arg(msg.maxplayers);
    } else if (type == SVC_PlayerDisconnect::kType) {
        SVC_PlayerDisconnect msg;
        msg.ReadFields(reader);
        text = QString("D %1").arg(msg.index);
    } else {
        text = QString("type %1").arg(type);
    }
    return reader.overflowed ? text + " short" : text;
}

QByteArray rest(const ByteBufRead& reader)
{
    return QByteArray(reinterpret_cast<const char*>(reader.data + reader.pos), reader.size - reader.pos);
}

} // namespace

class TestFrameReassembler : public QObject
{
    Q_OBJECT

private slots:
    void framesReadOnlyTheirOwnBytes_data();
    void framesReadOnlyTheirOwnBytes();
    void clearInsideHandlerEndsThePass();
    void leftoverPartialFrameMovesDownOncePerPass();
    void nestedAppendIsSeenBySamePass();
    void nestedAppendMayUseTheWholeFreeSpace();
};

void TestFrameReassembler::framesReadOnlyTheirOwnBytes_data()
{
    QTest::addColumn<QByteArray>("stream");
    QTest::addColumn<QStringList>("frames");

    const QByteArray ping = frame('R', QByteArray("\x00\x00\x00\x03\x00\x00\x00\x18", 8));
    const QByteArray gone = frame('D', QByteArray("\x00\x07", 2));
    QTest::newRow("short message before a good one")
        << frame('R', QByteArray("\x00\x05", 2)) + ping << QStringList{"R 0/0 short", "R 3/24"};
    QTest::newRow("length shorter than the fields")
        << QByteArray("\x00\x04R\x00\x00\x00", 6) + gone << QStringList{"R 0/0 short", "D 7"};
    QTest::newRow("length longer than the fields") << QByteArray("\x00\x06"
                                                                 "D\x00\x09\xff\xff\xff",
                                                                 8) +
                                                          ping
                                                   << QStringList{"D 9", "R 3/24"};
    QTest::newRow("length 0 between two good frames")
        << ping + QByteArray(2, '\0') + gone << QStringList{"R 3/24", "D 7"};
    QTest::newRow("length 0 frames only") << QByteArray(6, '\0') << QStringList{};
}

void TestFrameReassembler::framesReadOnlyTheirOwnBytes()
{
    QFETCH(QByteArray, stream);
    QFETCH(QStringList, frames);
    auto r = std::make_unique<FrameReassembler>();
    QVERIFY(feed(*r, stream));
    QStringList got;
    QCOMPARE(r->drain([&](int type, ByteBufRead& reader) { return got << decoded(type, reader), true; }),
             frames.size());
    QCOMPARE(got, frames);
    QCOMPARE(r->buffered(), 0);
}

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
    QCOMPARE(got[0].rest, QByteArray("a"));
    QCOMPARE(got[1].rest, QByteArray("b"));
    QCOMPARE(got[2].rest, QByteArray("c"));
    QCOMPARE(r->buffered(), 0);
}

void TestFrameReassembler::nestedAppendMayUseTheWholeFreeSpace()
{
    auto r = std::make_unique<FrameReassembler>();
    const QByteArray first = frame('1', QByteArray(60000, '1'));
    const QByteArray second = frame('2', QByteArray(60000, '2'));
    const QByteArray third = frame('3', "three");
    QVERIFY(feed(*r, first + second));
    QByteArray secondBody;
    bool tooMuchRefused = false;
    int zeros = 0;
    std::vector<int> types;
    r->drain([&](int type, ByteBufRead& reader) {
        types.push_back(type);
        if (type == '2') {
            // A read while a handler's message box is open. The first frame's bytes are free again, so
            // everything up to the capacity fits; the held data moves down and this reader moves with it.
            const int free = FrameReassembler::kCapacity - r->buffered();
            tooMuchRefused = r->reserve(free + 1) == nullptr;
            uint8_t* room = r->reserve(free);
            if (!room)
                return false;
            std::memcpy(room, third.constData(), size_t(third.size()));
            zeros = free - third.size();
            std::memset(room + third.size(), 0, size_t(zeros));
            r->commit(free);
            secondBody = rest(reader);
        }
        return true;
    });
    QVERIFY(tooMuchRefused);
    QCOMPARE(secondBody, QByteArray(60000, '2'));
    // The third frame came whole behind the moved one; the zeros behind it are empty frames, but for an odd
    // last byte that waits for the second byte of its length.
    QCOMPARE(types, (std::vector<int>{'1', '2', '3'}));
    QCOMPARE(r->buffered(), zeros % 2);
}

QTEST_APPLESS_MAIN(TestFrameReassembler)
#include "tst_framereassembler.moc"
