// The system date: its ten-character form, and today's date read from the clock.
#include "host/system/clock.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace quelb {
namespace {

TEST(FormatSystemDate, MonthDayYearInTenCharacters) {
  struct Case {
    int year;
    int month;
    int day;
    const char* text;
  };
  const Case cases[] = {
      {1996, 3, 5, "03-05-1996"},   {1980, 1, 1, "01-01-1980"},    {1999, 12, 31, "12-31-1999"},
      {2000, 1, 1, "01-01-2000"},   {2000, 2, 29, "02-29-2000"},   {2099, 12, 31, "12-31-2099"},
      {2100, 3, 1, "03-01-2100"},   {987, 6, 7, "06-07-0987"},     {1, 1, 1, "01-01-0001"},
      {9999, 12, 31, "12-31-9999"}, {0, 5, 5, "05-05-0001"},       {-44, 3, 15, "03-15-0001"},
      {10000, 5, 5, "05-05-9999"},  {275760, 9, 13, "09-13-9999"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatSystemDate(c.year, c.month, c.day), c.text) << "case: year " << c.year;
  }
}

TEST(ReadSystemDate, HasTheTenCharacterForm) {
  const std::string date = ReadSystemDate();
  ASSERT_EQ(date.size(), 10u) << date;
  for (size_t i = 0; i < date.size(); ++i) {
    if (i == 2 || i == 5) {
      EXPECT_EQ(date[i], '-') << date;
    } else {
      EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(date[i]))) << date;
    }
  }
}

}  // namespace
}  // namespace quelb
