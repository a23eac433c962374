// The program's own words: the run's banner, closing notice and the words of every verdict,
// exactly as they are printed, and the lines of the preview and the quiet run that say what
// keeps a command line from being previewed or run. The reading, notes and dates of a schedule
// are the description's (schedule/description.h).
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "host/process/launch.h"
#include "schedule/description.h"
#include "schedule/forms.h"
#include "schedule/verdict.h"

namespace quelb::texts {

// QUELB_VERSION comes from the build, where the version is stated once.
inline constexpr std::string_view kBanner = "Quelb version " QUELB_VERSION;
inline constexpr std::string_view kThisIs = "This is ";

// The closing notice, in its four colour groups.
using NoticeGroup = std::array<std::string_view, 3>;
inline constexpr NoticeGroup kNoticeMaker = {
    "QUELB is a product of Bramblecote Software. All rights reserved.",
    "If you find QUELB useful, please support Bramblecote Software.",
    "Questions and comments are welcome by mail at the address below:",
};
inline constexpr NoticeGroup kNoticePostal = {
    "     Bramblecote Software",
    "     12 Example Lane",
    "     99999 Sampleton",
};
inline constexpr NoticeGroup kNoticeElectronic = {
    "Internet address: quelb@example.org",
    "Fido address: 1:234/567",
    "Virtualnet address: 1-555-0142",
};
inline constexpr NoticeGroup kNoticeBoard = {
    "Call the Bramblecote bulletin-board system:",
    "   Line 1: 555-0143 at 14400 baud",
    "   Line 2: 555-0144 at 28800 baud",
};

// The verdicts' words.
inline constexpr std::string_view kExecutingEvent = "EXECUTING EVENT ";
inline constexpr std::string_view kTodayIsNot = "Today is not ";
inline constexpr std::string_view kEvent = ". Event ";
inline constexpr std::string_view kWillNotBeRan = " will not be ran.";
// Shown for the day of a mask whose letter for today is not Y.
inline constexpr std::string_view kInSpecifiedRange = "in specified range";
inline constexpr std::string_view kIsInvalid = " is invalid. For Monthly jobs you must enter";
inline constexpr std::string_view kMonthlyUsage = "QUELB =dd executable command file";
inline constexpr std::string_view kExecutingMonthlyEvent = "Executing Monthly Event ";
inline constexpr std::string_view kThisIsNotDay = "This is not day ";
inline constexpr std::string_view kOfTheMonth = " of the month.";

// The day a refusal names: a day code's day word, the words of a mask whose letter for today is
// not Y, or the day word as read.
std::string_view RefusedDay(const Schedule& schedule);

// What begins each line of the preview's and the quiet run's on standard error.
inline constexpr std::string_view kLineOpening = "quelb: ";

// The preview's words for a misused command line.
inline constexpr std::string_view kPreviewUsage =
    "Usage: quelb --next[=N] [--from=YYYY-MM-DD] SCHEDULE [COMMAND...]";
inline constexpr std::string_view kNeedsASchedule = "--next needs a schedule";
// The count of --next=N, `word`, that is no whole number from 1 to 1000.
std::string BadCountMessage(std::string_view word, Characters characters);
// The --from word that names no real date; quoted back only when it is short enough to read.
std::string BadFromMessage(std::string_view word, Characters characters);
// The end of a list that the calendar cut short.
inline constexpr std::string_view kCalendarEnds = "No later date: the calendar ends on 9999-12-31.";

// Who tells what a run does with a schedule: the preview, of a run to come, or a quiet run, of
// itself.
enum class Speaker { kPreview, kQuietRun };

// "run-time error 5, Illegal function call".
std::string RunTimeErrorWords(int number);

// Why a run cannot read the schedule of `tail` (upper-cased), and what it does instead.
std::string FaultMessage(ScheduleFault fault, std::string_view tail, Characters characters,
                         Speaker speaker);

// Why a command of `length` bytes, longer than the interpreter takes, stops a run on its days.
std::string CommandTooLongMessage(size_t length, Speaker speaker);

// The description's reason why a schedule never runs, as the rest of a quiet run's line.
std::string NeverRunsMessage(const Schedule& schedule, Characters characters);

// A note on a likely mistake, as the description words it, as the rest of a quiet run's line:
// that nothing is run, then the note's own words.
std::string LikelyMistakeMessage(std::string_view note);

// Why a clock that gives no date of the calendar stops a run where it reads the date.
std::string UnreadableClockMessage(Speaker speaker);

// Why a quiet run's interpreter at `path` did not start, as the system told it, and the run-time
// error that stops the run.
std::string InterpreterNotStartedMessage(std::string_view path, StartOutcome start,
                                         Characters characters);

}  // namespace quelb::texts
