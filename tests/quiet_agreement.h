// The quiet run's agreement with the preview and the ordinary run, end to end: on random command
// lines and dates (those of the preview's agreement), `quelb -q <tail>` launches nothing and
// tells the preview's first note where the preview notes a likely mistake (125), whatever the
// run does that day; otherwise it launches exactly what a run of `<tail>` on that date launches,
// with the same status and nothing else on either stream; is silent where the run refuses; and
// is one line on standard error where the run fails (its error number) or where the preview
// finds that the schedule never runs or cannot be read (125). What the program is run through
// (Linux, or quelb.exe under wine) is the caller's.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>

#include "harness.h"
#include "preview_agreement.h"

namespace agreement {

// The programs of the preview's agreement, the preview quoting the command line's text as the
// quiet run quotes it, and the quiet run of a tail on a date.
struct QuietPrograms {
  Programs programs;
  std::function<harness::RedirectedResult(const std::string& tail, const std::string& date)> quiet;
};

// One line ended by `lineEnd`, beginning "quelb: ".
inline void ExpectOneLine(const std::string& bytes, const std::string& lineEnd) {
  EXPECT_TRUE(bytes.starts_with("quelb: ")) << bytes;
  EXPECT_TRUE(bytes.ends_with(lineEnd)) << bytes;
  EXPECT_EQ(bytes.find('\n'), bytes.size() - 1) << bytes;
}

inline void ExpectQuietAgreement(const QuietPrograms& programs, const Case& c,
                                 const std::string& lineEnd) {
  const harness::RedirectedResult quiet = programs.quiet(c.tail, c.start);
  const harness::RedirectedResult run = programs.programs.run(c.tail, c.start);
  ASSERT_FALSE(quiet.timedOut);
  ASSERT_FALSE(run.timedOut);
  // The preview of the same tail: its notes follow the reading, and its reason for a schedule
  // that never runs follows them.
  Case once = c;
  once.count = 1;
  const harness::RedirectedResult preview = programs.programs.preview(once, c.start);
  ASSERT_FALSE(preview.timedOut);
  std::string note;
  std::string reason;
  for (const std::string& line : LinesOf(preview.bytes)) {
    if (line.starts_with("Note: ") && note.empty()) note = line;
    if (line.starts_with("Never runs: ")) reason = line;
  }
  if (!note.empty()) {
    // A likely mistake runs on no date, whatever a run does today: the preview's first note.
    EXPECT_EQ(quiet.bytes, "") << "nothing launched, nothing of the program's own";
    EXPECT_EQ(quiet.exitCode, 125);
    EXPECT_EQ(quiet.errBytes, "quelb: not run, as the schedule is probably not what was meant: " +
                                  note.substr(std::string("Note: ").size()) + lineEnd);
    return;
  }
  if (Launched(run)) {
    EXPECT_EQ(quiet.bytes, "recorded\r\n");
    EXPECT_EQ(quiet.errBytes, "");
    EXPECT_EQ(quiet.exitCode, run.exitCode);
    return;
  }
  EXPECT_EQ(quiet.bytes, "") << "nothing of the program's own on standard output";
  if (run.exitCode != 0) {
    EXPECT_EQ(quiet.exitCode, run.exitCode);
    ExpectOneLine(quiet.errBytes, lineEnd);
    return;
  }
  // A run that launched nothing and ended with 0: a refusal, unless the preview finds that no
  // date could ever run it, or the run printed the monthly usage text.
  const bool never = preview.exitCode == 1 && !reason.empty();
  const bool usage = run.bytes.find("QUELB =dd executable command file") != std::string::npos;
  if (!never && !usage) {
    EXPECT_EQ(quiet.exitCode, 0) << quiet.errBytes;
    EXPECT_EQ(quiet.errBytes, "");
    return;
  }
  EXPECT_EQ(quiet.exitCode, 125);
  ExpectOneLine(quiet.errBytes, lineEnd);
  if (never) {
    // The preview's own reason, after "quelb: " with its first letter small.
    reason[0] = 'n';
    EXPECT_EQ(quiet.errBytes, "quelb: " + reason + lineEnd);
  }
}

// `count` random cases from `seed`, as CheckRandomCases draws them, each quiet run held to the
// ordinary run on its start date.
inline void CheckRandomQuietCases(const QuietPrograms& programs, unsigned seed, int count,
                                  int firstYear, const std::string& lineEnd) {
  std::mt19937 random(seed);
  for (int i = 0; i < count; ++i) {
    const Case c = RandomCase(random, firstYear, 1);
    SCOPED_TRACE("case " + std::to_string(i) + " of seed " + std::to_string(seed) + ": -q '" +
                 c.tail + "' on " + c.start);
    ExpectQuietAgreement(programs, c, lineEnd);
  }
}

}  // namespace agreement
