// What the end-to-end tests share: the program's fixed texts as they must appear, and small
// helpers for reading a run's output.
#pragma once

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "harness.h"

namespace e2e {

inline const std::vector<std::string> kNotice = {
    "QUELB is a product of Bramblecote Software. All rights reserved.",
    "If you find QUELB useful, please support Bramblecote Software.",
    "Questions and comments are welcome by mail at the address below:",
    "",
    "     Bramblecote Software",
    "     12 Example Lane",
    "     99999 Sampleton",
    "",
    "Internet address: quelb@example.org",
    "Fido address: 1:234/567",
    "Virtualnet address: 1-555-0142",
    "",
    "Call the Bramblecote bulletin-board system:",
    "   Line 1: 555-0143 at 14400 baud",
    "   Line 2: 555-0144 at 28800 baud",
};

// Lines joined with '\n', as TerminalResult::Text gives them.
inline std::string Lines(const std::vector<std::string>& lines) {
  std::string text;
  for (size_t i = 0; i < lines.size(); ++i) text += (i > 0 ? "\n" : "") + lines[i];
  return text;
}

// The lines from the notice's empty opening line on, as a screen shows them.
inline std::string NoticeLines() { return "\n" + Lines(kNotice); }

// Each line followed by CR LF, as the redirected stream has them.
inline std::string Crlf(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\r\n";
  return bytes;
}

inline std::string NoticeBytes() { return Crlf(kNotice); }

// What a redirected run on the harness's Monday writes before the schedule is judged.
inline const std::string kMondayStart = Crlf({"Quelb version 1.4", "", "This is Monday"});

// Bytes read from a terminal, with the terminal's own CR before each LF taken out again.
inline std::string Normalised(std::string bytes) {
  for (size_t at = bytes.find("\r\r\n"); at != std::string::npos; at = bytes.find("\r\r\n", at)) {
    bytes.erase(at, 1);
  }
  return bytes;
}

// The PC colour (0-15) of a cell's foreground: ANSI colours map back to PC order, bright
// ones (8-15, or bold on an eight-colour terminal) to 8-15. -1 for the default colour.
inline int PcColour(const harness::Cell& cell) {
  if (cell.fg < 0) return -1;
  constexpr int kPcOfAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  const bool bright = cell.fg >= 8 || cell.bold;
  return kPcOfAnsi[cell.fg % 8] + (bright ? 8 : 0);
}

// Whether a line is an error report of `message` with its module and address.
inline bool IsReport(const std::string& line, const std::string& message) {
  return std::regex_match(line, std::regex(message + " in module QUELB    at address "
                                                     "[0-9A-F]{4}:[0-9A-F]{4}"));
}

// A run of `script` by a job-control shell: each command it starts is a job of its own, whose
// process group the terminal's signal keys reach alone, and which the shell's fg and bg move.
inline harness::TerminalRun InJobControlShell(const std::string& script) {
  harness::TerminalRun run;
  run.binary = "/bin/sh";
  run.args = {"-c", "set -m; " + script};
  return run;
}

// A new empty directory of the test's own.
inline std::string TemporaryDirectory() {
  std::string pattern = (std::filesystem::temp_directory_path() / "quelb-e2e-XXXXXX").string();
  const char* made = mkdtemp(pattern.data());
  return made == nullptr ? std::string() : pattern;
}

inline void RemoveDirectory(const std::string& dir) {
  std::error_code ignored;
  std::filesystem::remove_all(dir, ignored);
}

inline void WriteFile(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

inline void WriteExecutable(const std::string& path, const std::string& text) {
  WriteFile(path, text);
  chmod(path.c_str(), 0755);
}

// The file's bytes, empty when there is no such file.
inline std::string ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

inline void RemoveFile(const std::string& path) {
  std::error_code ignored;
  std::filesystem::remove(path, ignored);
}

}  // namespace e2e
