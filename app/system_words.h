// The words of the usage text that differ from one system to the other: what runs the
// command, a script's name and where the manual is (the line end is host/system/writer.h's). Each
// system's side holds only its own words.
#pragma once

#include <string_view>

namespace quelb {

struct SystemWords {
  std::string_view interpreter;  // what runs COMMAND: the shell, or the interpreter COMSPEC names
  std::string_view script;       // a script a schedule might run, as the examples name it
  std::string_view manual;       // where the manual is read
};

// The words of the system the program is built for.
extern const SystemWords kSystemWords;

}  // namespace quelb
