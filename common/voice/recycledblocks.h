#pragma once

#include <cstddef>
#include <mutex>
#include <vector>

// Memory blocks of one size that voice takes and gives back many times a second (clip blocks, output queues
// and device buffers of players who start and stop talking). Given-back blocks wait on a free list for the
// next taker instead of going back to malloc: a monitor with hundreds of talking servers otherwise leaves
// holes all over the heap that small long-lived allocations settle in, and the heap grows for minutes
// although what it holds does not. The free list keeps a few blocks and a sixteenth of those in use: enough
// for the coming and going of talkers, and the memory of a crowd that has stopped talking goes back. Any
// thread; the lock is held for list operations only.
class RecycledBlocks
{
public:
    static constexpr size_t kMinSpare = 32;
    static constexpr size_t kSpareFraction = 16;

    explicit RecycledBlocks(size_t bytes) : m_bytes(bytes) {}
    ~RecycledBlocks();
    RecycledBlocks(const RecycledBlocks&) = delete;
    RecycledBlocks& operator=(const RecycledBlocks&) = delete;

    size_t blockBytes() const { return m_bytes; }
    // A block of blockBytes(); throws std::bad_alloc like operator new when none can be had.
    void* take();
    // Back from take(); nullptr is ignored.
    void give(void* block);

    size_t inUse() const;
    size_t spare() const;

private:
    size_t spareLimit() const; // under the lock

    const size_t m_bytes;
    mutable std::mutex m_lock;
    std::vector<void*> m_free;
    size_t m_inUse = 0;
};

// A base that gives a block type its class-specific operator new and delete: every object of the type comes
// from one list, made on first use and never destroyed, so a block given back while the program ends still
// has its list.
template <typename T> struct RecycledBlock
{
    static RecycledBlocks& recycledBlocks()
    {
        static RecycledBlocks* blocks = new RecycledBlocks(sizeof(T));
        return *blocks;
    }
    static void* operator new(size_t bytes)
    {
        return bytes == sizeof(T) ? recycledBlocks().take() : ::operator new(bytes);
    }
    static void operator delete(void* block, size_t bytes)
    {
        if (bytes == sizeof(T))
            recycledBlocks().give(block);
        else
            ::operator delete(block);
    }
};
