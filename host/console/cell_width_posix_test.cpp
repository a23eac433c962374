// The generated ranges against the C library they were taken from: a newer C library with a
// newer Unicode version shows here, as the call to run host/console/cell_width_table.sh again.
#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cwchar>

#include "host/console/cell_width.h"

namespace quelb {
namespace {

// C.UTF-8 for this thread alone while it lives: the process's locale stays as it is.
class Utf8OnThisThread {
 public:
  Utf8OnThisThread() : locale_(newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr)) {
    if (locale_ != nullptr) previous_ = uselocale(locale_);
  }
  Utf8OnThisThread(const Utf8OnThisThread&) = delete;
  Utf8OnThisThread& operator=(const Utf8OnThisThread&) = delete;
  ~Utf8OnThisThread() {
    if (locale_ == nullptr) return;
    uselocale(previous_);
    freelocale(locale_);
  }
  [[nodiscard]] bool Installed() const { return locale_ != nullptr; }

 private:
  locale_t locale_;
  locale_t previous_ = nullptr;
};

TEST(CellWidth, EveryCodeAsTheCLibrarysWcwidthInCUtf8) {
  const Utf8OnThisThread utf8;
  ASSERT_TRUE(utf8.Installed());
  int differences = 0;
  for (char32_t code = 0; code < 0x110000; ++code) {
    const int expected = std::max(wcwidth(static_cast<wchar_t>(code)), -1);
    if (CellWidth(code) == expected) continue;
    ADD_FAILURE() << std::hex << "U+" << +code << ": " << CellWidth(code) << " cells, wcwidth "
                  << expected;
    if (++differences == 10) break;
  }
}

}  // namespace
}  // namespace quelb
