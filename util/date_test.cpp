// The calendar's dates: stepped, written and read back strictly.
#include "util/date.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace quelb {
namespace {

// NextDay is checked on hand-picked pairs. 28 February is followed by the 29th in 2024 and 2000,
// but by 1 March in 2027, 1900 and 2100.
TEST(NextDay, MonthAndYearEndsAndTheLeapDays) {
  struct Case {
    Date date;
    Date next;
  };
  const Case cases[] = {
      {{2027, 2, 15}, {2027, 2, 16}}, {{2027, 1, 31}, {2027, 2, 1}}, {{2027, 2, 28}, {2027, 3, 1}},
      {{2024, 2, 28}, {2024, 2, 29}}, {{2024, 2, 29}, {2024, 3, 1}}, {{2100, 2, 28}, {2100, 3, 1}},
      {{2000, 2, 28}, {2000, 2, 29}}, {{1900, 2, 28}, {1900, 3, 1}}, {{2027, 4, 30}, {2027, 5, 1}},
      {{2026, 12, 31}, {2027, 1, 1}}, {{1, 1, 1}, {1, 1, 2}},        {{9998, 12, 31}, {9999, 1, 1}},
  };
  for (const Case& c : cases) {
    // Names the date in a failure message, since Date has no stream output of its own here.
    SCOPED_TRACE("case: " + IsoDateText(c.date));
    EXPECT_EQ(NextDay(c.date), c.next);
  }
  // Kept out of the table because Case::next is a plain Date and cannot hold "none".
  EXPECT_EQ(NextDay({9999, 12, 31}), std::nullopt);
}

// Each pair is checked in both directions, so the writer and the reader are each held to a literal
// text and not just to each other.
TEST(Date, WrittenWithLeadingZeros) {
  struct Case {
    Date date;
    std::string iso;
  };
  const Case cases[] = {
      {{1996, 3, 5}, "1996-03-05"},  {{1, 1, 1}, "0001-01-01"},      {{987, 6, 7}, "0987-06-07"},
      {{2000, 2, 29}, "2000-02-29"}, {{9999, 12, 31}, "9999-12-31"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsoDateText(c.date), c.iso);
    EXPECT_EQ(ReadIsoDate(c.iso), c.date);
  }
}

TEST(ReadIsoDate, OnlyRealDatesOfYears1To9999InTheExactForm) {
  struct Case {
    const char* text;
    std::optional<Date> date;
  };
  // The signed fields, "+1" and "-5", keep the text at ten characters, so a length check alone
  // would let them through.
  const Case cases[] = {
      {"2024-02-29", Date{2024, 2, 29}},
      {"2000-02-29", Date{2000, 2, 29}},
      {"0001-01-01", Date{1, 1, 1}},
      {"9999-12-31", Date{9999, 12, 31}},
      {"2027-04-30", Date{2027, 4, 30}},
      {"2023-02-29", std::nullopt},  // not a leap year
      {"1900-02-29", std::nullopt},  // a century year not divisible by 400
      {"2027-04-31", std::nullopt},  // April has 30 days
      {"2027-01-32", std::nullopt},
      {"2027-01-00", std::nullopt},
      {"2027-00-10", std::nullopt},
      {"2027-13-10", std::nullopt},
      {"0000-01-01", std::nullopt},  // there is no year 0
      {"2024-1-05", std::nullopt},   // every field at its full width
      {"2024-01-5", std::nullopt},
      {"12024-01-05", std::nullopt},  // five digits of a year
      {" 2024-01-05", std::nullopt},
      {"2024-01-05 ", std::nullopt},
      {"2024/01/05", std::nullopt},
      {"2024-+1-05", std::nullopt},
      {"2024-01--5", std::nullopt},
      {"2024-0a-05", std::nullopt},
      {"01-05-2024", std::nullopt},  // the clock's month-day-year order
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    // The quotes make a leading or trailing space, or the empty text, visible in the message.
    EXPECT_EQ(ReadIsoDate(c.text), c.date) << "case: \"" << c.text << "\"";
  }
}

TEST(ReadIsoDate, ReadsBackEveryDateOfTheCalendar) {
  int days = 0;
  // The step runs after each date is checked, so 31 December 9999 is counted before NextDay gives
  // none and ends the loop.
  for (std::optional<Date> date = Date{1, 1, 1}; date; date = NextDay(*date), ++days) {
    // An assertion that stops at the first mismatch, as one fault could otherwise be reported
    // millions of times.
    ASSERT_EQ(ReadIsoDate(IsoDateText(*date)), date) << IsoDateText(*date);
  }
  // 9999 years of 365 days are 3649635; the leap days add 2499 - 99 + 24 = 2424. A skipped or
  // repeated day would change the sum.
  EXPECT_EQ(days, 3652059);
}

}  // namespace
}  // namespace quelb
