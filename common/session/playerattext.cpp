/*
 * Finds which player a position in a line of text refers to, by searching the line for each
 * present player's name and both SteamID texts. coverAt measures a match over the column, and
 * playerAtText keeps the longest across the slots.
 */
#include "playerattext.h"

#include "sessionstate.h"

#include <cstring>

namespace session {

namespace {

// The view's form of a name: line breaks and control characters replaced, as chat::oneLine does.
QString asShown(const QString& name)
{
    QString out = name;
    for (QChar& c : out) {
        if (c == QLatin1Char('\n'))
            c = QChar(0x21B5);
        else if (c == QLatin1Char('\t'))
            c = QLatin1Char(' ');
        else if (c.category() == QChar::Other_Control)
            c = QChar(QChar::ReplacementCharacter);
    }
    return out;
}

// The length of the longest occurrence of `needle` in `line` that covers `column`, or 0.
int coverAt(const QString& line, const QString& needle, int column)
{
    if (needle.isEmpty())
        return 0;
    // The earliest start that can still cover the column: for a needle of 3 and column 5 that is
    // 3. A first hit beyond the column means no match.
    for (int from = qMax(0, column - needle.size() + 1); from <= column;) {
        const int at = line.indexOf(needle, from);
        if (at < 0 || at > column)
            return 0;
        if (at + needle.size() > column)
            return needle.size();
        from = at + 1;
    }
    return 0;
}

} // namespace

int playerAtText(const QString& line, int column, const SessionState& state)
{
    if (column < 0 || column >= line.size())
        return -1;
    int best = -1;
    int bestLength = 0;
    for (int slot = 0; slot < SessionState::MAX_PLAYERS; ++slot) {
        const Player& p = state.players[slot];
        if (!p.inUse)
            continue;
        for (const QString& text : {asShown(state.playerNames[slot]), QString::fromLatin1(p.steamId3Text),
                                    QString::fromLatin1(p.steamIdText)}) {
            const int length = coverAt(line, text, column);
            // Only a longer match replaces the best, so of two players with the same name the
            // lower slot wins, and an empty SteamID text, with length 0, never does.
            if (length > bestLength) {
                bestLength = length;
                best = slot;
            }
        }
    }
    return best;
}

} // namespace session
