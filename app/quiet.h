// The quiet run, `quelb --quiet SCHEDULE [COMMAND...]` or `-q`, for scripts, crontabs and logs:
// the run's decision on today and its launch, nothing of the program's own on standard output,
// nothing asked of the terminal; only what is wrong is told, in one line on standard error.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "host/process/launch.h"
#include "host/system/writer.h"
#include "schedule/description.h"
#include "util/date.h"

namespace quelb {

// The status of a schedule that a quiet run starts on no date: one that no run could start, or
// one that the preview notes as a likely mistake. The status with which `env`, `nice` and
// `timeout` tell their own failures.
inline constexpr int kScheduleNeverRuns = 125;

// What a quiet run reaches: where its one line goes and how it ends, and how it launches.
struct QuietTarget {
  Writer* errors = nullptr;
  std::string_view lineEnd = "\n";
  // How its line quotes the command line's text, asking no locale.
  Characters characters = {Repertoire::kAsciiOnly, EscapeNotation::kC};
  // The program's own are FindInterpreterPath and StartAndWait (host/process/launch.h).
  std::string (*interpreter)() = nullptr;
  InterpreterEnd (*startAndWait)(const std::string& path, std::string_view command) = nullptr;
};

// The quiet run a raw command tail asks for, on the date `today`, as its
// exit status: the command's own after it ran; 0 for a day the schedule does not name; 125 for
// a schedule that runs on no date, the monthly form without its day, or a likely mistake that
// the preview would note, whatever today is; the error number (5, 7, 13) of a run-time error, 5
// for a clock that gives no date (`today` none), as a run reads it first. None when the tail's
// first word is neither --quiet nor -q.
std::optional<int> RunQuietly(std::string_view rawTail, std::optional<Date> today,
                              const QuietTarget& target);

// The program's own quiet run, when its command line asks for one: standard error, today's
// date, the interpreter of the environment. Costs any other run only a look at its first
// argument. Called first, before anything of the console is prepared.
std::optional<int> RunQuietlyIfAsked(std::span<const char* const> arguments);

}  // namespace quelb
