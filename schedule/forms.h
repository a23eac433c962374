// The schedule forms: the command tail read into a request, either as a seven-day Y/N mask
// followed by the command, or as a day word (a weekday, a day code or a monthly =dd field)
// followed by a blank and the command.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "host/environment.h"
#include "schedule/weekday.h"

namespace quelb {

enum class ScheduleForm { kMaskForm, kDayWordForm };

// When the event is to run, and the command to run. The requested day is read from the
// upper-cased tail, the command is cut from the tail as typed.
struct ScheduleRequest {
  std::string requestedDay;
  std::string eventCommand;
};

// The requested day of a mask whose letter for today is not Y.
inline constexpr std::string_view kOutOfRangeMarker = "in specified range";

// A tail whose first character is Y or N is a mask; every other tail is a day word.
ScheduleForm ChooseScheduleForm(std::string_view tail);

// Today's place in the mask, 1 (Sunday) to 7 (Saturday).
int MaskPosition(WeekdayIndex today);

// The request a tail makes; none for a mask shorter than seven days, which is an illegal
// function call.
std::optional<ScheduleRequest> ReadScheduleForm(const CommandTail& tail, WeekdayIndex today,
                                                std::string_view todayName);

// The schedule forms' stage of the run: the request, or, for a mask shorter than seven days,
// the end of the run with run-time error 5.
ScheduleRequest ReadSchedule(const CommandTail& tail, WeekdayIndex today,
                             std::string_view todayName);

}  // namespace quelb
