// The test scripts' shared objects for the date-faking library, which a script hands to every
// faked process it starts by FAKETIME_SHARED, so that none of them makes a pair of its own:
//
//   faketime_share make           makes a pair and prints the value of FAKETIME_SHARED
//   faketime_share remove VALUE   removes the pair that VALUE names
#include <cstdio>
#include <exception>
#include <string>
#include <string_view>

#include "faketime_share.h"

int main(int argc, char** argv) {
  const std::string_view command = argc > 1 ? argv[1] : "";
  try {
    if (command == "make" && argc == 2) {
      harness::FaketimeShare share;
      std::printf("%s\n", share.Release().c_str());
      return 0;
    }
    if (command == "remove" && argc == 3) {
      if (harness::RemoveFaketimeShare(argv[2])) {
        return 0;
      }
      std::fprintf(stderr, "faketime_share: '%s' names no pair\n", argv[2]);
      return 2;
    }
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "faketime_share: %s\n", failure.what());
    return 1;
  }
  std::fprintf(stderr, "usage: faketime_share make | faketime_share remove VALUE\n");
  return 2;
}
