// How the dialogs read numbers, and what they say when they refuse one.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>

#include "core/setup/number_field.h"

namespace kt {
namespace {

// Blanks around a number are ignored, but not inside it. A signed zero is refused although "00"
// reads as 0. Too many digits give LLONG_MAX instead of nothing, so a range check can still answer
// that the number is too large.
TEST(DialogNumbers, IntegerReading) {
  struct Case {
    const char* text;
    // Empty when the text is not read as a number at all.
    std::optional<long long> expected;
  } cases[] = {
      {"0", 0},
      {"10000", 10000},
      {"  12\t ", 12},
      {"\t7", 7},
      {"+5", 5},
      {"-1", -1},
      {"00", 0},
      {"", {}},
      {"   ", {}},
      {"abc", {}},
      {"12a", {}},
      {"1 2", {}},
      {"0x10", {}},
      {"+0", {}},
      {"-0", {}},
      {"12.5", {}},
      {"99999999999999999999", LLONG_MAX},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseDialogInteger(c.text), c.expected) << '"' << c.text << '"';
}

// The reader is narrower than strtod: "inf", "nan" and "-0" are refused, and so is ".0", though
// ".5" and "0.0" read. Size is judged on the whole value and not on the exponent: "0.001e312" is
// 1e309 and too large, while "1000e-330" is 1e-327 and becomes zero.
TEST(DialogNumbers, NumberReading) {
  struct Case {
    const char* text;
    std::optional<double> expected;
  } cases[] = {
      {"0", 0.0},
      {"12.5", 12.5},
      {" 12.5 ", 12.5},
      {".5", 0.5},
      {".0", {}},
      {"0.0", 0.0},
      {"1e3", 1000},
      {"+2", 2.0},
      {"-1", -1.0},
      {"", {}},
      {"inf", {}},
      {"nan", {}},
      {"-0", {}},
      {"1,5", {}},
      {"12.5x", {}},
      // Too small for a double reads as zero; too large stays too large.
      {"1e-400", 0.0},
      {"-1e-400", -0.0},
      {"0.000123e-320", 0.0},
      {"1000e-330", 0.0},
      {"1e-99999999999", 0.0},
      {"1e400", HUGE_VAL},
      {"-1e400", -HUGE_VAL},
      {"0.001e312", HUGE_VAL},
      {"1e-400x", {}},
  };
  // Doubles compare by value here, so -0.0 equals 0.0 and the sign of a zero result is not
  // checked.
  for (const auto& c : cases) EXPECT_EQ(ParseDialogNumber(c.text), c.expected) << '"' << c.text << '"';
}

// A refusal has two forms: text that does not read as a number asks for one, and a number out of
// range names the range. "10000.5" shows both, as it is no integer but is a number above 10000.
TEST(DialogNumbers, FieldsRefuseWithTheDialogMessages) {
  const std::string intRange = "“请填入一个在0和10000之间的整数。”";
  const std::string numberRange = "“请填入一个在0和10000之间的数字。”";
  struct Case {
    const char* text;
    std::string intMessage;
    std::string numberMessage;
  } cases[] = {
      {"0", "", ""},
      {"10000", "", ""},
      {"10001", intRange, numberRange},
      {"-1", intRange, numberRange},
      {"", "请键入一个整数。", "请键入一个数。"},
      {"12.5", "请键入一个整数。", ""},
      {"10000.5", "请键入一个整数。", numberRange},
      {"1e-400", "请键入一个整数。", ""},
      {"1e400", "请键入一个整数。", numberRange},
  };
  for (const auto& c : cases) {
    FieldRead<int> i = ReadIntegerField(c.text, 0, 10000);
    EXPECT_EQ(i.message, c.intMessage) << c.text;
    // A value is present exactly when the message is empty, so callers may test either.
    EXPECT_EQ(i.value.has_value(), c.intMessage.empty()) << c.text;
    FieldRead<float> f = ReadNumberField(c.text, 0, 10000);
    EXPECT_EQ(f.message, c.numberMessage) << c.text;
    EXPECT_EQ(f.value.has_value(), c.numberMessage.empty()) << c.text;
  }
  // 12.5 has an exact float form, so plain equality holds.
  EXPECT_EQ(*ReadNumberField("12.5", 0, 10000).value, 12.5f);
}

TEST(DialogNumbers, WrittenBackTheSameInAnyLocale) {
  // A null locale asks for the current one without changing it. The name is copied next because
  // later setlocale calls may overwrite it.
  const char* previous = std::setlocale(LC_ALL, nullptr);
  std::string saved = previous ? previous : "C";
  for (const char* locale : {"C", "de_DE.UTF-8", "fr_FR.UTF-8"}) {
    // A locale that is not installed is skipped, so on some machines just "C" is tested.
    if (!std::setlocale(LC_ALL, locale)) continue;
    EXPECT_EQ(FormatNumberField(12.5f), "12.5") << locale;
    EXPECT_EQ(FormatNumberField(0.0f), "0") << locale;
    EXPECT_EQ(FormatNumberField(10000.0f), "10000") << locale;
    EXPECT_EQ(ParseDialogNumber("12.5"), 12.5) << locale;
    EXPECT_EQ(FormatIntegerField(10000), "10000") << locale;
  }
  // The locale belongs to the whole process, so it is put back for the tests that follow.
  std::setlocale(LC_ALL, saved.c_str());
}

}  // namespace
}  // namespace kt
