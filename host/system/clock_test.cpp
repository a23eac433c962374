// The system date: the clock's fields taken as a date only when they make one, and today's
// date read from the clock.
#include "host/system/clock.h"

#include <gtest/gtest.h>

#include <string>

namespace quelb {
namespace {

TEST(DateOfClock, ARealDateOfTheYearsOneTo9999OrNone) {
  struct Case {
    std::int64_t year;
    int month;
    int day;
    std::optional<Date> date;
  };
  const Case cases[] = {
      {1996, 3, 5, Date{1996, 3, 5}},
      {1980, 1, 1, Date{1980, 1, 1}},
      {1999, 12, 31, Date{1999, 12, 31}},
      {2000, 2, 29, Date{2000, 2, 29}},
      {2099, 12, 31, Date{2099, 12, 31}},
      {2100, 3, 1, Date{2100, 3, 1}},
      {987, 6, 7, Date{987, 6, 7}},
      {1, 1, 1, Date{1, 1, 1}},
      {9999, 12, 31, Date{9999, 12, 31}},
      // Beyond the calendar's ends: never the nearest year, which names another weekday.
      {0, 12, 31, std::nullopt},
      {-44, 3, 15, std::nullopt},
      {10000, 1, 1, std::nullopt},
      {275760, 9, 13, std::nullopt},
      {2147485547, 12, 31, std::nullopt},
      {-2147481748, 1, 1, std::nullopt},
      // Fields no clock gives.
      {2027, 0, 1, std::nullopt},
      {2027, 13, 1, std::nullopt},
      {2027, 2, 0, std::nullopt},
      {2027, 2, 29, std::nullopt},
      {2027, 4, 31, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DateOfClock(c.year, c.month, c.day), c.date)
        << "case: " << c.year << "-" << c.month << "-" << c.day;
  }
}

TEST(ReadSystemDate, IsARealDate) {
  const std::optional<Date> today = ReadSystemDate();
  ASSERT_TRUE(today.has_value());
  EXPECT_EQ(ReadIsoDate(IsoDateText(*today)), today) << IsoDateText(*today);
}

}  // namespace
}  // namespace quelb
