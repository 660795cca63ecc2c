/*
 * Turns the text of an edit into a number or a message, and a number back into text. The two
 * ParseDialog functions judge only the form of the text, and the two Read functions add the range
 * check and choose the message. A number too large for its type is carried on as an extreme value,
 * so that it is answered with the range message and not as something that is no number. No step
 * depends on the locale.
 */
#include "core/setup/number_field.h"

#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>

namespace kt {
namespace {

// Returns text.size() when only blanks are left. Line breaks are not skipped, unlike in IsCSpace.
size_t SkipBlanks(std::string_view text, size_t i) {
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  return i;
}

bool IsCSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// The bounds come already formatted, so integers and decimals share the sentence: 0, 10000 and
// "整数" give “请填入一个在0和10000之间的整数。”
std::string RangeMessage(std::string_view kind, std::string_view min, std::string_view max) {
  std::string m = "“请填入一个在";
  m += min;
  m += "和";
  m += max;
  m += "之间的";
  m += kind;
  m += "。”";
  return m;
}

// For a decimal number that does not fit a double (digits, an optional point
// and exponent, no sign): true when it is too small rather than too large.
// The power of ten of its first significant digit decides.
bool TooSmallForDouble(std::string_view number) {
  long long digitsBeforePoint = 0, zerosAfterPoint = 0;
  bool seenPoint = false, seenSignificant = false;
  size_t i = 0;
  for (; i < number.size() && number[i] != 'e' && number[i] != 'E'; ++i) {
    const char c = number[i];
    if (c == '.') {
      seenPoint = true;
    } else if (!seenSignificant && c == '0') {
      if (seenPoint) ++zerosAfterPoint;
    } else {
      seenSignificant = true;
      if (!seenPoint) ++digitsBeforePoint;
    }
  }
  if (!seenSignificant) return true;
  long long exponent = 0;
  bool negative = false;
  // ++i steps over the "e"; without an exponent it passes the end, and the sign test and the loop
  // below are both skipped.
  if (++i < number.size() && (number[i] == '+' || number[i] == '-')) negative = number[i++] == '-';
  // The exponent stops growing once it reaches 1'000'000'000, so a long run of digits cannot
  // overflow it.
  for (; i < number.size(); ++i)
    if (exponent < 1'000'000'000) exponent = exponent * 10 + (number[i] - '0');
  if (negative) exponent = -exponent;
  // "0.001e-400" has two zeros after the point, so leading is -3 and the sum -403: too small.
  // "12e400" gives 1 + 400 = 401: too large.
  const long long leading = digitsBeforePoint > 0 ? digitsBeforePoint - 1 : -(zerosAfterPoint + 1);
  return leading + exponent < 0;
}

}  // namespace

std::optional<long long> ParseDialogInteger(std::string_view text) {
  size_t i = SkipBlanks(text, 0);
  const char first = i < text.size() ? text[i] : '\0';
  // Read the way strtol does: white space, an optional sign, decimal digits.
  size_t j = i;
  while (j < text.size() && IsCSpace(text[j])) ++j;
  bool negative = false;
  if (j < text.size() && (text[j] == '+' || text[j] == '-')) negative = text[j++] == '-';
  size_t digitsStart = j;
  long long value = 0;
  bool saturated = false;
  while (j < text.size() && text[j] >= '0' && text[j] <= '9') {
    int d = text[j] - '0';
    // Tests before multiplying, as signed overflow is undefined. Later digits are still stepped
    // over, so that the check for trailing text sees the true end.
    if (!saturated && value > (LLONG_MAX - d) / 10) saturated = true;
    if (!saturated) value = value * 10 + d;
    ++j;
  }
  size_t end = j;
  if (end == digitsStart) {
    value = 0;
    end = i;  // nothing converted
  } else if (saturated) {
    value = negative ? LLONG_MIN : LLONG_MAX;
  } else if (negative) {
    value = -value;
  }
  // Refuses empty text and words, which read as zero, but also "-0" and "+0"; "0" and "00" pass.
  if (value == 0 && first != '0') return std::nullopt;
  end = SkipBlanks(text, end);
  // "12 " passes; "12a" and "1 2" do not.
  if (end != text.size()) return std::nullopt;
  return value;
}

std::optional<double> ParseDialogNumber(std::string_view text) {
  size_t i = SkipBlanks(text, 0);
  const char first = i < text.size() ? text[i] : '\0';
  size_t j = i;
  while (j < text.size() && IsCSpace(text[j])) ++j;
  bool negative = false;
  if (j < text.size() && (text[j] == '+' || text[j] == '-')) negative = text[j++] == '-';
  double value = 0;
  size_t end = i;
  bool underflow = false;
  // from_chars takes a minus sign itself, so without this test "+-5" would be read as a number.
  if (j < text.size() && text[j] != '+' && text[j] != '-') {
    auto [ptr, ec] = std::from_chars(text.data() + j, text.data() + text.size(), value, std::chars_format::general);
    // On result_out_of_range from_chars leaves value unchanged but still sets ptr past the number,
    // so the size has to be worked out separately.
    if (ec == std::errc() || ec == std::errc::result_out_of_range) {
      end = static_cast<size_t>(ptr - text.data());
      if (ec == std::errc::result_out_of_range) {
        // Too small to tell from zero reads as zero; too large is refused by the range check.
        underflow = TooSmallForDouble(text.substr(j, end - j));
        value = underflow ? 0.0 : HUGE_VAL;
      }
      // Infinity and NaN spellings are not numbers to a dialog.
      if (std::isnan(value) || (ec == std::errc() && std::isinf(value))) return std::nullopt;
      if (negative) value = -value;
    } else {
      value = 0;
    }
  }
  // "1e-400" is let through as zero by underflow, while ".0" is refused because it starts with the
  // point.
  if (value == 0 && first != '0' && !underflow) return std::nullopt;
  end = SkipBlanks(text, end);
  if (end != text.size()) return std::nullopt;
  return value;
}

FieldRead<int> ReadIntegerField(std::string_view text, int min, int max) {
  auto parsed = ParseDialogInteger(text);
  if (!parsed) return {std::nullopt, std::string(kIntegerParseMessage)};
  // Compared as long long, before the cast, so a large value cannot wrap into the range. Both
  // bounds are allowed.
  if (*parsed < min || *parsed > max)
    return {std::nullopt, RangeMessage("整数", FormatIntegerField(min), FormatIntegerField(max))};
  return {static_cast<int>(*parsed), {}};
}

FieldRead<float> ReadNumberField(std::string_view text, float min, float max) {
  auto parsed = ParseDialogNumber(text);
  if (!parsed) return {std::nullopt, std::string(kNumberParseMessage)};
  float value = static_cast<float>(*parsed);
  // The check is on the rounded float: 10000.0001 becomes 10000 and passes a maximum of 10000.
  // Written as a negation, it would also refuse NaN.
  if (!(value >= min && value <= max))
    return {std::nullopt, RangeMessage("数字", FormatNumberField(min), FormatNumberField(max))};
  return {value, {}};
}

std::string FormatIntegerField(int value) {
  char buffer[16];
  auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, ptr);
}

std::string FormatNumberField(float value) {
  char buffer[32];
  // 2.5 gives "2.5" and 1234567 gives "1.23457e+06".
  auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 6);
  return std::string(buffer, ptr);
}

}  // namespace kt
