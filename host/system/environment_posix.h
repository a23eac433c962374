// The process's environment as Linux hands it over, an array of NAME=VALUE entries ended by a
// null pointer, read in place: the locale's variables and the shell are found in it.
#pragma once

#include <string_view>

namespace quelb {

// The value of the first entry whose name is exactly `name` (case counts), untrimmed; nullptr
// when there is none. The entries are compared a byte at a time and read no further than the
// name, so that a look-up binds no comparing routine of the C library and costs next to nothing.
const char* EnvironmentValue(const char* const* environment, std::string_view name);

}  // namespace quelb
