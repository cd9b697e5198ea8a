// Arbitrary bytes from a server through the monitor's receiving path: the frames of the stream go to one
// watched Server's dispatcher (map updates under the monitor's type byte), whose handlers write that
// server's state. A crash, a sanitizer report or a failed check is a finding.

#include "framereassembler.h"
#include "handlerfuzz.h"
#include "server.h"
#include "sessionstate.h"

#include <QCoreApplication>

#include <memory>

namespace {

struct Monitor
{
    Monitor()
    {
        handlerfuzz::startApplication();
        // Never dialled: a Server connects only when told to.
        server = std::make_unique<Server>(QStringLiteral("127.0.0.1"), quint16(0), QStringLiteral("fuzz"),
                                          QStringLiteral("fuzz"));
    }

    void run(const uint8_t* body, size_t size)
    {
        server->state.reset();
        // The bytes a connection's receive buffer takes at once; the connection's own reading is in
        // fuzz_protocol and fuzz_console.
        stream.clear();
        if (size > size_t(FrameReassembler::kCapacity) || !stream.append(body, int(size)))
            return;
        stream.drain([this](int type, ByteBufRead& reader) {
            server->findPacketHandler(type, reader);
            return true;
        });
        QCoreApplication::processEvents();
        handlerfuzz::checkState(server->state);
    }

    std::unique_ptr<Server> server;
    FrameReassembler stream;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Monitor* monitor = new Monitor;
    if (size >= handlerfuzz::kPlanSize)
        monitor->run(data + handlerfuzz::kPlanSize, size - handlerfuzz::kPlanSize);
    return 0;
}
