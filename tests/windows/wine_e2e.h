// What the end-to-end tests of quelb.exe share: the wine loader, the prefix of the cross build
// with its server started before the first test, the environment every wine run gets, the
// Windows path of a Linux file, and a run of quelb.exe that wine itself failed to start tried
// once more.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "e2e_support.h"

namespace wine_e2e {

inline const std::string kWindowsBuild = QUELB_WINDOWS_BUILD;
inline const std::string kPrefix = kWindowsBuild + "/wineprefix";

// The wine64 loader, which Debian keeps out of PATH.
inline const std::string& Loader() {
  static const std::string loader = [] {
    std::string path;
    FILE* pipe = popen((std::string(QUELB_WINE_SH) + " wine").c_str(), "r");
    if (pipe == nullptr) return path;
    char buffer[256];
    for (size_t got = 0; (got = fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
      path.append(buffer, got);
    }
    pclose(pipe);
    if (path.ends_with('\n')) path.pop_back();
    return path;
  }();
  return loader;
}

// The prefix made and its server running before the first run, with descriptors of its own,
// so that no run waits for wine's background processes; it ends a minute after the last run.
class WineServer : public testing::Environment {
 public:
  void SetUp() override {
    const std::string start = std::string(QUELB_WINE_SH) + " start '" + kPrefix + "' 60";
    ASSERT_EQ(std::system(start.c_str()), 0) << start;
  }
};

// Registered once for the whole test program, however many of its files include this.
inline const testing::Environment* const kWineServer =
    testing::AddGlobalTestEnvironment(new WineServer);  // NOLINT: gtest takes it over

// The environment changes every wine run gets: the prefix, quiet, no Mono or Gecko, and file
// times left true under the faked clock (wine would otherwise update its prefix every run).
inline std::vector<std::string> Environment() {
  return {"WINEPREFIX=" + kPrefix, "WINEDEBUG=-all", "NO_FAKE_STAT=1",
          "WINEDLLOVERRIDES=mscoree,mshtml=;winemenubuilder.exe=d"};
}

// The path by which a Windows program reaches a Linux file: drive Z: is the root.
inline std::string DosPath(const std::string& path) {
  std::string dos = "Z:" + path;
  for (char& c : dos) {
    if (c == '/') c = '\\';
  }
  return dos;
}

// What the Linux program's quoting of a text reads as in quelb.exe's: {as Linux quotes it, as
// Windows quotes it}, such as {R"(C:\\x)", R"(C:\x)"} for a path.
using Requoting = std::vector<std::pair<std::string, std::string>>;

// `text` with each Linux quoting of `requoting` replaced by its Windows one.
inline std::string Requoted(std::string text, const Requoting& requoting) {
  for (const auto& [linux, windows] : requoting) {
    for (size_t at = text.find(linux); at != std::string::npos;
         at = text.find(linux, at + windows.size())) {
      text.replace(at, linux.size(), windows);
    }
  }
  return text;
}

// Runs quelb.exe through raw_launch.exe by `run` (RunRedirected or RunOnTerminal), with a start
// record in which raw_launch.exe writes "started" once quelb.exe runs, or why it could not
// start it. A start that failed in wine itself (raw_launch.exe never ran, or wine could not
// start quelb.exe) is said on standard error and tried once more; once quelb.exe was started,
// its result stands whatever it is, so that no failure of the program is hidden.
template <typename Launch, typename Result>
Result StartedOnce(Launch launch, Result (*run)(const Launch&)) {
  char record[] = "/tmp/quelb-start-XXXXXX";
  const int descriptor = mkstemp(record);
  if (descriptor >= 0) close(descriptor);
  launch.env.push_back("QUELB_START_RECORD=" + DosPath(record));
  Result result = run(launch);
  std::string told = e2e::ReadFile(record);
  if (told.ends_with('\n')) told.pop_back();
  if (told != "started") {
    std::fprintf(stderr, "wine did not start quelb.exe (%s); trying once more\n",
                 told.empty() ? "raw_launch.exe did not run" : told.c_str());
    e2e::WriteFile(record, "");
    result = run(launch);
    told = e2e::ReadFile(record);
    if (told != "started") std::fprintf(stderr, "wine did not start quelb.exe again\n");
  }
  unlink(record);
  return result;
}

}  // namespace wine_e2e
