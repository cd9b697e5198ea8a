/*
 * Hands out malloc'ed blocks of one size, reusing those given back before asking the heap. The
 * count of blocks in use sets how many spares may wait, so take() and give() must stay paired.
 */
#include "recycledblocks.h"

#include <cstdlib>
#include <new>

RecycledBlocks::~RecycledBlocks()
{
    for (void* block : m_free)
        std::free(block);
}

void* RecycledBlocks::take()
{
    {
        std::lock_guard<std::mutex> lock(m_lock);
        ++m_inUse;
        if (!m_free.empty()) {
            void* block = m_free.back();
            m_free.pop_back();
            return block;
        }
    }
    void* block = std::malloc(m_bytes);
    if (!block) {
        std::lock_guard<std::mutex> lock(m_lock);
        // The block was counted before malloc, so a failure has to uncount it.
        --m_inUse;
        throw std::bad_alloc();
    }
    return block;
}

size_t RecycledBlocks::spareLimit() const
{
    // With 320 blocks in use, 32 + 20 = 52 may wait.
    return kMinSpare + m_inUse / kSpareFraction;
}

void RecycledBlocks::give(void* block)
{
    if (!block)
        return;
    // Collects what leaves the list, so that free() runs after the lock is released.
    std::vector<void*> surplus;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        --m_inUse;
        // Fewer in use than before: so many spares are no longer needed either.
        while (m_free.size() > spareLimit()) {
            surplus.push_back(m_free.back());
            m_free.pop_back();
        }
        if (m_free.size() < spareLimit()) {
            m_free.push_back(block);
            block = nullptr;
        }
    }
    std::free(block);
    for (void* extra : surplus)
        std::free(extra);
}

size_t RecycledBlocks::inUse() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_inUse;
}

size_t RecycledBlocks::spare() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_free.size();
}
