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
    add(text, color, text);
}

void Line::add(const QString& shown, const QColor& color, const QString& logged)
{
    if (pieceCount == kMaxPieces)
        return;
    pieces[pieceCount].text = shown;
    pieces[pieceCount].color = color;
    ++pieceCount;
    logText += logged;
}

namespace {

bool isLineBreak(char16_t c)
{
    // Besides CR and LF this covers vertical tab, form feed, NEL (U+0085) and the Unicode line and
    // paragraph separators.
    return c == u'\n' || c == u'\r' || c == u'\v' || c == u'\f' || c == 0x85 || c == 0x2028 || c == 0x2029;
}

// Marks, embeddings, overrides and isolates: any of them can turn round the text after it on the line.
bool isBidiControl(char16_t c)
{
    return c == 0x061c || c == 0x200e || c == 0x200f || (c >= 0x202a && c <= 0x202e) ||
           (c >= 0x2066 && c <= 0x2069);
}

// What a character of server text becomes on one line; itself when it may stay.
QChar oneLineChar(QChar ch)
{
    const char16_t c = ch.unicode();
    if (c == u'\t')
        return QLatin1Char(' ');
    if (isLineBreak(c))
        return QChar(0x21B5);
    if (c < 0x20 || (c >= 0x7f && c < 0xa0) || isBidiControl(c))
        return QChar(QChar::ReplacementCharacter);
    return ch;
}

} // namespace

QString oneLine(const QString& text)
{
    // Most text needs nothing: it is returned shared, without a copy.
    int i = 0;
    while (i < text.size() && oneLineChar(text.at(i)) == text.at(i))
        ++i;
    if (i == text.size())
        return text;
    QString out = text;
    for (; i < out.size(); ++i)
        out[i] = oneLineChar(out.at(i));
    return out;
}

QString isolated(const QString& name)
{
    return QChar(0x2068) + name + QChar(0x2069);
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
    const Player* sender = slot && !(flags & kChatConsole) && !(flags & kChatUnattributed)
                               ? &state.players[message.index]
                               : nullptr;
    const QColor nameColor = sender ? state.teamColor(sender->team) : chatColor();

    line.italic = flags & kChatItalic;

    if (sender && sender->isSpectator) {
        if (!(flags & kChatTeam))
            line.add(QStringLiteral("*SPEC* "), chatColor());
    } else if (flags & kChatDead) {
        line.add(QStringLiteral("*DEAD* "), chatColor());
    }

    // A team line from outside the slots has no spectator state to consult; it counts as team chat.
    if (flags & kChatTeam) {
        const bool spectator = slot && state.players[message.index].isSpectator;
        line.add(spectator ? QStringLiteral("(Spectator) ") : QStringLiteral("(TEAM) "), chatColor());
    }

    const QString separator = QStringLiteral(":  ");
    if (sender) {
        line.sender = oneLine(state.playerNames[message.index]);
        line.add(isolated(line.sender), nameColor, line.sender);
        line.add(separator, chatColor());
    } else if ((flags & kChatConsole) && !(flags & kChatUnattributed)) {
        line.sender = QStringLiteral("Console");
        line.add(line.sender, consoleColor());
        line.add(separator, chatColor());
    } else if (flags & kChatAdmin) {
        line.sender = oneLineUtf8(message.adminName, sizeof message.adminName);
        line.add(QStringLiteral("(ADMIN) "), adminMarkerColor());
        line.add(isolated(line.sender), adminNameColor(), line.sender);
        line.add(separator, chatColor());
    }

    line.text = oneLineUtf8(message.text, sizeof message.text);
    line.add(line.text + QLatin1Char('\n'), chatColor());
    return line;
}

} // namespace chat
