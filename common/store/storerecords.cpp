#include "storerecords.h"

namespace {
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
