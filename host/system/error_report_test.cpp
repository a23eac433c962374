// The error report's exact bytes, the message table and the call site's address.
#include "host/system/error_report.h"

#include <gtest/gtest.h>

#include <set>
#include <string_view>

namespace quelb {
namespace {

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

TEST(FormatErrorReport, LineEndsModuleAndAddress) {
  ReportBuffer buffer;
  EXPECT_EQ(FormatErrorReport(5, {2, 0x1F}, buffer),
            "\r\nIllegal function call in module QUELB    at address 0002:001F\r\n");
  EXPECT_EQ(FormatErrorReport(99, {0xABCD, 0xFFFF}, buffer),
            "\r\nUnprintable error in module QUELB    at address ABCD:FFFF\r\n");
}

// A function that, like RunTimeError, takes its caller's site by a default argument.
SourceSite SiteOfCaller(SourceSite where = SourceSite::Here()) { return where; }

TEST(SourceSite, ADefaultArgumentTakesTheCallersLine) {
  const unsigned line = __LINE__ + 1;
  const SourceSite where = SiteOfCaller();
  EXPECT_EQ(where.line, line);
  EXPECT_TRUE(std::string_view(where.file).ends_with("error_report_test.cpp"));
}

TEST(ReportAddressOf, TheCallersFileAndLine) {
  const SourceSite here = SourceSite::Here();
  const ReportAddress site = ReportAddressOf(here);
  EXPECT_EQ(site.line, here.line);
  EXPECT_EQ(site.module, 0U) << "a test is none of the program's sources";
}

TEST(ReportAddressOf, EachRaisingSourceFileHasItsOwnNumber) {
  // Every file whose calls raise an error by their own site, however its path begins.
  const char* const raising[] = {
      "/src/quelb/app/run.cpp",     "../app/dispatch.cpp",
      "host/console/console.cpp",   "/x/host/process/launch.cpp",
      "/x/host/process/memory.cpp", "/x/host/process/library_failures.cpp"};
  std::set<unsigned> modules;
  for (const char* file : raising) {
    const ReportAddress site = ReportAddressOf(file, 42);
    EXPECT_NE(site.module, 0U) << file;
    EXPECT_EQ(site.line, 42U) << file;
    EXPECT_TRUE(modules.insert(site.module).second) << file << " shares its number";
  }
  // A file that is none of the program's sources has no number.
  EXPECT_EQ(ReportAddressOf("/x/tests/error_path_main.cpp", 9).module, 0U);
  EXPECT_EQ(ReportAddressOf("/x/other/run.cpp", 9).module, 0U);
}

}  // namespace
}  // namespace quelb
