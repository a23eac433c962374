// The dates on which a schedule's run starts its command, each judged by the verdict a run on
// that date reaches, so that a list of dates cannot disagree with a run.
#pragma once

#include <vector>

#include "schedule/forms.h"
#include "util/date.h"

namespace quelb {

// The first `count` dates from `start` on, `start` included, on which a run starts the command;
// fewer when the calendar ends first.
std::vector<Date> NextRunDates(const Schedule& schedule, Date start, int count);

}  // namespace quelb
