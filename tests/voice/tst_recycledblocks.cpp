#include "recycledblocks.h"

#include <QtTest>

#include <set>
#include <vector>

// The free list voice's short-lived buffers come from.
class TstRecycledBlocks : public QObject
{
    Q_OBJECT

private slots:
    void blocksComeBackAndTheSpareFollowsWhatIsInUse();
    void aBlockTypeTakesItsObjectsFromItsList();
};

void TstRecycledBlocks::blocksComeBackAndTheSpareFollowsWhatIsInUse()
{
    RecycledBlocks blocks(4000);
    // A crowd of 1600 talks at once, then all but 10 stop.
    std::vector<void*> held;
    for (int i = 0; i < 1600; ++i)
        held.push_back(blocks.take());
    QCOMPARE(blocks.inUse(), size_t(1600));
    const std::set<void*> crowd(held.begin(), held.end());
    while (held.size() > 800) {
        blocks.give(held.back());
        held.pop_back();
    }
    // A few spares and a sixteenth of those in use wait; the rest went back to the heap.
    QCOMPARE(blocks.spare(), RecycledBlocks::kMinSpare + 800 / RecycledBlocks::kSpareFraction);
    while (held.size() > 10) {
        blocks.give(held.back());
        held.pop_back();
    }
    QCOMPARE(blocks.inUse(), size_t(10));
    QCOMPARE(blocks.spare(), RecycledBlocks::kMinSpare);

    // The next ones to talk get blocks of the crowd back, not new memory.
    for (size_t i = 0; i < RecycledBlocks::kMinSpare; ++i) {
        void* block = blocks.take();
        QVERIFY(crowd.count(block));
        held.push_back(block);
    }
    QCOMPARE(blocks.spare(), size_t(0));
    blocks.give(nullptr);
    QCOMPARE(blocks.inUse(), size_t(10 + RecycledBlocks::kMinSpare));
    for (void* block : held)
        blocks.give(block);
    QCOMPARE(blocks.inUse(), size_t(0));
}

namespace {
struct Chunk : RecycledBlock<Chunk>
{
    char bytes[3000];
};
struct BiggerChunk : Chunk
{
    char more[100];
};
} // namespace

void TstRecycledBlocks::aBlockTypeTakesItsObjectsFromItsList()
{
    RecycledBlocks& list = Chunk::recycledBlocks();
    const size_t before = list.inUse();
    auto* a = new Chunk;
    QCOMPARE(list.inUse(), before + 1);
    delete a;
    auto* b = new Chunk;
    QCOMPARE(static_cast<void*>(b), static_cast<void*>(a));
    // A larger type derived from it is not the list's size: plain heap.
    auto* c = new BiggerChunk;
    QCOMPARE(list.inUse(), before + 1);
    delete c;
    delete b;
    QCOMPARE(list.inUse(), before);
}

QTEST_GUILESS_MAIN(TstRecycledBlocks)
#include "tst_recycledblocks.moc"
