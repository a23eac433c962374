// What the fuzz targets share: an invariant that does not hold stops the run with its name,
// which libFuzzer reports as a finding together with the input.
#pragma once

#include <cstdio>
#include <cstdlib>

inline void Check(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "invariant violated: %s\n", what);
  std::abort();
}
