// The schedule forms: the command tail read into a request, either as a seven-day Y/N mask
// followed by the command, or as a day word (a weekday, a day code or a monthly =dd field)
// followed by a blank and the command.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "schedule/tail.h"
#include "schedule/weekday.h"

namespace quelb {

enum class ScheduleForm { kMaskForm, kDayWordForm };

// When the event is to run, and the command to run. The requested day is read from the
// upper-cased tail, the command is cut from the tail as typed. A mask whose letter for today
// is not Y requests no day at all: it is out of range.
struct ScheduleRequest {
  std::string requestedDay;
  std::string eventCommand;
  bool outOfRange = false;
};

// A tail whose first character is Y or N is a mask; every other tail is a day word.
ScheduleForm ChooseScheduleForm(std::string_view tail);

// Today's place in the mask, 1 (Sunday) to 7 (Saturday).
int MaskPosition(WeekdayIndex today);

// The request a tail makes; none for a mask shorter than seven days, which is an illegal
// function call.
std::optional<ScheduleRequest> ReadScheduleForm(const CommandTail& tail, WeekdayIndex today,
                                                std::string_view todayName);

}  // namespace quelb
