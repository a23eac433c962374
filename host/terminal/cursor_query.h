// The cursor position query: after a child, the console asks the terminal where the child
// left its cursor, without losing a key the user types meanwhile and without leaving any of
// the terminal's answers behind for the shell, whatever signal or stop comes during the wait.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "host/console/placing.h"
#include "host/terminal/capabilities.h"

namespace quelb {

// Asks the terminal where its cursor stands, followed by the device attributes request that
// every terminal answers after it, and waits for that last answer (at most about a second).
// None without a position answer, in the background, and when standard output is not the
// controlling terminal: that terminal is asked nothing, and drawn as one that gives no answer. Keys
// typed before or during the wait are put back into the terminal's input in the order they came.
// Where the system does not allow that, the terminal is asked only when no typed key is waiting,
// and only the answers are read: a key typed within that one round trip is lost. A signal or a stop
// during the wait first takes in the rest of the answers, for the rest of the wait, and gives the
// keys back.
std::optional<Position> QueryCursorPosition(const TerminalSequences& terminal);

// Where one answer stands among the bytes read; `length` 0 when it has not come.
struct AnswerSpan {
  size_t at = 0;
  size_t length = 0;
};

// What the terminal sent after the queries, taken apart: the cursor position answer
// (ESC [ line ; column R), whether the device attributes answer (ESC [ ? ... c) has come, and
// where the two stand, with an answer still coming at the end; every other byte is a key the
// user typed, to be given back.
struct QueryReplies {
  std::optional<Position> position;
  bool attributesAnswered = false;
  AnswerSpan positionAnswer;
  AnswerSpan attributesAnswer;
  AnswerSpan unfinishedAnswer;
};

// Takes apart the bytes read so far, allocating nothing, so that a signal handler can use it.
// The attributes answer comes last, so everything after it was typed. The position answer is
// the last sequence of its shape before that: a key can send the same shape (F3 with a
// modifier sends ESC [ 1 ; 2 R), and one typed ahead comes before the terminal's answer.
// Until the attributes answer is in, bytes at the end that begin either answer (ESC, ESC [,
// ESC [ 2 4 ;, ESC [ ? 1 ...) are an answer still coming, never typed: the query waits for the
// rest, and what the terminal had not finished by the end of the wait is not given back as
// keys. A sequence broken off before other bytes counts as typed.
QueryReplies SplitReplies(std::string_view bytes);

// Whether the byte at `at` is one the user typed, not part of an answer.
bool IsTyped(const QueryReplies& replies, size_t at);

}  // namespace quelb
