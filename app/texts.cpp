// The texts that are put together from a schedule.
#include "app/texts.h"

namespace quelb::texts {

std::string_view RefusedDay(const Schedule& schedule) {
  if (schedule.form == ScheduleForm::kDayCode) return {kDayWords[schedule.text[0] - '1'], 3};
  if (schedule.form == ScheduleForm::kMask) return kInSpecifiedRange;
  return schedule.text;
}

}  // namespace quelb::texts
