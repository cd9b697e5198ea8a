// Arbitrary bytes from a server through the console's whole receiving path: its connection cuts the stream
// into frames for the main window's dispatcher, whose handlers write the session state and feed the windows
// listening to it. What a hostile server can cause on purpose (a bad admin index aborts the link and puts
// up a box) is part of the path; a crash, a sanitizer report or a failed check is a finding.

#include "handlerfuzz.h"
#include "mainwindow.h"
#include "nologinhandback.h"
#include "serverconnection.h"
#include "sessionstate.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QWidget>

#include <memory>

namespace {

struct Console
{
    Console()
    {
        handlerfuzz::startApplication();
        login = std::make_unique<NoLoginHandBack>();
        window = std::make_unique<MainWindow>(login.get(), state);
        newConnection();
    }

    // A stream that ended inside a frame leaves it buffered; the next input starts on a fresh link.
    void newConnection()
    {
        auto fresh = std::make_unique<ServerConnection>();
        window->attachConnection(fresh.get());
        connection = std::move(fresh);
    }

    void run(const uint8_t* body, size_t size)
    {
        state.reset();
        QBuffer stream;
        stream.setData(reinterpret_cast<const char*>(body), int(size));
        stream.open(QIODevice::ReadOnly);
        connection->receiveStream(stream);
        if (connection->bufferedBytes() != 0)
            newConnection();
        // What the handlers posted runs as it would after the socket read.
        QCoreApplication::processEvents();
        handlerfuzz::checkState(state);
    }

    std::unique_ptr<NoLoginHandBack> login;
    SessionState state;
    std::unique_ptr<MainWindow> window;
    std::unique_ptr<ServerConnection> connection;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Console* console = new Console;
    if (size >= handlerfuzz::kPlanSize)
        console->run(data + handlerfuzz::kPlanSize, size - handlerfuzz::kPlanSize);
    return 0;
}
