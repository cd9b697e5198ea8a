#include "framereassembler.h"

#include <cstring>

uint8_t* FrameReassembler::reserve(int n)
{
    if (n < 0 || buffered() > kCapacity - n)
        return nullptr;
    // Outside a pass the held bytes start at 0; during one, frames already taken lie in front of them.
    if (m_end > kCapacity - n)
        moveDown();
    return m_data + m_end;
}

bool FrameReassembler::append(const uint8_t* data, int n)
{
    uint8_t* dst = reserve(n);
    if (!dst)
        return false;
    if (n > 0)
        std::memcpy(dst, data, size_t(n));
    commit(n);
    return true;
}

void FrameReassembler::clear()
{
    m_begin = 0;
    m_end = 0;
    ++m_generation;
}

void FrameReassembler::moveDown()
{
    if (m_current)
        m_current->data -= m_begin;
    compact();
}

void FrameReassembler::compact()
{
    if (m_begin == 0)
        return;
    const int rest = m_end - m_begin;
    if (rest > 0)
        std::memmove(m_data, m_data + m_begin, size_t(rest));
    m_begin = 0;
    m_end = rest;
}
