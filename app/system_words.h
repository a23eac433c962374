// The words of the usage text that differ from one system to the other: what runs the
// command, a script's name and where the manual is (the line end is host/system/writer.h's),
// and how the program's own lines quote the command line's text. Each system's side holds only
// its own words.
#pragma once

#include <string_view>

#include "schedule/description.h"

namespace quelb {

struct SystemWords {
  std::string_view interpreter;  // what runs COMMAND: the shell, or the interpreter COMSPEC names
  std::string_view script;       // a script a schedule might run, as the examples name it
  std::string_view manual;       // where the manual is read
  // How the preview and the quiet run write what a quoted text does not show as itself.
  EscapeNotation notation;
  // What a quiet run, which asks the locale nothing, shows beyond ASCII as itself.
  Repertoire quietRepertoire;
};

// The words of the system the program is built for.
extern const SystemWords kSystemWords;

}  // namespace quelb
