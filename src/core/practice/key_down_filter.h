#pragma once
// The key-down filter that counts key presses. It leaves out the key
// messages an input method doubles: a key it reports twice is taken back, and
// one kind of key it sends is swallowed. Each window that counts keys has
// its own filter, held by the practice run together with the count.

#include <cstdint>
#include <string>

namespace kt {

inline constexpr unsigned kProcessKey = 229;  // a key taken by the input method

struct KeyDownFilter {
  // Exactly these 31 characters: no 'j' and no 'r', 'g' and 'i' twice.
  std::string keySet = "abcdefghigklmnopqistuvwxyz`,./;";
  unsigned lastKey = 0;
  unsigned lastKeyFlags = 0;

  enum class Outcome {
    Counted,    // keystrokes + 1; hand the key on
    TakenBack,  // keystrokes - 1; the key goes no further
    Swallowed,  // nothing counted; the key goes no further
  };

  // One key-down with virtual-key code k and key flags (the scan code in
  // their low byte).
  Outcome OnKeyDown(unsigned k, unsigned flags, std::int32_t& keystrokes);
  // Forgets the last key: a count that starts again from 0 has nothing to
  // take back.
  void Reset() { lastKey = lastKeyFlags = 0; }
};

}  // namespace kt
