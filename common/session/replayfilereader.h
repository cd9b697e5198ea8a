#pragma once

#include "replayfile.h"

#include <QCoreApplication>
#include <QString>

class QIODevice;

// Reads a replay file. The file comes from outside: every length is checked against what is left, the
// unpacked size is bounded, and a file that breaks off keeps the records before the break (damaged is
// set). A file that is not a replay, or of a newer format, is refused with a text saying why.
class ReplayFileReader
{
    Q_DECLARE_TR_FUNCTIONS(ReplayFileReader)

public:
    static bool read(QIODevice* device, replayfile::Contents* out, QString* error);
    static bool readFile(const QString& path, replayfile::Contents* out, QString* error);
    // The unpacked bytes (header and records) as a file holds them; for the fuzzer and the tests.
    static bool parse(const QByteArray& unpacked, bool packingBroken, replayfile::Contents* out,
                      QString* error);
};
