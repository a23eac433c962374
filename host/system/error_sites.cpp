// The address of every site that raises a run-time error. A site keeps its address for good;
// a new site takes a pair no other site has, of a module above 0, which names no site.
#include "host/system/error_sites.h"

namespace quelb {

ReportAddress AddressOf(ErrorSite site) {
  switch (site) {
    case ErrorSite::kNoticeMakerColour:
      return {0x0001, 0x0022};
    case ErrorSite::kNoticePostalColour:
      return {0x0001, 0x0024};
    case ErrorSite::kNoticeElectronicColour:
      return {0x0001, 0x0027};
    case ErrorSite::kNoticeBoardColour:
      return {0x0001, 0x002B};
    case ErrorSite::kMaskTooShort:
      return {0x0001, 0x0034};
    case ErrorSite::kDateUnreadable:
      return {0x0001, 0x003D};
    case ErrorSite::kBannerColour:
      return {0x0001, 0x003C};
    case ErrorSite::kRunLinesColour:
      return {0x0001, 0x003F};
    case ErrorSite::kMonthDayUnreadable:
      return {0x0002, 0x0027};
    case ErrorSite::kRedirectedWriteFailed:
      return {0x0003, 0x003A};
    case ErrorSite::kCommandTooLong:
      return {0x0004, 0x000C};
    case ErrorSite::kInterpreterNotStarted:
      return {0x0004, 0x0013};
    case ErrorSite::kAllocationFailed:
      return {0x0005, 0x0012};
    case ErrorSite::kAlignedAllocationFailed:
      return {0x0005, 0x001C};
    case ErrorSite::kLibraryAllocationRefused:
      return {0x0006, 0x000C};
    case ErrorSite::kArrayLengthTooLarge:
      return {0x0006, 0x000D};
    case ErrorSite::kContainerTooLong:
      return {0x0006, 0x000E};
  }
  return {};
}

}  // namespace quelb
