/*
 * Translates player flags to and from their words and compares marks.
 */
#include "storerecords.h"

namespace {
// Indexed by the PlayerFlag value, so the order must match the enum. A new flag also needs the
// bound of 4 raised in both functions below.
const char* const kFlagWords[] = {"none", "watch", "suspect", "trusted"};
}

QString flagWord(PlayerFlag flag)
{
    const int i = int(flag);
    return QLatin1String(i >= 0 && i < 4 ? kFlagWords[i] : kFlagWords[0]);
}

PlayerFlag flagFromWord(const QString& word)
{
    for (int i = 0; i < 4; ++i)
        if (word.compare(QLatin1String(kFlagWords[i]), Qt::CaseInsensitive) == 0)
            return PlayerFlag(i);
    return PlayerFlag::None;
}

// A new PlayerMark field belongs here too, or marks differing only in it compare equal.
bool operator==(const PlayerMark& a, const PlayerMark& b)
{
    return a.steamId == b.steamId && a.flag == b.flag && a.seenCount == b.seenCount &&
           a.firstSeen == b.firstSeen && a.lastNote == b.lastNote && a.lastNoteAuthor == b.lastNoteAuthor &&
           a.lastActionKind == b.lastActionKind && a.lastActionAdmin == b.lastActionAdmin &&
           a.lastActionAt == b.lastActionAt && a.otherNames == b.otherNames;
}
