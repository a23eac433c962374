// The cursor position query: after a child, the console asks the terminal where the child
// left its cursor.
#pragma once

#include <optional>

#include "host/capabilities.h"
#include "host/placing.h"

namespace quelb {

// Asks the terminal where its cursor stands and waits about half a second for the answer.
// None without an answer, in the background, and when keys typed ahead are waiting.
std::optional<Position> QueryCursorPosition(const TerminalSequences& terminal);

// Turns the answer to a cursor position query into a position; stray bytes around it and an
// answer cut into pieces are coped with. Feed bytes one at a time; true once an answer is
// complete.
struct CursorReportParser {
  int state = 0;
  int line = 0;
  int column = 0;
};
bool FeedCursorReport(CursorReportParser& parser, char byte);

}  // namespace quelb
