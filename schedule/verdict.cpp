// The verdict: the weekday match, the monthly form with its number reading, and the texts
// of every verdict.
#include "schedule/verdict.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "host/console.h"
#include "host/launch.h"
#include "host/run_end.h"

namespace quelb {
namespace {

constexpr std::array<std::string_view, 7> kDayCodeNames = {"SUN", "MON", "TUE", "WED",
                                                           "THU", "FRI", "SAT"};

// A whole day of "1" to "7" names the weekday from Sunday to Saturday.
std::string ReplaceDayCode(const std::string& day) {
  if (day.size() == 1 && day[0] >= '1' && day[0] <= '7') {
    return std::string(kDayCodeNames[day[0] - '1']);
  }
  return day;
}

// The first three characters (all of a shorter text), a-z turned into A-Z.
std::string FirstThreeUpper(std::string_view text) { return UpperCaseLetters(text.substr(0, 3)); }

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

Verdict JudgeRequest(const ScheduleRequest& request, const CommandTail& tail,
                     std::string_view todayName, std::string_view dayText) {
  Verdict verdict;
  verdict.requestedDay = ReplaceDayCode(request.requestedDay);
  verdict.eventCommand = request.eventCommand;
  if (FirstThreeUpper(verdict.requestedDay) == FirstThreeUpper(todayName)) {
    verdict.kind = VerdictKind::kRunEvent;
    return verdict;
  }
  if (!tail.text.starts_with('=')) {
    verdict.kind = VerdictKind::kNotToday;
    return verdict;
  }
  if (tail.text.size() < 4) {
    verdict.kind = VerdictKind::kMonthlyUsage;
    verdict.tail = tail.text;
    return verdict;
  }
  verdict.monthDayField = tail.text.substr(1, 2);
  verdict.eventCommand = tail.asTyped.substr(3);
  const std::optional<double> today = ReadNumber(dayText);
  const std::optional<double> field = ReadNumber(verdict.monthDayField);
  if (!today || !field) {
    verdict.kind = VerdictKind::kUnreadableMonthDay;
  } else {
    verdict.kind = *field == *today ? VerdictKind::kRunMonthlyEvent : VerdictKind::kNotThisDay;
  }
  return verdict;
}

void DispatchVerdict(const Verdict& verdict) {
  switch (verdict.kind) {
    case VerdictKind::kRunEvent:
      PrintText("EXECUTING EVENT ");
      PrintLine(verdict.eventCommand);
      RunThroughInterpreter(verdict.eventCommand);
      return;
    case VerdictKind::kNotToday:
      PrintText("Today is not ");
      PrintText(verdict.requestedDay);
      PrintText(". Event ");
      PrintText(verdict.eventCommand);
      PrintLine(" will not be ran.");
      return;
    case VerdictKind::kMonthlyUsage:
      PrintText(verdict.tail);
      PrintLine(" is invalid. For Monthly jobs you must enter");
      PrintLine("QUELB =dd executable command file");
      return;
    case VerdictKind::kRunMonthlyEvent:
      PrintText("Executing Monthly Event ");
      PrintLine(verdict.eventCommand);
      RunThroughInterpreter(verdict.eventCommand);
      return;
    case VerdictKind::kNotThisDay:
      PrintText("This is not day ");
      PrintText(verdict.monthDayField);
      PrintLine(" of the month.");
      return;
    case VerdictKind::kUnreadableMonthDay:
      RunTimeError(kTypeMismatch);
  }
}

}  // namespace quelb
