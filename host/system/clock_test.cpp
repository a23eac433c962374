// The system date: the clock's fields brought into range, and today's date read from the clock.
#include "host/system/clock.h"

#include <gtest/gtest.h>

#include <string>

namespace quelb {
namespace {

// Checks that the clock's fields are clamped one by one, and that the live clock gives a date that
// survives its text form. The first test compares fixed inputs with fixed dates; the second can't
// know the day it runs on.
TEST(DateOfClock, EachFieldInItsRange) {
  struct Case {
    int year;
    int month;
    int day;
    Date date;
  };
  // The last six rows leave a range: 2027, 13, 32 becomes 2027, 12, 31, month and day each stopped
  // at its own end.
  const Case cases[] = {
      {1996, 3, 5, {1996, 3, 5}},     {1980, 1, 1, {1980, 1, 1}},
      {1999, 12, 31, {1999, 12, 31}}, {2000, 1, 1, {2000, 1, 1}},
      {2000, 2, 29, {2000, 2, 29}},   {2099, 12, 31, {2099, 12, 31}},
      {2100, 3, 1, {2100, 3, 1}},     {987, 6, 7, {987, 6, 7}},
      {1, 1, 1, {1, 1, 1}},           {9999, 12, 31, {9999, 12, 31}},
      {0, 5, 5, {1, 5, 5}},           {-44, 3, 15, {1, 3, 15}},
      {10000, 5, 5, {9999, 5, 5}},    {275760, 9, 13, {9999, 9, 13}},
      {2027, 0, 0, {2027, 1, 1}},     {2027, 13, 32, {2027, 12, 31}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DateOfClock(c.year, c.month, c.day), c.date) << "case: year " << c.year;
  }
}

TEST(ReadSystemDate, IsARealDate) {
  const Date today = ReadSystemDate();
  EXPECT_EQ(ReadIsoDate(IsoDateText(today)), today) << IsoDateText(today);
}

}  // namespace
}  // namespace quelb
