/*
 * Keeps two timelines of a run, the key-downs and the checked characters, and works out speeds,
 * accuracy and pauses from them. Checked opens a commit and fixes the time share of its
 * characters; CheckedMore adds the further ones with that share, so it must follow before the next
 * Checked. All texts lie in one string and events hold offsets into it, which spares an allocation
 * for each character. TakenBack marks events instead of removing them, so their times stay in the
 * results. Figures, TypedTimes and KeyTimes only read.
 */
#include "core/practice/typing_times.h"

#include "core/practice/key_down_filter.h"
#include "core/practice/practice_figures.h"

#include <algorithm>
#include <iterator>
#include <map>

namespace kt {
namespace {

// Enough for a long run without a reallocation on the key path.
constexpr std::size_t kReservedKeys = 1 << 14;
constexpr std::size_t kReservedChars = 1 << 13;

// The main block of a PC keyboard by scan code (set 1): what its keys type
// unshifted.
constexpr char32_t kByScanCode[0x3A] = {
    0,    0,    U'1', U'2', U'3', U'4', U'5', U'6', U'7', U'8', U'9',  U'0', U'-', U'=',  U'\b',
    0,    U'q', U'w', U'e', U'r', U't', U'y', U'u', U'i', U'o', U'p',  U'[', U']', U'\r', 0,
    U'a', U's', U'd', U'f', U'g', U'h', U'j', U'k', U'l', U';', U'\'', U'`', 0,    U'\\', U'z',
    U'x', U'c', U'v', U'b', U'n', U'm', U',', U'.', U'/', 0,    0,     0,    U' ',
};

}  // namespace

std::string AfterRunFigures(const TypingFigures& f) {
  // A figure that had nothing to divide by is shown as a dash, which tells it from a real 0.
  const auto two = [](const std::optional<double>& v) { return v ? FormatTwoDecimals(*v) : std::string("—"); };
  return "击键 " + two(f.keysPerSecond) + "，码长 " + two(f.keysPerChar) + "，回改 " + FormatInteger(f.takenBack) +
         "，键准 " + (f.keyAccuracy ? FormatOneDecimal(*f.keyAccuracy) + "%" : std::string("—"));
}

// Gives the unshifted character, so a letter is the same key with or without Shift; 0 stands for a
// key not listed.
char32_t KeyCharOf(unsigned vk, unsigned flags) {
  if (vk >= 'A' && vk <= 'Z') return vk - 'A' + U'a';
  if (vk >= '0' && vk <= '9') return vk;
  switch (vk) {
    case 0x08: return U'\b';
    case 0x0D: return U'\r';
    case 0x20: return U' ';
    case 0xBA: return U';';
    case 0xBC: return U',';
    case 0xBD: return U'-';
    case 0xBE: return U'.';
    case 0xBF: return U'/';
    case 0xC0: return U'`';
    case 0xDE: return U'\'';
    // The input method has hidden the virtual key, but the scan code in the low byte still names
    // it: 0x10 gives q, 0x1E gives a. Codes past the table give 0.
    case kProcessKey: {
      const unsigned scan = flags & 0xFF;
      return scan < std::size(kByScanCode) ? kByScanCode[scan] : 0;
    }
    default: return 0;
  }
}

// The first place where the two differ, ignoring ASCII case, decides. For code "wg", typed "wq"
// and typed "w" both give g, the key that was due; typed "wgh" gives the surplus h; "WG" gives 0.
char32_t MissedKeyOf(std::string_view typed, std::string_view code) {
  const auto lower = [](char c) -> char32_t {
    const auto b = static_cast<unsigned char>(c);
    return b >= 'A' && b <= 'Z' ? b - 'A' + U'a' : b;
  };
  std::size_t i = 0;
  while (i < typed.size() && i < code.size() && lower(typed[i]) == lower(code[i])) ++i;
  if (i < code.size()) return lower(code[i]);
  return i < typed.size() ? lower(typed[i]) : 0;
}

TypingTimes::TypingTimes() { Begin(); }

void TypingTimes::Begin() {
  keys_.clear();
  charEvents_.clear();
  chars_.clear();
  keyMisses_.clear();
  keys_.reserve(kReservedKeys);
  charEvents_.reserve(kReservedChars);
  standing_.clear();
  standing_.reserve(kReservedChars);
  chars_.reserve(kReservedChars * 2);
  lastCheckedMs_.reset();
  // -1 means no usable time, as for the first character of a run.
  commitShareMs_ = -1;
  backspaces_ = takenBack_ = pauses_ = 0;
  pauseMs_ = 0;
  commitChars_ = wordChars_ = 0;
}

void TypingTimes::KeyDown(std::int64_t ms, char32_t key) {
  keys_.push_back({ms, key});
  if (key == U'\b') ++backspaces_;
}

// Undoes the latest KeyDown, its backspace count included, so it has to be called before another
// key is entered.
void TypingTimes::TakeBackKey() {
  if (keys_.empty()) return;
  if (keys_.back().key == U'\b') --backspaces_;
  keys_.pop_back();
}

// The gap since the previous commit is shared by its characters: a word of 3 coming 900 ms later
// gives 300 each, if 900 is within kPauseMs.
void TypingTimes::Checked(std::int64_t ms, std::string_view firstChar, int chars, bool fromInputMethod) {
  // At least 1, as the gap is divided by it.
  chars = std::max(chars, 1);
  commitShareMs_ = -1;
  if (lastCheckedMs_) {
    const std::int64_t gap = ms - *lastCheckedMs_;
    // A longer gap is counted as a pause and gives its characters no time, so that a rest does not
    // pass for slow typing.
    if (gap > kPauseMs) {
      ++pauses_;
      pauseMs_ += gap;
    } else {
      // A clock reading below the last one counts as no gap.
      commitShareMs_ = std::max<std::int64_t>(gap, 0) / chars;
    }
  }
  lastCheckedMs_ = ms;
  // Only input method commits enter the word rate: one word of 3 and one single character give 3
  // of 4, or 75.
  if (fromInputMethod) {
    commitChars_ += chars;
    if (chars >= 2) wordChars_ += chars;
  }
  CheckedMore(firstChar);
}

void TypingTimes::CheckedMore(std::string_view nextChar) {
  // An index, since a pointer would not outlive a reallocation of charEvents_.
  standing_.push_back(static_cast<std::uint32_t>(charEvents_.size()));
  charEvents_.push_back({static_cast<std::uint32_t>(chars_.size()), static_cast<std::uint32_t>(nextChar.size()), 0,
                         commitShareMs_, false});
  chars_.append(nextChar);
}

void TypingTimes::CheckedItem(std::int64_t ms, std::string_view text, std::string_view code) {
  Checked(ms, text);
  // The code must lie directly behind the text just added: TypedTimes looks for it at offset +
  // length.
  charEvents_.back().codeLength = static_cast<std::uint32_t>(code.size());
  chars_.append(code);
}

void TypingTimes::TakenBack(int n) {
  // The total takes n in full, even when fewer characters still stand. The marks go from the
  // newest backwards and skip those taken back earlier.
  takenBack_ += n;
  for (; n > 0 && !standing_.empty(); --n) {
    charEvents_[standing_.back()].takenBack = true;
    standing_.pop_back();
  }
}

void TypingTimes::KeyMissed(char32_t key) {
  auto it = std::find_if(keyMisses_.begin(), keyMisses_.end(), [key](const auto& m) { return m.first == key; });
  if (it == keyMisses_.end())
    keyMisses_.push_back({key, 1});
  else
    ++it->second;
}

// A figure whose divisor is 0 stays empty.
TypingFigures TypingTimes::Figures(double runningSeconds, double charsTyped, double fewestKeysPerChar) const {
  TypingFigures f;
  const auto keys = static_cast<double>(keys_.size());
  if (runningSeconds > 0) f.keysPerSecond = keys / runningSeconds;
  if (charsTyped > 0) f.keysPerChar = keys / charsTyped;
  if (fewestKeysPerChar >= 0) f.fewestKeysPerChar = fewestKeysPerChar;
  f.backspaces = backspaces_;
  f.takenBack = takenBack_;
  if (keys > 0) {
    // Each character taken back cost the keys of a character on average.
    const double spent = backspaces_ + takenBack_ * f.keysPerChar.value_or(0);
    // 100 keys for 50 characters are 2 a character; 4 backspaces and 5 characters taken back then
    // spend 4 + 5 * 2 = 14, which leaves 86. Many corrections can spend more than all keys, hence
    // the floor of 0.
    f.keyAccuracy = std::max(0.0, (keys - spent) / keys) * 100;
  }
  if (commitChars_ > 0) f.wordRate = 100.0 * wordChars_ / commitChars_;
  f.pauses = pauses_;
  f.pauseSeconds = static_cast<double>(pauseMs_) / 1000;
  return f;
}

std::vector<TypedTime> TypingTimes::TypedTimes() const {
  std::vector<TypedTime> typed;
  typed.reserve(charEvents_.size());
  const std::string_view all(chars_);
  for (const CharEvent& e : charEvents_)
    typed.push_back({std::string(all.substr(e.offset, e.length)), static_cast<std::int32_t>(e.ms),
                     std::string(all.substr(e.offset + e.length, e.codeLength)), e.takenBack});
  return typed;
}

std::vector<KeyTime> TypingTimes::KeyTimes() const {
  struct Entry {
    int count = 0;
    std::vector<std::int64_t> gaps;
    int misses = 0;
  };
  // In the order pressed: a key an input method took comes after the keys
  // pressed after it, with the time it was pressed.
  std::vector<KeyEvent> keys = keys_;
  // Stable, so that keys with the same time keep the order they were entered in.
  std::stable_sort(keys.begin(), keys.end(), [](const KeyEvent& a, const KeyEvent& b) { return a.ms < b.ms; });
  std::map<char32_t, Entry> byKey;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    Entry& e = byKey[keys[i].key];
    ++e.count;
    if (i == 0) continue;
    // The gap belongs to the later key: a at 1000 and b at 1150 give b 150 ms. A press after a
    // pause is still counted, only without a gap.
    const std::int64_t gap = keys[i].ms - keys[i - 1].ms;
    if (gap >= 0 && gap <= kPauseMs) e.gaps.push_back(gap);
  }
  // May add a key that was missed but not pressed; its count is then 0.
  for (const auto& [key, misses] : keyMisses_) byKey[key].misses = misses;
  // The map hands the keys over in character order. Keys entered as 0 are left out only here, so
  // they have already ended the gaps before them.
  std::vector<KeyTime> result;
  result.reserve(byKey.size());
  for (auto& [key, e] : byKey)
    if (key != 0) result.push_back({key, e.count, MedianMs(std::move(e.gaps)), e.misses});  // 0: a key no code uses
  return result;
}

}  // namespace kt
