// Arbitrary bytes through everything a received byte meets: frame reassembly (in reads of changing size,
// with nested reads and reconnects), type dispatch for both programs' type bytes, every server and client
// message's ReadFields, the datagram opener and the login request writer.

#include "framereassembler.h"
#include "framing.h"
#include "fuzzcheck.h"
#include "fuzzplan.h"
#include "messagedecoders.h"
#include "streamrun.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

void fuzzCheckFailed(const char* what, const char* file, int line)
{
    std::fprintf(stderr, "%s:%d: check failed: %s\n", file, line, what);
    std::abort();
}

namespace {

MessageDecoders& decoders()
{
    static MessageDecoders d;
    return d;
}

// 128 KiB: too big for the stack of the fuzzing engine's thread.
FrameReassembler g_reassembler;

uint32_t bigEndian32(const uint8_t* p)
{
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

void checkDatagram(const uint8_t* body, size_t size)
{
    // The connection reads datagrams into an array of kMaxFrameSize bytes; longer ones are cut.
    const int n = int(std::min(size, size_t(kMaxFrameSize)));
    // Mostly the body carries its own key, so the message behind it is reached.
    const uint32_t key = n >= 4 ? bigEndian32(body) : 0x5654u;
    int type = -1;
    ByteBufRead reader(nullptr, 0);
    const bool opened = openDatagram(body, n, key, &type, &reader);
    FUZZ_CHECK(opened == (n >= kMinDatagramSize));
    if (opened) {
        FUZZ_CHECK(reader.data == body && reader.size == n && reader.pos == 7 && type == body[6]);
        decoders().decode(type, reader);
    }
    FUZZ_CHECK(!openDatagram(body, n, ~key, &type, &reader));
}

void checkLoginRequest(const uint8_t* body, size_t size)
{
    const char* text = reinterpret_cast<const char*>(body);
    const size_t userLength = std::find(body, body + size, 0) - body;
    const std::string user(text, userLength);
    const size_t rest = userLength < size ? userLength + 1 : size;
    const std::string password(text + rest, std::find(body + rest, body + size, 0) - (body + rest));

    uint8_t out[kLoginPayloadCapacity];
    ByteBufWrite w(out, sizeof out);
    const bool fits = writeLoginRequest(w, user.c_str(), password.c_str());
    FUZZ_CHECK(fits == (user.size() + password.size() + 3 <= size_t(kLoginPayloadCapacity)));
    if (!fits) {
        FUZZ_CHECK(w.pos == w.size);
        return;
    }
    ByteBufRead r(out, w.pos);
    char back[kLoginPayloadCapacity];
    FUZZ_CHECK(r.readU8() == '0');
    FUZZ_CHECK(r.readString(back, sizeof back) && user == back);
    FUZZ_CHECK(r.readString(back, sizeof back) && password == back);
    FUZZ_CHECK(r.pos == r.size);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < size_t(kPlanSize))
        return 0;
    const uint8_t* body = data + kPlanSize;
    const size_t bodySize = size - kPlanSize;
    StreamRun(g_reassembler, decoders(), body, bodySize, data[0], data[1]).run();
    checkDatagram(body, bodySize);
    checkLoginRequest(body, bodySize);
    return 0;
}
