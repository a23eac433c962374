// The preview agrees with the run: 300 random command lines on random start dates, in ten
// shards that the test command runs side by side, and the dates where the calendar is odd. The
// quiet run agrees with the run: 200 random command lines and dates, in five shards.
#include <gtest/gtest.h>

#include <string>

#include "e2e_support.h"
#include "harness.h"
#include "preview_agreement.h"
#include "quiet_agreement.h"

namespace {

// The Linux program, its interpreter a shell that writes the mark of a start.
class LinuxPrograms {
 public:
  LinuxPrograms() : dir_(e2e::TemporaryDirectory()) {
    e2e::WriteExecutable(dir_ + "/shell", "#!/bin/sh\nprintf 'recorded\\r\\n'\n");
  }
  LinuxPrograms(const LinuxPrograms&) = delete;
  LinuxPrograms& operator=(const LinuxPrograms&) = delete;
  ~LinuxPrograms() { e2e::RemoveDirectory(dir_); }

  // The preview outside a UTF-8 locale, which quotes each byte beyond ASCII as the quiet run
  // does, as \xHH.
  [[nodiscard]] agreement::QuietPrograms QuietPrograms() const {
    agreement::Programs programs = Programs();
    programs.preview = [this](const agreement::Case& c, const std::string& date) {
      harness::RedirectedRun run = Common(date);
      run.env.emplace_back("LANG=C");
      run.args = {"--next=" + std::to_string(c.count), c.tail};
      return harness::RunRedirected(run);
    };
    return {programs, [this](const std::string& tail, const std::string& date) {
              harness::RedirectedRun run = Common(date);
              run.args = {"-q", tail};
              return harness::RunRedirected(run);
            }};
  }

  [[nodiscard]] agreement::Programs Programs() const {
    return {
        [this](const agreement::Case& c, const std::string& date) {
          harness::RedirectedRun run = Common(date);
          run.args = {"--next=" + std::to_string(c.count), c.tail};
          return harness::RunRedirected(run);
        },
        [this](const std::string& tail, const std::string& date) {
          harness::RedirectedRun run = Common(date);
          if (!tail.empty()) run.args = {tail};
          return harness::RunRedirected(run);
        },
    };
  }

 private:
  [[nodiscard]] harness::RedirectedRun Common(const std::string& date) const {
    harness::RedirectedRun run;
    run.date = date;
    run.env = {"SHELL=" + dir_ + "/shell"};
    return run;
  }

  std::string dir_;
};

class PreviewAgreement : public testing::TestWithParam<unsigned> {};

TEST_P(PreviewAgreement, ListedDatesRunAndTheDatesBetweenRefuse) {
  const LinuxPrograms linux;
  agreement::CheckRandomCases(linux.Programs(), 20270215 + GetParam(), 30, 1, 4);
}

INSTANTIATE_TEST_SUITE_P(Shard, PreviewAgreement, testing::Range(0U, 10U));

class QuietAgreement : public testing::TestWithParam<unsigned> {};

TEST_P(QuietAgreement, TheQuietRunLaunchesAsTheRunOrTellsInOneLine) {
  const LinuxPrograms linux;
  agreement::CheckRandomQuietCases(linux.QuietPrograms(), 20270315 + GetParam(), 40, 1, "\n");
}

INSTANTIATE_TEST_SUITE_P(Shard, QuietAgreement, testing::Range(0U, 5U));

TEST(PreviewAgreementOn, TheLeapDaysOfCenturyYearsAndTheCalendarsEnds) {
  const LinuxPrograms linux;
  const agreement::Case cases[] = {
      {"YYYYYYY x", 4, "2100-02-26"}, {"=29 x", 1, "1900-02-20"}, {"=29 x", 1, "2000-02-20"},
      {"YYYYYYY x", 3, "0001-01-01"}, {"=31 x", 2, "9999-11-29"}, {"SAT x", 3, "9999-12-18"},
  };
  for (const agreement::Case& c : cases) {
    SCOPED_TRACE("'" + c.tail + "' from " + c.start);
    agreement::ExpectAgreement(linux.Programs(), c);
  }
}

// The last day of the month listed and run: 28 days in February 2100, 29 in February 2096, 30 in
// April, and the last day of the calendar; every other day of the span refuses.
TEST(PreviewAgreementOn, TheLastDayOfTheMonth) {
  const LinuxPrograms linux;
  const agreement::Case cases[] = {
      {"=L x", 3, "2100-01-30"},
      {"=L x", 2, "2096-02-01"},
      {"=l x", 1, "2027-04-01"},
      {"=L x", 2, "9999-12-30"},
  };
  for (const agreement::Case& c : cases) {
    SCOPED_TRACE("'" + c.tail + "' from " + c.start);
    agreement::ExpectAgreement(linux.Programs(), c);
  }
}

}  // namespace
