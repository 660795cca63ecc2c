// Any key-downs through the key-down filter, in the three windows that run
// one each. A key counts one, is taken back or swallowed, and nothing else:
// a key is taken back only right after a counted key of the input method
// with scan code 0x1C, so from a fresh filter the count never goes below
// zero, and only the input method's 0x71 key is swallowed.
#include <cstdint>
#include <string>

#include "core/practice/key_down_filter.h"
#include "fuzz_support.h"

using fuzz::Check;
using Outcome = kt::KeyDownFilter::Outcome;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  kt::KeyDownFilter filters[3];
  std::int32_t keystrokes[3] = {};
  Outcome last[3] = {Outcome::Swallowed, Outcome::Swallowed, Outcome::Swallowed};
  unsigned lastKey[3] = {}, lastFlags[3] = {};
  while (in.remaining_bytes() > 0) {
    const int w = in.ConsumeIntegralInRange(0, 2);
    // Mostly keys of the input method, with scan codes that matter.
    unsigned vk = in.ConsumeBool() ? kt::kProcessKey : in.ConsumeIntegral<std::uint8_t>();
    unsigned flags = in.ConsumeIntegral<std::uint32_t>();
    if (in.ConsumeBool()) flags = (flags & ~0xFFu) | (in.ConsumeBool() ? 0x1C : 0x71);
    const std::int32_t before = keystrokes[w];
    const Outcome outcome = filters[w].OnKeyDown(vk, flags, keystrokes[w]);
    switch (outcome) {
      case Outcome::Counted: Check(keystrokes[w] == before + 1, "counted key not counted once"); break;
      case Outcome::TakenBack:
        Check(keystrokes[w] == before - 1, "taken-back key not taken back once");
        Check(last[w] == Outcome::Counted && lastKey[w] == kt::kProcessKey && (lastFlags[w] & 0xFF) == 0x1C &&
                  vk == kt::kProcessKey,
              "key taken back without the key it takes back");
        break;
      case Outcome::Swallowed:
        Check(keystrokes[w] == before, "swallowed key counted");
        Check(vk == kt::kProcessKey && (flags & 0xFF) == 0x71, "swallowed a key other than the input method's");
        break;
    }
    Check(keystrokes[w] >= 0, "keystrokes below zero");
    Check(filters[w].keySet == "abcdefghigklmnopqistuvwxyz`,./;", "key set changed");
    last[w] = outcome;
    lastKey[w] = vk;
    lastFlags[w] = flags;
  }
  return 0;
}
