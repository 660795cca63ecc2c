// Any text in a dialog's number edit: read without a crash, and a value that
// is taken lies in the range and reads the same when written back.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/setup/number_field.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto integer = kt::ReadIntegerField(text, 0, 10000);
  if (integer.value) {
    if (*integer.value < 0 || *integer.value > 10000) abort();
    if (kt::ReadIntegerField(kt::FormatIntegerField(*integer.value), 0, 10000).value != integer.value) abort();
  } else if (integer.message.empty()) {
    abort();
  }
  const auto number = kt::ReadNumberField(text, 0, 10000);
  if (number.value && !(*number.value >= 0 && *number.value <= 10000)) abort();
  if (!number.value && number.message.empty()) abort();
  return 0;
}
