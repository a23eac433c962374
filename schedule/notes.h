// Notes on likely mistakes: the places where a tail is read, exactly as a run reads it, in a way
// its writer probably did not mean (several days in one day word, a mask that is no mask, a
// monthly day run into its command, a count of dates taken for the schedule), each saying what
// the program does there and the form that does what was likely meant.
#pragma once

#include <string>
#include <vector>

#include "schedule/description.h"
#include "schedule/forms.h"

namespace quelb {

// How the preview was asked for: `--next` alone, which lists its default count of dates and
// may have been meant to take the next word as the count, or `--next=N`.
enum class CountWritten { kDefault, kAfterEquals };

// One line beginning "Note: " for each likely mistake in a schedule without a fault; none for a
// schedule that is plainly meant.
std::vector<std::string> LikelyMistakeNotes(const Schedule& schedule, CountWritten count,
                                            Characters characters);

}  // namespace quelb
