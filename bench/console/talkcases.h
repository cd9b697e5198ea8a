#pragma once

#include "benchharness.h"

#include <vector>

// The chat and rcon views: one line into a full view (5000 lines) with its repaint, next to a bare
// QPlainTextEdit's append of the same text.
void appendTalkCases(std::vector<benchharness::Case>& cases);

// `bench_console --memory`: the heap taken by a chat view and an rcon view after 5 000 and after 50 000
// lines, printed one line each.
int printTalkMemory();
