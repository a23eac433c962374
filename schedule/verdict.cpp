// The verdict: the weekday match and the monthly form.
#include "schedule/verdict.h"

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

// The first three characters (all of a shorter text), a-z turned into A-Z.
std::string FirstThreeUpper(std::string_view text) { return UpperCaseLetters(text.substr(0, 3)); }

}  // namespace

Verdict JudgeRequest(const ScheduleRequest& request, const CommandTail& tail,
                     std::string_view todayName, std::string_view dayText) {
  Verdict verdict;
  verdict.requestedDay = ReplaceDayCode(request.requestedDay);
  verdict.eventCommand = request.eventCommand;
  verdict.outOfRange = request.outOfRange;
  if (!request.outOfRange && FirstThreeUpper(verdict.requestedDay) == FirstThreeUpper(todayName)) {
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
