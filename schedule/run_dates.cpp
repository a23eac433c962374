// The dates a schedule runs on, judged one by one, each facts of a date once.
#include "schedule/run_dates.h"

#include <array>

#include "schedule/verdict.h"

namespace quelb {
namespace {

// Whether a run starts the command on a date with the facts `facts`, as first judged. Dates with
// the same facts have the same verdict (verdict.h); a slot is found by the facts' weekday, day
// and last day, and holds the whole facts, so that it answers only for facts equal to them.
class VerdictCache {
 public:
  explicit VerdictCache(const Schedule& schedule) : schedule_(schedule) {}

  bool Runs(DateFacts facts) {
    const size_t day = static_cast<size_t>(facts.weekday) * kDays + facts.day - 1;
    Slot& slot = slots_[2 * day + (facts.lastDayOfMonth ? 1 : 0)];
    if (!slot.judged || !(slot.facts == facts)) {
      slot = {facts, StartsTheCommand(JudgeSchedule(schedule_, facts)), true};
    }
    return slot.runs;
  }

 private:
  struct Slot {
    DateFacts facts;
    bool runs = false;
    bool judged = false;
  };
  const Schedule& schedule_;
  static constexpr size_t kDays = 31;
  std::array<Slot, kDays * 7 * 2> slots_{};
};

}  // namespace

std::vector<Date> NextRunDates(const Schedule& schedule, Date start, int count) {
  std::vector<Date> dates;
  // A schedule that runs on no day would otherwise be judged on every date up to year 9999.
  if (!RunsOnSomeDay(schedule)) return dates;
  dates.reserve(static_cast<size_t>(count));
  VerdictCache verdicts(schedule);
  for (std::optional<Date> date = start; date && static_cast<int>(dates.size()) < count;
       date = NextDay(*date)) {
    if (verdicts.Runs(FactsOf(*date))) dates.push_back(*date);
  }
  return dates;
}

}  // namespace quelb
