// The cursor position query: after a child, the console asks the terminal where the child
// left its cursor, without losing a key the user types meanwhile and without leaving any of
// the terminal's answers behind for the shell.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "host/capabilities.h"
#include "host/placing.h"

namespace quelb {

// Asks the terminal where its cursor stands, followed by the device attributes request that
// every terminal answers after it, and waits for that last answer (at most about a second).
// None without a position answer and in the background. Keys typed before or during the wait
// are put back into the terminal's input in the order they came; where the system does not
// allow that, the terminal is not asked at all.
std::optional<Position> QueryCursorPosition(const TerminalSequences& terminal);

// What the terminal sent after the queries, taken apart: the cursor position answer
// (ESC [ line ; column R), whether the device attributes answer (ESC [ ? ... c) has come, and
// every other byte, in order: keys the user typed, to be given back.
struct QueryReplies {
  std::optional<Position> position;
  bool attributesAnswered = false;
  std::string typed;
};

// Takes apart the bytes read so far. The attributes answer comes last, so everything after it
// was typed. The position answer is the last sequence of its shape before that: a key can send
// the same shape (F3 with a modifier sends ESC [ 1 ; 2 R), and one typed ahead comes before
// the terminal's answer. A sequence cut short at the end counts as typed.
QueryReplies SplitReplies(std::string_view bytes);

}  // namespace quelb
