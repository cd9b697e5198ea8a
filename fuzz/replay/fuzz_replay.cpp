// A replay file comes from anywhere: its unpacked bytes (the gzip layer is zlib's) go through the reader,
// and what it accepts is handled into a session, as opening the file does.

#include "replayfilereader.h"
#include "sessionreplay.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray unpacked(reinterpret_cast<const char*>(data), int(size));
    replayfile::Contents contents;
    QString error;
    if (!ReplayFileReader::parse(unpacked, false, &contents, &error)) {
        if (error.isEmpty() || !contents.records.empty())
            std::abort(); // a refusal says why and keeps nothing
        return 0;
    }
    SessionReplay replay;
    for (const replayfile::Record& r : contents.records) {
        // Every record lies inside the payloads the reader kept.
        if (r.length == 0 || qint64(r.offset) + r.length > contents.payloads.size())
            std::abort();
        replay.apply(r.ms / 1000.0, contents.payload(r), r.length);
    }
    return 0;
}
