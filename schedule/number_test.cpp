// The number reading of the day-of-month field, case by case.
#include "schedule/number.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace quelb {
namespace {

TEST(ReadNumber, Values) {
  struct Case {
    std::string text;
    // An empty value expects a type mismatch, where % or & follows no digit; text with no number
    // in it, such as "AB", expects 0 instead.
    std::optional<double> value;
  };
  // Reading stops at the first character that does not fit: "1.2.3" ends at its second point with
  // mantissa 12 and exponent -1, giving 1.2.
  const Case cases[] = {
      {"15", 15},
      {"05", 5},
      {"5 ", 5},
      {" 5", 5},
      {"  ", 0},
      {"-5", -5},
      {"+5", 5},
      {"5X", 5},
      {"AB", 0},
      {"&1", 1},
      {"E5", 0},
      {"1E", 1},
      {"1D", 1},
      {".5", 0.5},
      {"5.", 5},
      {"1%", 1},
      {"1!", 1},
      {"1#", 1},
      {"99", 99},
      {"00", 0},
      {"5-", 5},
      {"\t5", 5},
      {"\n5", 5},
      {"&8", 0},
      {"", 0},
      {"%5", std::nullopt},
      {"+%", std::nullopt},
      {"&&", std::nullopt},
      {"1 2", 12},
      {"1.5E2", 150},
      {"25E-1", 2.5},
      {"2D+1", 20},
      {"1.2.3", 1.2},
      {"&17", 15},
      {"-.5", -0.5},
      {"E%", std::nullopt},
      {" %", std::nullopt},
  };
  for (const Case& c : cases) {
    const std::optional<double> value = ReadNumber(c.text);
    // This must be an ASSERT, since going on after a mismatch could dereference an empty value
    // below.
    ASSERT_EQ(value.has_value(), c.value.has_value()) << "case: \"" << c.text << "\"";
    if (c.value) {
      EXPECT_DOUBLE_EQ(*value, *c.value) << "case: \"" << c.text << "\"";
    }
  }
}

}  // namespace
}  // namespace quelb
