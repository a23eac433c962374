// The places in the program that raise a run-time error, each named by what fails there, and
// the address its report shows. Each address is given once, in error_sites.cpp, and never
// changes: no edit elsewhere in the sources changes what a report says.
#pragma once

#include <cstdint>

#include "host/system/error_report.h"

namespace quelb {

enum class ErrorSite : std::uint8_t {
  // A colour out of range (error 5), one site for each colour the run sets.
  kBannerColour,
  kRunLinesColour,
  kNoticeMakerColour,
  kNoticePostalColour,
  kNoticeElectronicColour,
  kNoticeBoardColour,
  kMaskTooShort,           // a mask of fewer than seven days (5)
  kDateUnreadable,         // a clock that gives no local date of the years 1 to 9999 (5)
  kMonthDayUnreadable,     // a monthly day field that reads as no number (13)
  kRedirectedWriteFailed,  // a write to the redirected stream failed with an I/O error (57)
  kCommandTooLong,         // a command longer than a launch takes (5)
  kInterpreterNotStarted,  // the interpreter could not be started (5, or 7 for lack of memory)
  // Memory that cannot be had (7): the program's allocation, one of an alignment of its own,
  // and the standard library's refusals of an allocation too large, an array's length beyond
  // any allocation and a string or vector grown past its largest size.
  kAllocationFailed,
  kAlignedAllocationFailed,
  kLibraryAllocationRefused,
  kArrayLengthTooLarge,
  kContainerTooLong,
};

// The address a report of `site` shows; module 0 for a value that is no site.
ReportAddress AddressOf(ErrorSite site);

}  // namespace quelb
