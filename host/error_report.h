// The fatal run-time errors' texts: the error numbers, their messages and the exact bytes of
// the report, with the address that names the call site that raised the error.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace quelb {

enum RunTimeErrorNumber : int {
  kIllegalFunctionCall = 5,
  kOutOfMemory = 7,
  kTypeMismatch = 13,
  kDeviceIoError = 57,
};

// Where a call was made: the caller's file and line, taken by a default argument as
// std::source_location::current() takes them. clang 14, which the static checks and the fuzz
// build use, has no std::source_location over libstdc++ 12, so the same two builtins serve.
struct SourceSite {
  const char* file = "";
  unsigned line = 0;
  static constexpr SourceSite Here(const char* file = __builtin_FILE(),
                                   unsigned line = __builtin_LINE()) {
    return {file, line};
  }
};

// Where a run-time error was raised, as the report's address shows it.
struct CallSite {
  unsigned module = 0;
  unsigned line = 0;
};

// The message of an error number, "Unprintable error" for a number without one.
std::string_view RunTimeErrorMessage(int number);

// The call site of a source file and line: the file's number and the line.
CallSite CallSiteOf(std::string_view file, unsigned line);
CallSite CallSiteOf(const SourceSite& where);

// The report's bytes: CR LF, message, module, address, CR LF.
std::string FormatErrorReport(int number, CallSite site);

// The same bytes written into `buffer`, which holds the longest report: allocates nothing, for
// the report of an allocation that failed.
using ReportBuffer = std::array<char, 80>;
std::string_view FormatErrorReport(int number, CallSite site, ReportBuffer& buffer);

}  // namespace quelb
