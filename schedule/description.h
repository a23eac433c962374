// The words of a schedule preview: how a tail was read, the notes on its likely mistakes, why it
// never runs, and the line of a listed date. Text from the command line is shown quoted, with every
// control character, invisible format character, separator, private-use or unassigned code point
// and invalid UTF-8 byte escaped, so that none reaches a terminal raw.
#pragma once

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

// How the characters beyond ASCII are shown: as the UTF-8 they are, for a terminal that reads
// UTF-8, or every such byte escaped as \xHH, for one that does not.
enum class Characters { kUtf8, kAsciiOnly };

// `text` in double quotes, C style: \" and \\, \t and \n, \xHH for other control bytes and for
// bytes that are no UTF-8; \uHHHH, or \UHHHHHHHH above U+FFFF, for the code points of the
// categories Cc, Cf, Zl, Zp, Co and Cn (the C1 controls, direction marks, tags, unassigned).
std::string Quoted(std::string_view text, Characters characters);

// The reading of a schedule without a fault: its form, the schedule as read, the days it names
// and the command, as in `Mask "NYNYNYN": on Monday, Wednesday and Friday; command " x"`.
std::string DescribeReading(const Schedule& schedule, Characters characters);

// What begins each note's line.
inline constexpr std::string_view kNoteOpening = "Note: ";

// One line beginning "Note: " for each likely mistake in a schedule without a fault, saying what
// the program does there and the form that does what was likely meant; none for a schedule that
// is plainly meant.
std::vector<std::string> LikelyMistakeNotes(const Schedule& schedule, CountWritten count,
                                            Characters characters);

// Why a schedule that runs on no day never runs; for a day word, the weekdays it could have
// been meant for.
std::string NeverRunsReason(const Schedule& schedule, Characters characters);

// Whether a listed date is the one the preview starts from.
enum class DateMark { kOtherDay, kToday };

// A listed date: `2027-02-15 Mon`, and ` (today)` after the start date.
std::string DateLine(Date date, DateMark mark);

}  // namespace quelb
