// The error report's exact bytes and the message table.
#include "host/system/error_report.h"

#include <gtest/gtest.h>

#include <string_view>

namespace quelb {
namespace {

// Pins the message lookup and the report's bytes, both for numbers in the table and for numbers
// without a row, such as 6, which falls between two rows.
TEST(RunTimeErrorMessage, EveryRowAndTheRest) {
  struct Case {
    int number;
    const char* message;
  };
  const Case cases[] = {
      {5, "Illegal function call"}, {7, "Out of memory"},       {13, "Type mismatch"},
      {24, "Device timeout"},       {25, "Device fault"},       {27, "Out of paper"},
      {57, "Device I/O error"},     {68, "Device unavailable"}, {70, "Permission denied"},
      {71, "Disk not ready"},       {72, "Disk-media error"},   {0, "Unprintable error"},
      {6, "Unprintable error"},     {255, "Unprintable error"}, {-1, "Unprintable error"},
  };
  for (const Case& c : cases) EXPECT_EQ(RunTimeErrorMessage(c.number), c.message) << c.number;
}

// The module name is padded to eight characters, so its three blanks and the one before "at" show
// as four. The returned view points into `buffer`, so each report is compared before the next call
// overwrites it.
TEST(FormatErrorReport, LineEndsModuleAndAddress) {
  ReportBuffer buffer;
  EXPECT_EQ(FormatErrorReport(5, {2, 0x1F}, buffer),
            "\r\nIllegal function call in module QUELB    at address 0002:001F\r\n");
  // 99 has no row and takes the fallback message; both halves of the address fill all four digits.
  EXPECT_EQ(FormatErrorReport(99, {0xABCD, 0xFFFF}, buffer),
            "\r\nUnprintable error in module QUELB    at address ABCD:FFFF\r\n");
}

}  // namespace
}  // namespace quelb
