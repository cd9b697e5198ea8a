#pragma once

#include <QColor>
#include <QDateTime>
#include <QString>

class SessionState;
class SVC_PlayerChat;

// One received chat message laid out as the game shows it: markers for dead and spectating senders and for
// team chat, the sender in its colour, then the text. Built once as coloured pieces for a view and as the
// plain string for a log file.
namespace chat {

// The fixed colours of chat lines.
QColor chatColor();        // (255, 170, 0): markers, separators, text, non-player senders
QColor timeStampColor();   // (128, 128, 128)
QColor consoleColor();     // (128, 255, 128)
QColor adminMarkerColor(); // (62, 255, 62)
QColor adminNameColor();   // (154, 255, 154)

struct Piece
{
    QString text;
    QColor color; // invalid for a team outside 0..5; the view decides how to show it
};

struct Line
{
    // Marker, team marker, up to three sender pieces and the text.
    static constexpr int kMaxPieces = 6;

    QString timeStamp; // "[hh:mm:ss] ", for views that show time stamps
    Piece pieces[kMaxPieces];
    int pieceCount = 0;
    bool italic = false; // flag 0x04: the whole line, time stamp included
    // "[MM/dd/yyyy hh:mm:ss] " followed by the pieces' texts; ends with "\n" like the last piece.
    QString logText;
    QString sender; // the player's or admin's name, "Console", or empty; on one line (its piece is isolated)
    QString text;   // the message text on one line, without its line break

    void add(const QString& text, const QColor& color);
    // A piece shown as `shown` and written to the log as `logged`.
    void add(const QString& shown, const QColor& color, const QString& logged);
};

// Server text (chat text, player, admin and server names) as one line: a line break becomes a visible mark
// (U+21B5), a tab a space, any other control character U+FFFD, so nobody can start a line of their own
// that looks like someone else's. Bidirectional controls become U+FFFD too: they could turn round the
// rest of a line.
QString oneLine(const QString& text);
// A name set apart from the text around it (first-strong isolate … pop directional isolate), so that a
// right-to-left name never reorders the separator or the message after it.
QString isolated(const QString& name);
// The same for a NUL-terminated UTF-8 field of `capacity` bytes.
QString oneLineUtf8(const char* field, size_t capacity);

// The sender is looked up in `state` when the message names a player slot (0..127) and is neither from the
// console nor unattributed. `now` is the local time of arrival.
Line buildLine(const SVC_PlayerChat& message, const SessionState& state, const QDateTime& now);

} // namespace chat
