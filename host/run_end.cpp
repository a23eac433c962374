// Run endings: the normal end, the fatal run-time error with its report and key prompt, and
// the signals that end a run early.
#include "host/run_end.h"

#include <unistd.h>

#include <array>
#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "host/console.h"
#include "host/terminal.h"

namespace quelb {
namespace {

struct ErrorRow {
  int number;
  std::string_view message;
};

constexpr std::array<ErrorRow, 11> kRunTimeErrorTable = {{
    {5, "Illegal function call"},
    {7, "Out of memory"},
    {13, "Type mismatch"},
    {24, "Device timeout"},
    {25, "Device fault"},
    {27, "Out of paper"},
    {57, "Device I/O error"},
    {68, "Device unavailable"},
    {70, "Permission denied"},
    {71, "Disk not ready"},
    {72, "Disk-media error"},
}};

// The module field of the report: the program's name in eight characters.
constexpr std::string_view kModuleName = "QUELB   ";

// The source files that raise run-time errors, numbered from 1 for the report's address.
constexpr std::array<std::string_view, 4> kSourceFiles = {
    "schedule/forms.cpp",
    "schedule/verdict.cpp",
    "host/console.cpp",
    "host/launch.cpp",
};

// How long keys typed before the key prompt are still thrown away.
constexpr int kKeyPauseMilliseconds = 100;

constexpr std::array<int, 4> kEndingSignals = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// Puts the terminal back, then ends the program by the same signal, whose handling the
// handler's flags have already reset.
void EndBySignal(int signal) {
  RestoreTerminal();
  raise(signal);
}

// Catches the signals that end a run, so that the terminal is put back first. A signal that
// the caller ignored stays ignored, as a program started in the background expects.
void CatchEndingSignals() {
  for (const int signal : kEndingSignals) {
    struct sigaction previous {};
    sigaction(signal, nullptr, &previous);
    if (previous.sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    action.sa_handler = EndBySignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND | SA_NODEFER;
    sigaction(signal, &action, nullptr);
  }
}

void AskForKey() {
  WriteReport("\r\nHit any key to return to system");
  AwaitKey(kKeyPauseMilliseconds);
  WriteReport("\r\n");
}

[[noreturn]] void EndProcess(int status) {
  ReleaseConsole();
  std::exit(status);
}

}  // namespace

void StartRun() {
  // The handlers come first, so that no signal finds the terminal prepared and leaves it so.
  if (isatty(STDOUT_FILENO) == 1) CatchEndingSignals();
  std::signal(SIGPIPE, SIG_IGN);  // a closed pipe must not stop the event from running
  StartConsole();
}

void EndRun() { EndProcess(0); }

void RunTimeError(int number, const char* file, unsigned line) {
  WriteReport(FormatErrorReport(number, CallSiteOf(file, line)));
  // In the background there is no keyboard to wait for: reading it would stop the program.
  if (InputIsConsole() && OutputIsConsole() && InForeground(STDIN_FILENO)) AskForKey();
  EndProcess(number);
}

std::string_view RunTimeErrorMessage(int number) {
  for (const ErrorRow& row : kRunTimeErrorTable) {
    if (row.number == number) return row.message;
  }
  return "Unprintable error";
}

CallSite CallSiteOf(std::string_view file, unsigned line) {
  for (size_t i = 0; i < kSourceFiles.size(); ++i) {
    if (file.ends_with(kSourceFiles[i])) return {static_cast<unsigned>(i + 1), line};
  }
  return {0, line};
}

std::string FormatErrorReport(int number, CallSite site) {
  char address[16];
  std::snprintf(address, sizeof address, "%04X:%04X", site.module & 0xFFFFU, site.line & 0xFFFFU);
  std::string report = "\r\n";
  report += RunTimeErrorMessage(number);
  report += " in module ";
  report += kModuleName;
  report += " at address ";
  report += address;
  report += "\r\n";
  return report;
}

}  // namespace quelb
