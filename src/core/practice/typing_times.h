#pragma once
// The times of a run's keys and characters, and the figures typists compare
// runs by beside the speed: 击键 (key-downs a second), 码长 (key-downs a
// character) against 理论码长 (the fewest keys the tables allow), 退格 and 回改
// (Backspace presses and characters taken back), 键准 (the share of
// key-downs not spent on what was taken back), 打词率 (the share of
// characters that came in commits of two or more) and the pauses.
//
// The key path only appends to arrays reserved for a long run (16 384 keys,
// 8 192 characters; a longer run grows them now and then): everything is
// worked out when the figures are asked for, at the stop.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/record/typed_times.h"
#include "core/record/typing_figures.h"

namespace kt {

// A gap longer than this between two checked characters (or two key-downs)
// is a pause: counted, and its time left out of the times.
inline constexpr std::int64_t kPauseMs = 5000;

class TypingTimes {
 public:
  TypingTimes();

  // A new run: forgets everything.
  void Begin();

  // A key-down the run counted, pressed at ms on a clock that never goes
  // back (one an input method took comes later than keys pressed after it);
  // key as KeyCharOf gives it.
  void KeyDown(std::int64_t ms, char32_t key);
  // The last key-down was not one after all (an input method's double).
  void TakeBackKey();
  // The characters of one commit (one character for a key typed straight
  // in), checked at ms. They share the time since the last checked
  // character equally. fromInputMethod: a commit of an input method, whose
  // size says whether the characters came as a word.
  void Checked(std::int64_t ms, std::string_view firstChar, int chars = 1, bool fromInputMethod = false);
  // A drill's answer to the entry text with code, checked at ms.
  void CheckedItem(std::int64_t ms, std::string_view text, std::string_view code);
  // The next character of the same commit, after Checked gave the first.
  void CheckedMore(std::string_view nextChar);
  // The last n characters that stood typed were taken back.
  void TakenBack(int n);
  // In code entry, key was the key of a wrong answer.
  void KeyMissed(char32_t key);

  // The figures of the run so far: runningSeconds of the run's clock and
  // charsTyped as the panels count them, fewestKeysPerChar from the coach
  // (negative when it has none).
  TypingFigures Figures(double runningSeconds, double charsTyped, double fewestKeysPerChar) const;
  // Every character or item checked, in the order typed, with its time.
  std::vector<TypedTime> TypedTimes() const;
  // Every character or item typed at least once with a time, slowest first
  // (ItemTimesOf).
  std::vector<ItemTime> ItemTimes() const { return ItemTimesOf(TypedTimes()); }
  // Every key pressed that KeyCharOf names, in the order of their characters.
  std::vector<KeyTime> KeyTimes() const;

 private:
  struct KeyEvent {
    std::int64_t ms;
    char32_t key;
  };
  struct CharEvent {
    std::uint32_t offset;  // into chars_: the text, then the code
    std::uint32_t length;
    std::uint32_t codeLength;
    std::int64_t ms;  // its share of the commit's time; -1 without one
    bool takenBack;
  };

  std::vector<KeyEvent> keys_;
  std::vector<CharEvent> charEvents_;
  std::string chars_;
  std::vector<std::uint32_t> standing_;  // the events not taken back, in order
  std::vector<std::pair<char32_t, int>> keyMisses_;
  std::optional<std::int64_t> lastCheckedMs_;
  std::int64_t commitShareMs_ = -1;
  int backspaces_ = 0;
  int takenBack_ = 0;
  int pauses_ = 0;
  std::int64_t pauseMs_ = 0;
  int commitChars_ = 0;  // characters of input-method commits
  int wordChars_ = 0;    // of those, in commits of two or more
};

// The after-run status line's figures: "击键 2.00，码长 3.00，回改 2，键准
// 55.6%", with "—" for a figure the run has none of.
std::string AfterRunFigures(const TypingFigures& f);

// The character of a key-down (a virtual-key code and its flags, the scan
// code in their low byte): a letter in lower case, a digit, the space, the
// punctuation keys codes use, '\b' for Backspace, '\r' for Enter; the key
// an input method took (kProcessKey) by its scan code. 0 for any other key.
char32_t KeyCharOf(unsigned vk, unsigned flags);

// The key a wrong code answer missed: the right code's key where the typed
// code first differs from it, or the first key typed past a right code. 0
// when they do not differ.
char32_t MissedKeyOf(std::string_view typed, std::string_view code);

}  // namespace kt
