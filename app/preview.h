// The schedule preview, `quelb --next[=N] [--from=YYYY-MM-DD] SCHEDULE [COMMAND...]`: instead of
// a run, how the rest of the command line is read and the next N dates on which a run would
// start the command, as plain text; nothing is launched, the screen is not drawn and no notice
// is printed.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "host/system/locale.h"
#include "host/system/writer.h"
#include "schedule/description.h"
#include "util/date.h"

namespace quelb {

// Where the preview writes, and how.
struct PreviewTarget {
  Writer* output = nullptr;  // the reading and the dates
  Writer* errors = nullptr;  // what keeps the command line from being previewed
  std::string_view lineEnd = "\n";
  Characters characters = {Repertoire::kUtf8, EscapeNotation::kC};
};

// The preview a raw command tail asks for, on the date `today`, its list starting there or at
// the date of a --from=YYYY-MM-DD word right after --next[=N], as its
// exit status: 0 when dates are listed; 1 when none is (the schedule never runs, or the
// calendar ends first) or standard output fails; 2 when a run could not read the schedule or
// today's date (none: the clock gives no date of the calendar), could not hand the command to
// the interpreter, or --next is misused. None when the tail's first word is neither --next nor
// --next=N: the tail is a schedule to run.
std::optional<int> PreviewSchedule(std::string_view rawTail, std::optional<Date> today,
                                   const PreviewTarget& target);

// The characters a tail's bytes show as themselves: UTF-8's when the locale's encoding is. Only
// the bytes above 0x7F depend on it, so `askEncoding` is asked only for a tail that holds one.
Repertoire QuotingRepertoire(std::string_view rawTail, EncodingQuery askEncoding);

// The program's own preview, when its command line asks for one: standard output and error,
// today's date, the system's notation and the characters of the locale's encoding, asked
// through `askEncoding` (QuotingRepertoire). Costs a run only a look at its first argument.
std::optional<int> PreviewIfAsked(std::span<const char* const> arguments,
                                  EncodingQuery askEncoding);

}  // namespace quelb
