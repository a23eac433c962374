// The words of the usage text that differ from one system to the other: what runs the
// command, a script's name and where the manual is (the line end is host/writer.h's). Each
// system's side holds only its own words.
#pragma once

#include <string_view>

namespace quelb::system_words {

// What runs COMMAND: the shell, or the interpreter COMSPEC names.
extern const std::string_view kInterpreter;
// A script a schedule might run, as the examples name it.
extern const std::string_view kScript;
// Where the manual is read.
extern const std::string_view kManual;

}  // namespace quelb::system_words
