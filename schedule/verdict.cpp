// The verdict: the weekday match and the monthly form.
#include "schedule/verdict.h"

#include <algorithm>
#include <array>

#include "schedule/number.h"

namespace quelb {
namespace {

// A whole day of "1" to "7" names the weekday from Sunday to Saturday.
std::string ReplaceDayCode(const std::string& day) {
  if (day.size() == 1 && day[0] >= '1' && day[0] <= '7') {
    return {kDayWords[day[0] - '1'], 3};
  }
  return day;
}

// Whether two words begin alike: their first three characters (all of a shorter word), a-z
// read as A-Z.
bool FirstThreeAlike(std::string_view one, std::string_view other) {
  one = one.substr(0, 3);
  other = other.substr(0, 3);
  return std::equal(one.begin(), one.end(), other.begin(), other.end(),
                    [](char a, char b) { return UpperCaseLetter(a) == UpperCaseLetter(b); });
}

}  // namespace

Verdict JudgeRequest(const ScheduleRequest& request, const CommandTail& tail,
                     std::string_view todayName, std::string_view dayText) {
  Verdict verdict;
  verdict.requestedDay = ReplaceDayCode(request.requestedDay);
  verdict.eventCommand = request.eventCommand;
  verdict.outOfRange = request.outOfRange;
  if (!request.outOfRange && FirstThreeAlike(verdict.requestedDay, todayName)) {
    verdict.kind = VerdictKind::kRunEvent;
    return verdict;
  }
  if (!tail.text.starts_with('=')) {
    verdict.kind = VerdictKind::kNotToday;
    return verdict;
  }
  if (tail.text.size() < 4) {
    verdict.kind = VerdictKind::kMonthlyUsage;
    verdict.tail = tail.text;
    return verdict;
  }
  verdict.monthDayField = tail.text.substr(1, 2);
  verdict.eventCommand = tail.asTyped.substr(3);
  const std::optional<double> today = ReadNumber(dayText);
  const std::optional<double> field = ReadNumber(verdict.monthDayField);
  if (!today || !field) {
    verdict.kind = VerdictKind::kUnreadableMonthDay;
  } else {
    verdict.kind = *field == *today ? VerdictKind::kRunMonthlyEvent : VerdictKind::kNotThisDay;
  }
  return verdict;
}

}  // namespace quelb
