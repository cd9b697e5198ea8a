/*
 * Runs one payload through each decoder registered for its type and checks the outcome. Dispatched
 * messages go through the real dispatch into the checking handler, the others are read directly
 * and handed to that handler. Each decoded message is then written, read into a second object and
 * written again, and both outputs must match. The message objects live as long as the
 * MessageDecoders, so values from earlier payloads meet later ones.
 */
#include "messagedecoders.h"

#include "fuzzcheck.h"
#include "svc_mapplayerupdate.h"

#include <cstdio>
#include <cstdlib>

namespace {

// Large enough for the biggest message (32 admin entries of two 255-byte strings).
uint8_t g_first[1 << 16];
uint8_t g_second[1 << 16];

// What WriteFields writes, ReadFields reads back completely and WriteFields writes again unchanged.
void roundTrip(const IVTRNetMessage& decoded, IVTRNetMessage& echo)
{
    ByteBufWrite first(g_first, sizeof g_first);
    FUZZ_CHECK(decoded.WriteFields(first));
    FUZZ_CHECK(!first.overflowed);

    ByteBufRead reader(g_first, first.pos);
    FUZZ_CHECK(echo.ReadFields(reader));
    FUZZ_CHECK(!reader.overflowed);
    FUZZ_CHECK(reader.pos == first.pos);

    // A second buffer, because the first output is still needed for the comparison.
    ByteBufWrite second(g_second, sizeof g_second);
    echo.WriteFields(second);
    FUZZ_CHECK(second.pos == first.pos);
    FUZZ_CHECK(std::memcmp(g_first, g_second, size_t(first.pos)) == 0);
}

void checkReader(const ByteBufRead& after, const ByteBufRead& before)
{
    // A reader may stop before the end of the payload, but must not move to other data, go back or
    // pass the end.
    FUZZ_CHECK(after.data == before.data && after.size == before.size);
    FUZZ_CHECK(after.pos >= before.pos && after.pos <= after.size);
}

} // namespace

// Both lists come from the same function, so entry i of m_echoes has the type of entry i of
// m_registered; dispatch() relies on that.
MessageDecoders::MessageDecoders()
    : m_registered(createRegisteredMessages(&handler)), m_echoes(createRegisteredMessages(nullptr))
{
    for (const MessageTypeEntry& e : serverMessageTable()) {
        if (!e.dispatched)
            m_unregistered.emplace_back(e.create(e.type), e.create(e.type));
    }
    for (const MessageTypeEntry& e : clientMessageTable())
        m_client.emplace_back(e.create(e.type), e.create(e.type));
}

void MessageDecoders::decode(int type, const ByteBufRead& payload)
{
    dispatch(m_registered, m_echoes, type, payload);
    readUnregistered(m_unregistered, type, payload);
    readUnregistered(m_client, type, payload);
}

void MessageDecoders::dispatch(const MessageList& registered, const MessageList& echoes, int type,
                               const ByteBufRead& payload)
{
    // A copy, so reading leaves the caller's position alone and the next decoder starts at the
    // same byte.
    ByteBufRead buf = payload;
    const int processedBefore = handler.processed;
    const int matched =
        dispatchMessage(registered, type, buf, [](DispatchFailure failure, const IVTRNetMessage& msg) {
            // No reader refuses a payload and the checking handler applies everything.
            std::fprintf(stderr, "%s of %s failed\n",
                         failure == DispatchFailure::Read ? "reading" : "handling", msg.GetName());
            std::abort();
        });
    checkReader(buf, payload);
    // Each matching message must reach the handler exactly once; a type without a match must leave
    // the counter unchanged.
    FUZZ_CHECK(handler.processed == processedBefore + matched);
    for (size_t i = 0; i < registered.size(); ++i) {
        if (registered[i]->GetType() == type)
            roundTrip(*registered[i], *echoes[i]);
    }
}

void MessageDecoders::readUnregistered(std::vector<Pair>& decoders, int type, const ByteBufRead& payload)
{
    for (Pair& pair : decoders) {
        if (pair.first->GetType() != type)
            continue;
        ByteBufRead buf = payload;
        FUZZ_CHECK(pair.first->ReadFields(buf));
        checkReader(buf, payload);
        handler.checkUnregistered(*pair.first);
        roundTrip(*pair.first, *pair.second);
    }
}
