// The run-time error table and the report's bytes.
#include "host/system/error_report.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace quelb {
namespace {

// The messages are kept in rows of fixed size, so that the table holds no pointers for the
// loader to relocate at start-up.
struct ErrorRow {
  int number;
  char message[24];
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

// Appends `text` at `at`, as far as the buffer holds it.
void Append(ReportBuffer& buffer, size_t& at, std::string_view text) {
  const size_t size = std::min(text.size(), buffer.size() - at);
  std::memcpy(buffer.data() + at, text.data(), size);
  at += size;
}

// Four upper-case hexadecimal digits with leading zeros.
void AppendHex(ReportBuffer& buffer, size_t& at, unsigned value) {
  constexpr std::string_view kDigits = "0123456789ABCDEF";
  char digits[4];
  for (int i = 3; i >= 0; --i, value >>= 4U) digits[i] = kDigits[value & 0xFU];
  Append(buffer, at, {digits, sizeof digits});
}

}  // namespace

std::string_view RunTimeErrorMessage(int number) {
  for (const ErrorRow& row : kRunTimeErrorTable) {
    if (row.number == number) return row.message;  // NOLINT: a row's message ends in a NUL
  }
  return "Unprintable error";
}

std::string_view FormatErrorReport(int number, ReportAddress address, ReportBuffer& buffer) {
  size_t at = 0;
  Append(buffer, at, "\r\n");
  Append(buffer, at, RunTimeErrorMessage(number));
  Append(buffer, at, " in module ");
  Append(buffer, at, kModuleName);
  Append(buffer, at, " at address ");
  AppendHex(buffer, at, address.module);
  Append(buffer, at, ":");
  AppendHex(buffer, at, address.offset);
  Append(buffer, at, "\r\n");
  return {buffer.data(), at};
}

}  // namespace quelb
