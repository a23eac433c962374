// The preview's agreement with the run, end to end: random command lines (every form, odd
// monthly fields, masks of any length, blanks and tabs) on random start dates, previewed by the
// real program; then the real program run on each date from the start to the last date listed
// starts its command exactly on the listed ones. What the program is run through (Linux, or
// quelb.exe under wine) is the caller's.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "harness.h"

namespace agreement {

// One random case: the tail typed after `--next=N`, the count N and the start date.
struct Case {
  std::string tail;
  int count = 1;
  std::string start;  // YYYY-MM-DD
};

// The programs a case is checked through: the preview of `--next=N <tail>` on a date, and a run
// of `<tail>` on a date, whose interpreter writes "recorded" and CR LF when it is started.
struct Programs {
  std::function<harness::RedirectedResult(const Case&, const std::string& date)> preview;
  std::function<harness::RedirectedResult(const std::string& tail, const std::string& date)> run;
};

inline bool IsLeapYear(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

inline int DaysInMonth(int year, int month) {
  constexpr int kLengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kLengths[month - 1];
}

inline std::string IsoDate(int year, int month, int day) {
  char text[40];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", year, month, day);
  return text;
}

// The day after an ISO date; empty after 9999-12-31.
inline std::string NextDate(const std::string& iso) {
  int year = std::stoi(iso.substr(0, 4));
  int month = std::stoi(iso.substr(5, 2));
  int day = std::stoi(iso.substr(8, 2)) + 1;
  if (day > DaysInMonth(year, month)) {
    day = 1;
    if (++month > 12) {
      month = 1;
      if (++year > 9999) return "";
    }
  }
  return IsoDate(year, month, day);
}

template <typename Items>
const auto& Pick(std::mt19937& random, const Items& items) {
  return items[std::uniform_int_distribution<size_t>(0, std::size(items) - 1)(random)];
}

inline bool Chance(std::mt19937& random, int percent) {
  return std::uniform_int_distribution<int>(0, 99)(random) < percent;
}

// A schedule in one of the forms, mostly well made, sometimes not.
inline std::string RandomSchedule(std::mt19937& random) {
  static const char* const kDayWords[] = {"MON",    "mon", "Tue",      "WEDNESDAY", "thu",
                                          "Fri",    "sat", "SUNDAY",   "MON\tX",    "wed",
                                          "friday", "sUn", "Saturday!"};
  static const char* const kOddDayWords[] = {"FIR", "MO", "xyz", "T", "--x", "0", "8", "12"};
  static const char* const kMaskCharacters[] = {"Y", "N", "y", "n", "Y",  "N",
                                                "N", "X", " ", "Y", "\t", "N"};
  static const char* const kFieldCharacters[] = {"0", "1", "2", "3", "5", "9", " ", "\t", ".", "-",
                                                 "+", "E", "D", "&", "%", "!", "#", "X",  "="};
  switch (std::uniform_int_distribution<int>(0, 3)(random)) {
    case 0:
      return Chance(random, 80) ? Pick(random, kDayWords) : Pick(random, kOddDayWords);
    case 1:
      return std::to_string(std::uniform_int_distribution<int>(1, 7)(random));
    case 2: {
      std::string mask = Pick(random, std::vector<const char*>{"Y", "N", "y", "n"});
      const int length = std::uniform_int_distribution<int>(1, 10)(random);
      for (int i = 1; i < length; ++i) mask += Pick(random, kMaskCharacters);
      return mask;
    }
    default: {
      if (Chance(random, 60)) {
        // A day of the month, written with two digits or with one and a blank.
        const int day = std::uniform_int_distribution<int>(1, 31)(random);
        const std::string digits = std::to_string(day);
        if (day >= 10) return "=" + digits;
        return Chance(random, 50) ? "=0" + digits : "=" + digits + " ";
      }
      std::string monthly = "=";
      const int length = Chance(random, 20) ? std::uniform_int_distribution<int>(0, 1)(random) : 2;
      for (int i = 0; i < length; ++i) monthly += Pick(random, kFieldCharacters);
      return monthly;
    }
  }
}

inline std::string RandomCommand(std::mt19937& random) {
  static const char* const kPieces[] = {"echo",   "x",   "a\tb",         "100%", "\u00e9t\u00e9",
                                        "\u4e2d", "'s'", "backup.sh -v", "y  z", "Report.BAT"};
  std::string command;
  const int count = std::uniform_int_distribution<int>(0, 3)(random);
  for (int i = 0; i < count; ++i)
    command += (i > 0 ? " " : "") + std::string(Pick(random, kPieces));
  return command;
}

// A start date: most in the years people use, some anywhere from `firstYear` on, some at the end
// of February of a century year, some in the last days of the calendar.
inline std::string RandomDate(std::mt19937& random, int firstYear) {
  if (Chance(random, 8))
    return IsoDate(9999, 12, std::uniform_int_distribution<int>(18, 31)(random));
  if (Chance(random, 6)) {
    // The end of February in a century year, where the leap day depends on the year 400 rule.
    const int century =
        std::uniform_int_distribution<int>(std::max(firstYear / 100 + 1, 1), 99)(random);
    return IsoDate(century * 100, 2, std::uniform_int_distribution<int>(20, 28)(random));
  }
  const int year = Chance(random, 70) ? std::uniform_int_distribution<int>(1970, 2099)(random)
                                      : std::uniform_int_distribution<int>(firstYear, 9999)(random);
  const int month = std::uniform_int_distribution<int>(1, 12)(random);
  return IsoDate(year, month,
                 std::uniform_int_distribution<int>(1, DaysInMonth(year, month))(random));
}

inline Case RandomCase(std::mt19937& random, int firstYear, int largestCount) {
  static const char* const kSeparators[] = {" ", " ", " ", "  ", "\t", " \t", ""};
  Case c;
  c.tail = (Chance(random, 10) ? "  " : "") + RandomSchedule(random) + Pick(random, kSeparators) +
           RandomCommand(random);
  // Small counts keep the span of dates short: a monthly schedule's dates lie a month apart,
  // so it lists half as many.
  const bool monthly = c.tail.find_first_not_of(' ') != std::string::npos &&
                       c.tail[c.tail.find_first_not_of(' ')] == '=';
  c.count = std::uniform_int_distribution<int>(
      1, monthly ? (largestCount + 1) / 2 : largestCount)(random);
  c.start = RandomDate(random, firstYear);
  return c;
}

inline bool Launched(const harness::RedirectedResult& result) {
  return result.bytes.find("\nrecorded\r\n") != std::string::npos;
}

// The lines of a text, each without its line end (LF or CR LF).
inline std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  for (size_t at = 0; at < text.size();) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    if (line.ends_with('\r')) line.pop_back();
    lines.push_back(line);
    at = end + 1;
  }
  return lines;
}

