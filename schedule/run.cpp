// The run sequence and its fixed texts.
#include "schedule/run.h"

#include <array>
#include <string_view>

#include "host/console.h"
#include "host/environment.h"
#include "host/run_end.h"
#include "schedule/forms.h"
#include "schedule/verdict.h"
#include "schedule/weekday.h"

namespace quelb {
namespace {

// Carries out one run from start to end and holds the texts it prints. RunSchedule clears the
// screen and shows the banner, reads the date once and turns it into a weekday, reads the command
// tail into a request, and has that request judged and acted on. The closing notice and EndRun
// come after that, so they are reached once DispatchVerdict returns.
constexpr std::string_view kBanner = "Quelb version 1.4";

constexpr std::array<std::string_view, 3> kNoticeMaker = {
    "QUELB is a product of Bramblecote Software. All rights reserved.",
    "If you find QUELB useful, please support Bramblecote Software.",
    "Questions and comments are welcome by mail at the address below:",
};
constexpr std::array<std::string_view, 3> kNoticePostal = {
    "     Bramblecote Software",
    "     12 Example Lane",
    "     99999 Sampleton",
};
constexpr std::array<std::string_view, 3> kNoticeElectronic = {
    "Internet address: quelb@example.org",
    "Fido address: 1:234/567",
    "Virtualnet address: 1-555-0142",
};
constexpr std::array<std::string_view, 3> kNoticeBoard = {
    "Call the Bramblecote bulletin-board system:",
    "   Line 1: 555-0143 at 14400 baud",
    "   Line 2: 555-0144 at 28800 baud",
};

void PrintLines(const std::array<std::string_view, 3>& lines) {
  for (const std::string_view line : lines) PrintLine(line);
}

void PrintClosingNotice() {
  SetForeground(4);
  PrintLines(kNoticeMaker);
  SetForeground(6);
  PrintLine("");
  PrintLines(kNoticePostal);
  SetForeground(7);
  PrintLine("");
  PrintLines(kNoticeElectronic);
  PrintLine("");
  SetForeground(15);
  PrintLines(kNoticeBoard);
}

}  // namespace

void PrintBanner() {
  ClearScreen();
  SetForeground(15);
  PrintLine(kBanner);
  PrintLine("");
  // This colour stays set for what RunSchedule prints next, starting with the weekday line.
  SetForeground(2);
}

void RunSchedule(std::span<const char* const> arguments) {
  PrintBanner();

  const Today today = ReckonWeekday(ReadSystemDate());
  PrintText("This is ");
  PrintLine(today.todayName);

  const CommandTail tail = ReadCommandTail(arguments);
  const ScheduleRequest request = ReadSchedule(tail, today.weekdayIndex, today.todayName);
  // The tail goes along with the request because the monthly form is judged from it: JudgeRequest
  // cuts the day field and the command straight out of the tail.
  DispatchVerdict(JudgeRequest(request, tail, today.todayName, today.dayText));

  PrintLine("");
  PrintClosingNotice();
  EndRun();
}

}  // namespace quelb
