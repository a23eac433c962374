// Every site's address as reports show it: fixed for good, whatever else in the sources moves,
// and told apart from every other site's.
#include "host/system/error_sites.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace quelb {
namespace {

// The address as the report writes it, read back from the report's bytes.
std::string AddressShown(ErrorSite site) {
  ReportBuffer buffer;
  const std::string report(FormatErrorReport(kIllegalFunctionCall, AddressOf(site), buffer));
  return report.substr(report.find(" at address ") + 12, 9);
}

TEST(AddressOf, EverySiteKeepsTheAddressItWasGiven) {
  struct Case {
    ErrorSite site;
    const char* address;
  };
  const Case cases[] = {
      {ErrorSite::kNoticeMakerColour, "0001:0022"},
      {ErrorSite::kNoticePostalColour, "0001:0024"},
      {ErrorSite::kNoticeElectronicColour, "0001:0027"},
      {ErrorSite::kNoticeBoardColour, "0001:002B"},
      {ErrorSite::kMaskTooShort, "0001:0034"},
      {ErrorSite::kDateUnreadable, "0001:003D"},
      {ErrorSite::kBannerColour, "0001:003C"},
      {ErrorSite::kRunLinesColour, "0001:003F"},
      {ErrorSite::kMonthDayUnreadable, "0002:0027"},
      {ErrorSite::kRedirectedWriteFailed, "0003:003A"},
      {ErrorSite::kCommandTooLong, "0004:000C"},
      {ErrorSite::kInterpreterNotStarted, "0004:0013"},
      {ErrorSite::kAllocationFailed, "0005:0012"},
      {ErrorSite::kAlignedAllocationFailed, "0005:001C"},
      {ErrorSite::kLibraryAllocationRefused, "0006:000C"},
      {ErrorSite::kArrayLengthTooLarge, "0006:000D"},
      {ErrorSite::kContainerTooLong, "0006:000E"},
  };
  std::set<int> pinned;
  std::set<std::string> shown;
  for (const Case& c : cases) {
    EXPECT_EQ(AddressShown(c.site), c.address) << static_cast<int>(c.site);
    EXPECT_TRUE(shown.insert(c.address).second)
        << c.address << " names two sites: a report would not tell them apart";
    pinned.insert(static_cast<int>(c.site));
  }
  // Every value a site can take: each one that has an address is a site, and is pinned above.
  for (int value = 0; value <= 0xFF; ++value) {
    const auto site = static_cast<ErrorSite>(value);
    if (AddressOf(site).module == 0) continue;
    EXPECT_TRUE(pinned.contains(value)) << "site " << value << " has an address no case pins";
  }
}

}  // namespace
}  // namespace quelb
