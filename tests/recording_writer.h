// A writer for unit tests: it keeps every write apart, and can be told to fail with an errno.
#pragma once

#include <string>
#include <vector>

#include "host/system/writer.h"

namespace quelb {

class RecordingWriter final : public Writer {
 public:
  int Write(std::string_view bytes) override {
    writes.emplace_back(bytes);
    return failWith;
  }
  // Everything written since the last call, all writes joined.
  std::string Take() {
    std::string all;
    for (const std::string& write : writes) all += write;
    writes.clear();
    return all;
  }

  std::vector<std::string> writes;
  int failWith = 0;
};

}  // namespace quelb
