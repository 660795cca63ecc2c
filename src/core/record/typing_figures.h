#pragma once
// The figures typists compare a run by beside the speed, and the times of
// its characters or items and of its keys, as a run's record keeps them
// (core/practice/typing_times.h works them out).

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace kt {

struct TypingFigures {
  std::optional<double> keysPerSecond;      // 击键; none before a running second
  std::optional<double> keysPerChar;        // 码长; none before a character
  std::optional<double> fewestKeysPerChar;  // 理论码长, as the coach gave it
  int backspaces = 0;                       // 退格
  int takenBack = 0;                        // 回改
  std::optional<double> keyAccuracy;        // 键准, percent; none before a key-down
  std::optional<double> wordRate;           // 打词率, percent; none without input-method commits
  int pauses = 0;                           // 暂停
  double pauseSeconds = 0;
};

// A character (article) or item (drill), as its bytes: how often it was
// typed with a time, and the median of those times.
struct ItemTime {
  std::string text;
  std::string code;  // the entry's code in the drill; empty in the article
  int count = 0;
  std::int64_t medianMs = -1;
};

// One character (article) or answered entry (drill) of a run as typed, in
// the run's order: its text (GBK bytes) and its time, the time since the
// character checked before it (-1 for none: the run's first, or after a
// pause); the entry's code in the drill; whether it was taken back later
// (it then stands no more in the typed text, but its time was spent).
struct TypedTime {
  TypedTime() = default;
  TypedTime(std::string text, std::int32_t ms, std::string code = {}, bool takenBack = false)
      : text(std::move(text)), ms(ms), code(std::move(code)), takenBack(takenBack) {}

  std::string text;
  std::int32_t ms = -1;
  std::string code;
  bool takenBack = false;
};

// A key (its character: a letter, or another key a code uses; '\b' for
// Backspace): its key-downs, the median time before it, and how often it
// was the key of a miss in code entry.
struct KeyTime {
  char32_t key = 0;
  int count = 0;
  std::int64_t medianMs = -1;  // of the key-downs with a time before them; -1 for none
  int misses = 0;
};

}  // namespace kt
