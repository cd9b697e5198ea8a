/*
 * Turns one chat message into coloured pieces and the matching log string. buildLine picks a
 * sender from the flags and the slot index, then calls Line::add in display order, and each call
 * extends both the piece array and logText. Names and message text pass through oneLine first, so
 * the only line break is the one appended with the text at the end.
 */
#include "chatline.h"

#include "sessionstate.h"
#include "svc_playerchat.h"

namespace chat {

QColor chatColor()
{
    return QColor(255, 170, 0);
}

QColor timeStampColor()
{
    return QColor(128, 128, 128);
}

QColor consoleColor()
{
    return QColor(128, 255, 128);
}

QColor adminMarkerColor()
{
    return QColor(62, 255, 62);
}

QColor adminNameColor()
{
    return QColor(154, 255, 154);
}

void Line::add(const QString& text, const QColor& color)
{
    // A piece past the limit is left out of logText as well, so the log never holds text that the
    // pieces lack.
    if (pieceCount == kMaxPieces)
        return;
    pieces[pieceCount].text = text;
    pieces[pieceCount].color = color;
    ++pieceCount;
    logText += text;
}

namespace {

bool isLineBreak(char16_t c)
{
    // Besides CR and LF this covers vertical tab, form feed, NEL (U+0085) and the Unicode line and
    // paragraph separators.
    return c == u'\n' || c == u'\r' || c == u'\v' || c == u'\f' || c == 0x85 || c == 0x2028 || c == 0x2029;
}

} // namespace

QString oneLine(const QString& text)
{
    QString out = text;
    for (QChar& ch : out) {
        // Tabs and line breaks must be tested before the control range, which also contains them
        // and would turn them into U+FFFD. Characters are replaced one for one, so "a\r\nb" keeps
        // its length and shows two marks.
        const char16_t c = ch.unicode();
        if (c == u'\t')
            ch = QLatin1Char(' ');
        else if (isLineBreak(c))
            ch = QChar(0x21B5);
        else if (c < 0x20 || (c >= 0x7f && c < 0xa0))
            ch = QChar(QChar::ReplacementCharacter);
    }
    return out;
}

QString oneLineUtf8(const char* field, size_t capacity)
{
    // The length stops at the first NUL or at `capacity`, so a field filled to its last byte is
    // not read past its end.
    return oneLine(QString::fromUtf8(field, int(qstrnlen(field, uint(capacity)))));
}

Line buildLine(const SVC_PlayerChat& message, const SessionState& state, const QDateTime& now)
{
    Line line;
    line.logText = now.toString(QStringLiteral("[MM/dd/yyyy hh:mm:ss] "));
    line.timeStamp = now.toString(QStringLiteral("[hh:mm:ss] "));

    const int flags = message.flags;
    // The index is signed on the wire side; only 0..127 names a slot.
    const bool slot = message.index >= 0 && message.index < SessionState::MAX_PLAYERS;
    // The range check comes first because the index goes straight into the arrays. A console or
    // unattributed flag leaves the sender null even when the index is a valid slot.
    const Player* sender = slot && !(flags & kChatConsole) && !(flags & kChatUnattributed)
                               ? &state.players[message.index]
                               : nullptr;
    const QColor nameColor = sender ? state.teamColor(sender->team) : chatColor();

    line.italic = flags & kChatItalic;

    // A spectator never gets the dead marker, even with that flag set. In team chat the
    // "(Spectator) " marker below already says it, so "*SPEC* " is left out.
    if (sender && sender->isSpectator) {
        if (!(flags & kChatTeam))
            line.add(QStringLiteral("*SPEC* "), chatColor());
    } else if (flags & kChatDead) {
        line.add(QStringLiteral("*DEAD* "), chatColor());
    }

    // A team line from outside the slots has no spectator state to consult; it counts as team chat.
    if (flags & kChatTeam) {
        // This tests `slot`, not `sender`: a console team message with index 5 still takes its
        // marker from player 5.
        const bool spectator = slot && state.players[message.index].isSpectator;
        line.add(spectator ? QStringLiteral("(Spectator) ") : QStringLiteral("(TEAM) "), chatColor());
    }

    const QString separator = QStringLiteral(":  ");
    // The first match wins: player, then console, then admin. An unattributed message can only
    // take the admin branch; without that flag it has neither name nor separator.
    if (sender) {
        line.sender = oneLine(state.playerNames[message.index]);
        line.add(line.sender, nameColor);
        line.add(separator, chatColor());
    } else if ((flags & kChatConsole) && !(flags & kChatUnattributed)) {
        line.sender = QStringLiteral("Console");
        line.add(line.sender, consoleColor());
        line.add(separator, chatColor());
    } else if (flags & kChatAdmin) {
        line.sender = oneLineUtf8(message.adminName, sizeof message.adminName);
        line.add(QStringLiteral("(ADMIN) "), adminMarkerColor());
        line.add(line.sender, adminNameColor());
        line.add(separator, chatColor());
    }

    line.text = oneLineUtf8(message.text, sizeof message.text);
    line.add(line.text + QLatin1Char('\n'), chatColor());
    return line;
}

} // namespace chat
