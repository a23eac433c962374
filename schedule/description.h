// The words of a schedule preview: how a tail was read, the notes on its likely mistakes, why it
// never runs, and the line of a listed date. Text from the command line is shown quoted, with every
// control character, invisible format character, separator, private-use or unassigned code point
// and invalid UTF-8 byte escaped, so that none reaches a terminal raw.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "schedule/forms.h"
#include "schedule/notes.h"
#include "util/date.h"

namespace quelb {

// Names joined as in English: "A", "A and B", "A, B and C", with `last` ("and", "or") before
// the last.
std::string JoinedWords(const std::vector<std::string>& words, std::string_view last);

// Which characters beyond ASCII a quoted text shows as themselves: those of UTF-8, for a
// terminal that reads UTF-8, or none, every byte beyond ASCII escaped, for one that does not.
enum class Repertoire { kUtf8, kAsciiOnly };

// How a quoted text writes what it does not show as itself.
enum class EscapeNotation {
  // C's, the convention on Linux: \" and \\ for the quote and the backslash, \t, \n, \xHH for
  // other control bytes and bytes that are no UTF-8, \uHHHH or \UHHHHHHHH for a code point.
  kC,
  // For Windows, whose commands are full of paths that must read as typed: the quote and the
  // backslash are themselves, and every escape is <U+0007> (four to six hex digits) or <0xFF>
  // for a byte that is no UTF-8, forms no Windows path can hold. A < that would begin one of
  // them is itself written <U+003C>, so that every such form is an escape.
  kCodePoint,
};

// How the text of the command line is quoted: the system's notation, and the characters the
// reader's encoding shows.
struct Characters {
  Repertoire repertoire;
  EscapeNotation notation;
  bool operator==(const Characters&) const = default;
};

// `text` in double quotes, with every control byte, every byte that is no UTF-8 (or, for
// Repertoire::kAsciiOnly, beyond ASCII), and every code point of the categories Cc, Cf, Zl, Zp,
// Co, Cs and Cn (the C1 controls, direction marks, tags, unassigned) escaped in the notation.
std::string Quoted(std::string_view text, Characters characters);

// The reading of a schedule without a fault: its form, the schedule as read, the days it names
// and the command, as in `Mask "NYNYNYN": on Monday, Wednesday and Friday; command " x"`.
std::string DescribeReading(const Schedule& schedule, Characters characters);

// What begins each note's line.
inline constexpr std::string_view kNoteOpening = "Note: ";

// One line beginning "Note: " for each of the likely mistakes that LikelyMistakes found in a
// schedule without a fault, saying what the program does there and the form that does what was
// likely meant.
std::vector<std::string> LikelyMistakeNotes(const Schedule& schedule,
                                            std::span<const LikelyMistake> mistakes,
                                            Characters characters);

// Why a schedule that runs on no day never runs; for a day word, the day word it was likely
// meant for when one is a letter away, unless one of its likely mistakes tells the form meant.
std::string NeverRunsReason(const Schedule& schedule, std::span<const LikelyMistake> mistakes,
                            Characters characters);

// Whether a listed date is the one the preview starts from.
enum class DateMark { kOtherDay, kToday };

// A listed date: `2027-02-15 Mon`, and ` (today)` after the start date.
std::string DateLine(Date date, DateMark mark);

}  // namespace quelb