// Runs on each date from `from` to `last` and holds each to being started exactly when it is
// listed; a listed date's weekday is the one the run names.
inline void ExpectRunsExactlyOn(const Programs& programs, const Case& c, const std::string& from,
                                const std::string& last, const std::vector<std::string>& listed) {
  size_t next = 0;
  for (std::string date = from; !date.empty() && date <= last; date = NextDate(date)) {
    SCOPED_TRACE("run on " + date);
    const harness::RedirectedResult result = programs.run(c.tail, date);
    ASSERT_FALSE(result.timedOut);
    const bool isListed = next < listed.size() && listed[next].starts_with(date);
    EXPECT_EQ(Launched(result), isListed) << result.bytes.substr(0, 300);
    if (!isListed) continue;
    const std::string weekday = listed[next].substr(11, 3);
    EXPECT_NE(result.bytes.find("This is " + weekday), std::string::npos) << listed[next];
    ++next;
  }
  EXPECT_EQ(next, listed.size()) << "every listed date lies in the span";
}

// What a run does with a tail the preview could not read: the status and text it names.
inline void ExpectTheRunFails(const Programs& programs, const Case& c, const std::string& message) {
  const harness::RedirectedResult result = programs.run(c.tail, c.start);
  EXPECT_FALSE(Launched(result));
  if (message.find("run-time error 5,") != std::string::npos) {
    EXPECT_EQ(result.exitCode, 5);
  } else if (message.find("run-time error 13,") != std::string::npos) {
    EXPECT_EQ(result.exitCode, 13);
  } else if (message.find("usage text") != std::string::npos) {
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_NE(result.bytes.find("QUELB =dd executable command file"), std::string::npos);
  } else {
    EXPECT_NE(message.find("--next needs a schedule"), std::string::npos) << message;
    EXPECT_EQ(result.exitCode, 0);
  }
}

inline void ExpectAgreement(const Programs& programs, const Case& c) {
  const harness::RedirectedResult preview = programs.preview(c, c.start);
  ASSERT_FALSE(preview.timedOut);
  const std::vector<std::string> lines = LinesOf(preview.bytes);
  if (preview.exitCode == 2) {
    EXPECT_EQ(preview.bytes, "");
    ExpectTheRunFails(programs, c, preview.errBytes);
    return;
  }
  EXPECT_EQ(preview.errBytes, "");
  ASSERT_GE(lines.size(), 2U) << preview.bytes;
  // The notes on likely mistakes stand between the reading and the dates.
  std::vector<std::string> listed;
  std::copy_if(lines.begin() + 1, lines.end(), std::back_inserter(listed),
               [](const std::string& line) { return !line.starts_with("Note: "); });
  const bool calendarEnds = listed.back().starts_with("No later date");
  if (calendarEnds) listed.pop_back();
  if (preview.exitCode == 1 && !calendarEnds) {
    // Never: not on the start date nor on the two after it.
    ASSERT_EQ(listed.size(), 1U) << preview.bytes;
    EXPECT_TRUE(listed[0].starts_with("Never runs: ")) << listed[0];
    std::string last = c.start;
    for (int i = 0; i < 2 && last < "9999-12-31"; ++i) last = NextDate(last);
    ExpectRunsExactlyOn(programs, c, c.start, last, {});
    return;
  }
  EXPECT_EQ(preview.exitCode, listed.empty() ? 1 : 0);
  EXPECT_EQ(listed.size() < static_cast<size_t>(c.count), calendarEnds);
  const std::string last = calendarEnds ? "9999-12-31" : listed.back().substr(0, 10);
  ExpectRunsExactlyOn(programs, c, c.start, last, listed);
}

// `count` random cases from `seed`, their start dates from `firstYear` on and their counts up to
// `largestCount`, each checked through `programs`.
inline void CheckRandomCases(const Programs& programs, unsigned seed, int count, int firstYear,
                             int largestCount) {
  std::mt19937 random(seed);
  for (int i = 0; i < count; ++i) {
    const Case c = RandomCase(random, firstYear, largestCount);
    SCOPED_TRACE("case " + std::to_string(i) + " of seed " + std::to_string(seed) +
                 ": --next=" + std::to_string(c.count) + " '" + c.tail + "' from " + c.start);
    ExpectAgreement(programs, c);
  }
}

}  // namespace agreement
