#pragma once

#include "storerecords.h"

#include <QColor>
#include <QIcon>
#include <QString>

// How a player's flag shows in both programs: a round colour mark (amber for watch, red for suspect, green
// for trusted, nothing for none) and its name.
namespace flagmark {

QString name(PlayerFlag flag);
QColor colour(PlayerFlag flag); // invalid for None
// A filled circle of the flag's colour with a dark rim, so it reads on light and dark bases; null for None.
QIcon icon(PlayerFlag flag);
// The flags a user can choose, in menu order.
constexpr PlayerFlag kChoices[] = {PlayerFlag::None, PlayerFlag::Watch, PlayerFlag::Suspect,
                                   PlayerFlag::Trusted};

} // namespace flagmark
