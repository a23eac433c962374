// The run-time error table and the report's bytes.
#include "host/error_report.h"

#include <array>
#include <cstdio>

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
    "app/run.cpp",
    "app/dispatch.cpp",
    "host/console.cpp",
    "host/launch.cpp",
};

}  // namespace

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

CallSite CallSiteOf(const std::source_location& where) {
  return CallSiteOf(where.file_name(), where.line());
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
