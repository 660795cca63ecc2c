#include "core/practice/key_down_filter.h"

namespace kt {

KeyDownFilter::Outcome KeyDownFilter::OnKeyDown(unsigned k, unsigned flags, std::int32_t& keystrokes) {
  const unsigned char scan = flags & 0xFF;
  // A zero scan byte counts as found, as a search for the string's end does.
  const bool scanInSet = scan == 0 || keySet.find(static_cast<char>(scan)) != std::string::npos;
  if (lastKey == kProcessKey && (lastKeyFlags & 0xFF) == 0x1C && k == kProcessKey && scanInSet) {
    --keystrokes;
    lastKey = k;
    lastKeyFlags = flags;
    return Outcome::TakenBack;
  }
  if (k == kProcessKey && scan == 0x71) {
    lastKey = kProcessKey;
    lastKeyFlags = flags;
    return Outcome::Swallowed;
  }
  ++keystrokes;
  lastKey = k;
  lastKeyFlags = flags;
  return Outcome::Counted;
}

}  // namespace kt
