// The number reading of the day-of-month field: decimal numbers with a point and an
// exponent, octal numbers after "&", and the type suffixes.
#include "schedule/number.h"

#include <algorithm>
#include <cstdlib>

namespace quelb {
namespace {

bool IsIgnoredInNumber(char byte) { return byte == ' ' || byte == '\t' || byte == '\n'; }
bool IsDigit(char byte) { return byte >= '0' && byte <= '9'; }

// A number being read: the text and the place reached.
struct NumberScan {
  std::string_view text;
  size_t at = 0;
};

// Passes over the characters a number ignores and gives the next one, '\0' at the end.
char Peek(NumberScan& scan) {
  while (scan.at < scan.text.size() && IsIgnoredInNumber(scan.text[scan.at])) ++scan.at;
  return scan.at < scan.text.size() ? scan.text[scan.at] : '\0';
}

constexpr int kExponentLimit = 1000;  // far beyond every finite double

double ScaleByPowerOfTen(double mantissa, int exponent) {
  double scale = 1;
  for (int i = 0; i < std::abs(exponent); ++i) scale *= 10;
  return exponent >= 0 ? mantissa * scale : mantissa / scale;
}

// "&" followed by octal digits. A type suffix right after it is a type mismatch, as no digit
// came before it; any other character after it gives 0, which is no day.
std::optional<double> ReadOctal(NumberScan& scan) {
  ++scan.at;
  const std::string_view text = scan.text;
  if (scan.at < text.size() && (text[scan.at] == '%' || text[scan.at] == '&')) {
    return std::nullopt;
  }
  double value = 0;
  while (scan.at < text.size() && text[scan.at] >= '0' && text[scan.at] <= '7') {
    value = value * 8 + (text[scan.at++] - '0');
  }
  return value;
}

int ReadExponent(NumberScan& scan) {
  bool negative = false;
  if (Peek(scan) == '+' || Peek(scan) == '-') negative = scan.text[scan.at++] == '-';
  int exponent = 0;
  while (IsDigit(Peek(scan))) {
    exponent = std::min(exponent * 10 + (scan.text[scan.at++] - '0'), kExponentLimit);
  }
  return negative ? -exponent : exponent;
}

}  // namespace

std::optional<double> ReadNumber(std::string_view text) {
  NumberScan scan{text};
  if (Peek(scan) == '&') return ReadOctal(scan);
  bool negative = false;
  if (Peek(scan) == '+' || Peek(scan) == '-') negative = text[scan.at++] == '-';
  double mantissa = 0;
  int exponent = 0;
  bool digits = false;
  bool point = false;
  for (char next = Peek(scan); IsDigit(next) || (next == '.' && !point); next = Peek(scan)) {
    ++scan.at;
    if (next == '.') {
      point = true;
      continue;
    }
    mantissa = mantissa * 10 + (next - '0');
    digits = true;
    if (point) exponent = std::max(exponent - 1, -kExponentLimit);
  }
  if (Peek(scan) == 'E' || Peek(scan) == 'D') {
    ++scan.at;
    exponent = std::clamp(exponent + ReadExponent(scan), -kExponentLimit, kExponentLimit);
  }
  const char suffix = Peek(scan);
  if ((suffix == '%' || suffix == '&') && !digits) return std::nullopt;
  const double value = ScaleByPowerOfTen(mantissa, exponent);
  return negative ? -value : value;
}

}  // namespace quelb
