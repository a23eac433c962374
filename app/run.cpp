// The run sequence: each stage called once, in a fixed order.
#include "app/run.h"

#include <optional>

#include "app/dispatch.h"
#include "app/texts.h"
#include "host/process/process.h"
#include "host/system/clock.h"
#include "host/system/command_line.h"
#include "host/system/error_report.h"
#include "schedule/forms.h"
#include "schedule/tail.h"
#include "schedule/verdict.h"
#include "schedule/weekday.h"

namespace quelb {
namespace {

// The PC colours of the run's lines.
enum PcColour : int {
  kRed = 4,
  kGreen = 2,
  kBrown = 6,
  kLightGrey = 7,
  kWhite = 15,
};

void PrintLines(Console& console, const texts::NoticeGroup& lines) {
  for (const std::string_view line : lines) console.PrintLine(line);
}

void PrintClosingNotice(Console& console) {
  console.SetForeground(kRed, ErrorSite::kNoticeMakerColour);
  PrintLines(console, texts::kNoticeMaker);
  console.SetForeground(kBrown, ErrorSite::kNoticePostalColour);
  console.PrintLine("");
  PrintLines(console, texts::kNoticePostal);
  console.SetForeground(kLightGrey, ErrorSite::kNoticeElectronicColour);
  console.PrintLine("");
  PrintLines(console, texts::kNoticeElectronic);
  console.PrintLine("");
  console.SetForeground(kWhite, ErrorSite::kNoticeBoardColour);
  PrintLines(console, texts::kNoticeBoard);
}

// The schedule forms' stage: the schedule, or, for a mask shorter than seven days, the end of
// the run with an illegal function call.
Schedule ReadScheduleOrStop(Console& console, const CommandTail& tail) {
  std::optional<Schedule> schedule = ReadSchedule(tail);
  if (!schedule) RunTimeError(console, kIllegalFunctionCall, ErrorSite::kMaskTooShort);
  return *std::move(schedule);
}

// The date as the weekday reckoning reads it, or, for a clock that gives no date of the years 1
// to 9999, the end of the run with an illegal function call where the date is read: a date
// made up by clamping would name another weekday.
Date ReadToday(Console& console) {
  const std::optional<Date> date = ReadSystemDate();
  if (!date) RunTimeError(console, kIllegalFunctionCall, ErrorSite::kDateUnreadable);
  return *date;
}

}  // namespace

void PrintBanner(Console& console) {
  console.ClearScreen();
  console.SetForeground(kWhite, ErrorSite::kBannerColour);
  console.PrintLine(texts::kBanner);
  console.PrintLine("");
  console.SetForeground(kGreen, ErrorSite::kRunLinesColour);
}

void RunSchedule(Console& console, std::span<const char* const> arguments) {
  PrintBanner(console);

  const Date date = ReadToday(console);
  console.PrintText(texts::kThisIs);
  console.PrintLine(ReckonWeekday(date).todayName);

  // Read only now, so that a tail too long for memory ends the run after the weekday line.
  const CommandTail tail = NormaliseTail(ReadRawTail(arguments));
  const Schedule schedule = ReadScheduleOrStop(console, tail);
  const int status = DispatchVerdict(console, schedule, JudgeSchedule(schedule, FactsOf(date)));

  console.PrintLine("");
  PrintClosingNotice(console);
  EndRun(console, status);
}

}  // namespace quelb
