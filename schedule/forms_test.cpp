// The schedule forms: the tail read into a request, as a mask or as a day word.
#include "schedule/forms.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "schedule/tail.h"

namespace quelb {
namespace {

// The index counts from Friday as 0, unlike the mask, which counts from Sunday as 1: Monday is (3
// + 5) % 7 + 1 = 2, the second letter.
constexpr WeekdayIndex kMonday = 3;

// How the tables write the day of a mask that is out of range today.
constexpr std::string_view kOutOfRange = "(out of range)";

// The flag has to be looked at first: a mask out of range leaves requestedDay empty, and so does
// the empty tail, which is not out of range.
std::string RequestedDayOf(const ScheduleRequest& request) {
  return request.outOfRange ? std::string(kOutOfRange) : request.requestedDay;
}

// The index and the name must be of the same day, since the name is copied into the request
// without a check against the index.
std::optional<ScheduleRequest> ReadOnMonday(std::string_view typed) {
  return ReadScheduleForm(NormaliseTail(typed), kMonday, "Monday");
}

// On a Monday only the second letter of a mask counts, so "YES BACKUP" is out of range by its E,
// and its command starts at the eighth character.
TEST(ReadScheduleForm, TailsReadOnAMonday) {
  struct Case {
    const char* name;
    std::string typed;
    ScheduleForm form;
    std::string requestedDay;
    // A mask's command keeps the blank after the seventh letter, as in " BACKUP"; a day word's
    // command loses the one blank that ends the word.
    std::string eventCommand;
  };
  // The table's fields are strings, and a string_view does not convert to one implicitly.
  const std::string marker(kOutOfRange);
  const Case cases[] = {
      {"mask with Y for Monday", "NYNNNNN BACKUP", ScheduleForm::kMaskForm, "Monday", " BACKUP"},
      {"mask with Y for Sunday only", "YNNNNNN BACKUP", ScheduleForm::kMaskForm, marker, " BACKUP"},
      {"mask of exactly seven days", "NNNNNNN", ScheduleForm::kMaskForm, marker, ""},
      {"mask of all days", "YYYYYYY", ScheduleForm::kMaskForm, "Monday", ""},
      {"a word beginning with Y is a mask", "YES BACKUP", ScheduleForm::kMaskForm, marker, "KUP"},
      {"mask letters other than Y mean no", "NXNNNNN BACKUP", ScheduleForm::kMaskForm, marker,
       " BACKUP"},
      {"lower-case mask", "nynnnnn backup.sh", ScheduleForm::kMaskForm, "Monday", " backup.sh"},
      {"lower-case y leads a mask", "ynnnnnn Backup", ScheduleForm::kMaskForm, marker, " Backup"},
      {"day word and command", "MON BACKUP DAILY", ScheduleForm::kDayWordForm, "MON",
       "BACKUP DAILY"},
      {"blanks after the first stay in the command", "MON   BACKUP", ScheduleForm::kDayWordForm,
       "MON", "  BACKUP"},
      {"day word alone", "MON", ScheduleForm::kDayWordForm, "MON", ""},
      {"day word and a trailing blank", "MON ", ScheduleForm::kDayWordForm, "MON", ""},
      {"the empty tail", "", ScheduleForm::kDayWordForm, "", ""},
      {"leading blanks are not part of the word", "   MON BACKUP", ScheduleForm::kDayWordForm,
       "MON", "BACKUP"},
      {"monthly form read as a day word", "=15 BACKUP", ScheduleForm::kDayWordForm, "=15",
       "BACKUP"},
      {"lower-case day word, command as typed", "mon Backup.SH -v", ScheduleForm::kDayWordForm,
       "MON", "Backup.SH -v"},
      {"a tab does not end the word", "MON\tBACKUP X", ScheduleForm::kDayWordForm, "MON\tBACKUP",
       "X"},
      {"a tab and no blank", "MON\tBACKUP", ScheduleForm::kDayWordForm, "MON\tBACKUP", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("case: " + std::string(c.name));
    const CommandTail tail = NormaliseTail(c.typed);
    EXPECT_EQ(ChooseScheduleForm(tail.text), c.form);
    const std::optional<ScheduleRequest> request = ReadScheduleForm(tail, kMonday, "Monday");
    // The request is dereferenced below, which is undefined for an empty optional, so the test
    // must stop here.
    ASSERT_TRUE(request.has_value());
    EXPECT_EQ(RequestedDayOf(*request), c.requestedDay);
    EXPECT_EQ(request->eventCommand, c.eventCommand);
  }
}

TEST(ReadScheduleForm, MaskShorterThanSevenDaysGivesNoRequest) {
  // "Y ECHO" counts its blank and its command as mask letters and still has only six, one short of
  // a mask.
  const char* const tails[] = {"YNN", "Y ECHO", "y echo", "N", "YNNNNN"};
  for (const char* typed : tails) {
    EXPECT_FALSE(ReadOnMonday(typed).has_value()) << "case: " << typed;
  }
}

// The places wrap between Saturday and Sunday: index 1 gives 6 % 7 + 1 = 7, and index 2 gives 7 %
// 7 + 1 = 1.
TEST(MaskPosition, EveryWeekdayHasItsPlaceFromSunday) {
  struct Case {
    WeekdayIndex index;
    const char* name;
    int position;
  };
  const Case cases[] = {
      {0, "Friday", 6},  {1, "Saturday", 7},  {2, "Sunday", 1},   {3, "Monday", 2},
      {4, "Tuesday", 3}, {5, "Wednesday", 4}, {6, "Thursday", 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("case: ") + c.name);
    EXPECT_EQ(MaskPosition(c.index), c.position);

    // Only the letter at today's place decides.
    std::string onlyToday = "NNNNNNN RUN";
    // Positions count from 1 and string indices from 0.
    onlyToday[c.position - 1] = 'Y';
    std::string allButToday = "YYYYYYY RUN";
    // With the other six letters set to Y, reading a neighbour's place would request a day and
    // fail the check below.
    allButToday[c.position - 1] = 'N';
    const std::optional<ScheduleRequest> runs =
        ReadScheduleForm(NormaliseTail(onlyToday), c.index, c.name);
    const std::optional<ScheduleRequest> refuses =
        ReadScheduleForm(NormaliseTail(allButToday), c.index, c.name);
    ASSERT_TRUE(runs.has_value());
    ASSERT_TRUE(refuses.has_value());
    EXPECT_EQ(RequestedDayOf(*runs), c.name);
    EXPECT_EQ(RequestedDayOf(*refuses), kOutOfRange);
  }
}

}  // namespace
}  // namespace quelb
