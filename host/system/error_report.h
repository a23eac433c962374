// The fatal run-time errors' texts: the error numbers, their messages and the exact bytes of
// the report, with the address that names the source file and line that raised the error.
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

// Where in the sources a call was made: the caller's file path and line, taken by a default
// argument as std::source_location::current() takes them. clang 14, which the static checks
// and the fuzz build use, has no std::source_location over libstdc++ 12, so the same two
// builtins serve.
struct SourceSite {
  const char* file = "";
  unsigned line = 0;
  static constexpr SourceSite Here(const char* file = __builtin_FILE(),
                                   unsigned line = __builtin_LINE()) {
    return {file, line};
  }
};

// A source site as the report's address shows it: the file's number in the program's list of
// raising files (0 for any other), and the line.
struct ReportAddress {
  unsigned module = 0;
  unsigned line = 0;
};

// The message of an error number, "Unprintable error" for a number without one.
std::string_view RunTimeErrorMessage(int number);

// The report's address of a source file and line.
ReportAddress ReportAddressOf(std::string_view file, unsigned line);
ReportAddress ReportAddressOf(const SourceSite& where);

// The report's bytes, CR LF, message, module, address, CR LF, written into `buffer`, which
// holds the longest report: allocates nothing, for the report of an allocation that failed.
using ReportBuffer = std::array<char, 80>;
std::string_view FormatErrorReport(int number, ReportAddress address, ReportBuffer& buffer);

}  // namespace quelb
