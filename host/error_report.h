// The fatal run-time errors' texts: the error numbers, their messages and the exact bytes of
// the report, with the address that names the call site that raised the error.
#pragma once

#include <source_location>
#include <string>
#include <string_view>

namespace quelb {

enum RunTimeErrorNumber : int {
  kIllegalFunctionCall = 5,
  kOutOfMemory = 7,
  kTypeMismatch = 13,
  kDeviceIoError = 57,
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
CallSite CallSiteOf(const std::source_location& where);

// The report's bytes: CR LF, message, module, address, CR LF.
std::string FormatErrorReport(int number, CallSite site);

}  // namespace quelb
