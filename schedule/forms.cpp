// The schedule forms: which form a tail is in, and where its day and command lie.
#include "schedule/forms.h"

#include <algorithm>

namespace quelb {
namespace {

constexpr size_t kMaskLength = 7;

std::optional<ScheduleRequest> ReadMaskForm(const CommandTail& tail, WeekdayIndex today,
                                            std::string_view todayName) {
  if (tail.text.size() < kMaskLength) return std::nullopt;
  const std::string command = tail.asTyped.substr(kMaskLength);
  if (tail.text[MaskPosition(today) - 1] == 'Y')
    return ScheduleRequest{std::string(todayName), command};
  return ScheduleRequest{"", command, true};
}

// The day word runs up to the first blank; the command is everything after that blank.
ScheduleRequest ReadDayWordForm(const CommandTail& tail) {
  const size_t blank = std::find(tail.text.begin(), tail.text.end(), ' ') - tail.text.begin();
  if (blank == tail.text.size()) return {tail.text, ""};
  return {tail.text.substr(0, blank), tail.asTyped.substr(blank + 1)};
}

}  // namespace

ScheduleForm ChooseScheduleForm(std::string_view tail) {
  const bool mask = !tail.empty() && (tail.front() == 'Y' || tail.front() == 'N');
  return mask ? ScheduleForm::kMaskForm : ScheduleForm::kDayWordForm;
}

int MaskPosition(WeekdayIndex today) { return (today + 5) % 7 + 1; }

std::optional<ScheduleRequest> ReadScheduleForm(const CommandTail& tail, WeekdayIndex today,
                                                std::string_view todayName) {
  if (ChooseScheduleForm(tail.text) == ScheduleForm::kMaskForm) {
    return ReadMaskForm(tail, today, todayName);
  }
  return ReadDayWordForm(tail);
}

}  // namespace quelb
