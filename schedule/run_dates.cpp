// A tail judged on a date exactly as a run judges it, and read by judging it on a whole month.
#include "schedule/run_dates.h"

#include <algorithm>
#include <array>
#include <utility>

#include "schedule/forms.h"
#include "schedule/verdict.h"
#include "schedule/weekday.h"

namespace quelb {
namespace {

// What the stages of a run make of the tail on one date, in the order the run calls them.
struct Judgement {
  std::optional<ScheduleRequest> request;  // none for a mask shorter than seven days
  Verdict verdict;
  WeekdayIndex weekday = 0;
};

Judgement Judge(const CommandTail& tail, Date date) {
  const Today today = ReckonWeekday(date);
  Judgement judgement{
      ReadScheduleForm(tail, today.weekdayIndex, today.todayName), {}, today.weekdayIndex};
  if (judgement.request) {
    judgement.verdict = JudgeRequest(*judgement.request, tail, today.todayName, today.dayText);
  }
  return judgement;
}

DayOutcome OutcomeOf(const Judgement& judgement) {
  if (!judgement.request) return DayOutcome::kShortMask;
  switch (judgement.verdict.kind) {
    case VerdictKind::kRunEvent:
    case VerdictKind::kRunMonthlyEvent:
      return DayOutcome::kRuns;
    case VerdictKind::kNotToday:
    case VerdictKind::kNotThisDay:
      return DayOutcome::kRefuses;
    case VerdictKind::kMonthlyUsage:
      return DayOutcome::kMonthlyUsage;
    case VerdictKind::kUnreadableMonthDay:
      return DayOutcome::kUnreadableMonthDay;
  }
  return DayOutcome::kRefuses;
}

bool IsMonthly(VerdictKind kind) {
  return kind == VerdictKind::kMonthlyUsage || kind == VerdictKind::kRunMonthlyEvent ||
         kind == VerdictKind::kNotThisDay || kind == VerdictKind::kUnreadableMonthDay;
}

// The form and the schedule as the stages read them on one date.
void NoteForm(const CommandTail& tail, const Judgement& judgement, ScheduleReading& reading) {
  if (ChooseScheduleForm(tail.text) == ScheduleForm::kMaskForm) {
    reading.form = PreviewForm::kMask;
    reading.schedule = tail.text.substr(0, 7);
  } else if (IsMonthly(judgement.verdict.kind)) {
    reading.form = PreviewForm::kMonthly;
    reading.schedule = judgement.verdict.kind == VerdictKind::kMonthlyUsage
                           ? tail.text
                           : "=" + judgement.verdict.monthDayField;
  } else {
    // The verdict turns a day code into the name of its weekday, and leaves a day word as it is.
    const bool dayCode = judgement.request->requestedDay != judgement.verdict.requestedDay;
    reading.form = dayCode ? PreviewForm::kDayCode : PreviewForm::kDayWord;
    reading.schedule = judgement.request->requestedDay;
  }
}

// January 2000 holds every weekday and every day of the month.
constexpr int kReferenceYear = 2000;
constexpr int kReferenceMonth = 1;
constexpr int kReferenceDays = 31;

}  // namespace

DayOutcome JudgeOnDate(const CommandTail& tail, Date date) { return OutcomeOf(Judge(tail, date)); }

std::optional<Verdict> VerdictOnDate(const CommandTail& tail, Date date) {
  Judgement judgement = Judge(tail, date);
  if (!judgement.request) return std::nullopt;
  return std::move(judgement.verdict);
}

ScheduleReading ReadSchedule(const CommandTail& tail) {
  ScheduleReading reading;
  for (int day = 1; day <= kReferenceDays; ++day) {
    const Judgement judgement = Judge(tail, {kReferenceYear, kReferenceMonth, day});
    const DayOutcome outcome = OutcomeOf(judgement);
    if (outcome != DayOutcome::kRuns && outcome != DayOutcome::kRefuses) {
      reading.fault = outcome;
      reading.form = outcome == DayOutcome::kShortMask ? PreviewForm::kMask : PreviewForm::kMonthly;
      reading.schedule = outcome == DayOutcome::kUnreadableMonthDay
                             ? "=" + judgement.verdict.monthDayField
                             : tail.text;
      return reading;
    }
    if (day == 1) {
      NoteForm(tail, judgement, reading);
      reading.command = judgement.verdict.eventCommand;
    }
    if (outcome != DayOutcome::kRuns) continue;
    if (reading.form == PreviewForm::kMonthly) {
      reading.monthDays[day - 1] = true;
    } else {
      reading.weekdays[MaskPosition(judgement.weekday) - 1] = true;
    }
  }
  return reading;
}

bool RunsOnSomeDay(const ScheduleReading& reading) {
  const auto set = [](bool day) { return day; };
  return std::any_of(reading.weekdays.begin(), reading.weekdays.end(), set) ||
         std::any_of(reading.monthDays.begin(), reading.monthDays.end(), set);
}

std::vector<Date> NextRunDates(const CommandTail& tail, Date start, int count) {
  std::vector<Date> dates;
  // A schedule that runs on no day would otherwise be judged on every date up to year 9999.
  if (!RunsOnSomeDay(ReadSchedule(tail))) return dates;
  dates.reserve(static_cast<size_t>(count));
  // The stages of a run see of its date only what the reckoning makes of it: the weekday, with
  // its name, and the day of the month. Each such pair is judged once, on the first date that
  // has it, and every later date with the same pair has the same outcome.
  std::array<std::array<std::optional<DayOutcome>, 31>, 7> outcomes{};
  for (std::optional<Date> date = start; date && static_cast<int>(dates.size()) < count;
       date = NextDay(*date)) {
    std::optional<DayOutcome>& outcome = outcomes[WeekdayOf(*date)][date->day - 1];
    if (!outcome) outcome = JudgeOnDate(tail, *date);
    if (*outcome == DayOutcome::kRuns) dates.push_back(*date);
  }
  return dates;
}

}  // namespace quelb
