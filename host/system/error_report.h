// The texts a run's fatal ending shows its user: the run-time errors' numbers and messages, the
// exact bytes of the report, the key prompt after it, and the lines of a quiet run and of plain
// text for memory that ran out. What the host says to the user is said here.
#pragma once

#include <array>
#include <string_view>

namespace quelb {

enum RunTimeErrorNumber : int {
  kIllegalFunctionCall = 5,
  kOutOfMemory = 7,
  kTypeMismatch = 13,
  kDeviceIoError = 57,
};

// Where a run-time error was raised, as the report's address shows it: two numbers that
// host/system/error_sites.h gives each site that raises one.
struct ReportAddress {
  unsigned module = 0;
  unsigned offset = 0;
};

// The message of an error number, "Unprintable error" for a number without one.
std::string_view RunTimeErrorMessage(int number);

// The report's bytes, CR LF, message, module, address, CR LF, written into `buffer`, which
// holds the longest report: allocates nothing, for the report of an allocation that failed.
using ReportBuffer = std::array<char, 80>;
std::string_view FormatErrorReport(int number, ReportAddress address, ReportBuffer& buffer);

// The key prompt that follows a report on the console, with the line end that opens it.
inline constexpr std::string_view kKeyPrompt = "\r\nHit any key to return to system";

// A quiet run's line for an allocation that failed, before the system's line end.
inline constexpr std::string_view kQuietOutOfMemory =
    "quelb: the memory ran out: the run stops with run-time error 7, Out of memory";

// The line of the preview, --help and --version for an allocation that failed, and their status
// then: that of a text they could not write.
inline constexpr std::string_view kPlainTextOutOfMemory = "quelb: the memory ran out";
inline constexpr int kPlainTextFailed = 1;

}  // namespace quelb
