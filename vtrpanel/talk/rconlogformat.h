#pragma once

#include <QColor>
#include <QString>
#include <QVector>

// How a piece of the server's log stream is shown in the remote console: the log time stamp
// ("L 03/04/2025 - 05:06:07: ", 25 characters at the very start) kept or cut, and, with colour on, the time
// stamp in orange, quoted numbers in red and other quoted text in teal; quote marks and everything outside
// quotes keep the view's own colour (an invalid colour here).
namespace RconLogFormat {

constexpr int kTimeStampLength = 25;

struct Piece
{
    QString text;
    QColor color;
};

bool startsWithTimeStamp(const QString& text);
QVector<Piece> pieces(const QString& text, bool showTimeStamps, bool colour);

QColor timeStampColor(); // (255, 128, 65)
QColor numberColor();    // (255, 0, 0)
QColor quotedColor();    // (0, 96, 128)

} // namespace RconLogFormat
