#pragma once
// How the dialogs read the numbers typed into their edits, and the messages
// they give when a number is refused. Both the start-up dialog and the limit
// dialog use these, so the two always agree.

#include <optional>
#include <string>
#include <string_view>

namespace kt {

inline constexpr std::string_view kIntegerParseMessage = "请键入一个整数。";
inline constexpr std::string_view kNumberParseMessage = "请键入一个数。";

// Leading blanks and tabs are skipped; the number may be followed only by
// blanks and tabs; an empty text is no number; a value that reads as zero
// counts only when its first character (after the blanks) is the digit 0.
// Out-of-range integers saturate, so the range check refuses them.
std::optional<long long> ParseDialogInteger(std::string_view text);
std::optional<double> ParseDialogNumber(std::string_view text);

// The result of reading one edit: the value, or the message to show.
template <typename T>
struct FieldRead {
  std::optional<T> value;
  std::string message;  // empty when value is set
};

FieldRead<int> ReadIntegerField(std::string_view text, int min, int max);
FieldRead<float> ReadNumberField(std::string_view text, float min, float max);

// The text a value is written back into its edit with, whatever the locale.
std::string FormatIntegerField(int value);
std::string FormatNumberField(float value);  // "%g" with 6 significant digits

}  // namespace kt
