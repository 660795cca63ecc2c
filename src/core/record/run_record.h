#pragma once
// What is kept of a finished practice run, and the one place it is announced.

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "core/record/overspend.h"
#include "core/record/typing_figures.h"
#include "core/setup/practice_settings.h"

namespace kt {

// One asked character (article) or entry (drill) of a run: how often it was
// asked, how often it was answered wrong and the wrong answers most often
// given, most frequent first.
struct MissTally {
  std::string item;  // GBK: the manuscript character or the entry's text
  std::string code;  // the entry's code; empty in article practice
  int asked = 0;
  int missed = 0;
  std::vector<std::pair<std::string, int>> wrongTexts;  // GBK, at most kKeptWrongTexts
  // Article: the missed character with the characters around it, GBK, in
  // the places of its first kKeptContexts misses.
  std::vector<std::string> contexts;
};

inline constexpr std::size_t kKeptWrongTexts = 3;
inline constexpr std::size_t kKeptContexts = 3;

struct RunRecord {
  std::time_t startUtc = 0;
  std::time_t endUtc = 0;
  std::tm startLocal{};
  std::tm endLocal{};
  int practiceKind = 0;
  int entryMode = 0;  // article: comparison, manuscript or free; drill: the input method
  // Article: the manuscript's path and a hash of its bytes. Drill: the tables
  // chosen and a hash of their entries.
  std::string material;
  std::uint64_t materialHash = 0;
  PracticeLimits limits;
  int elapsedSeconds = 0;
  float typedChars = 0;
  float validChars = 0;
  float errorChars = 0;
  float scoredChars = 0;
  double averageSpeed = 0;
  float topSpeed = 0;
  int keystrokes = 0;
  double keysPerChar = 0;
  // Article: the fewest keys per character the code tables allow for the
  // text typed; none without tables or in the drill.
  std::optional<double> bestKeysPerChar;
  // Article: the entries where the most keys above the fewest went.
  std::vector<Overspend> overspends;
  // The speed (characters a minute) over each full 10 seconds of the run.
  std::vector<float> speedSamples;
  // Most missed first.
  std::vector<MissTally> tallies;
  // The typing figures beside the speed (击键, 码长, 退格, 回改, 键准, 打词率,
  // pauses; 理论码长 is bestKeysPerChar), the characters or items in the
  // order typed with their times, the times of each (slowest first) and of
  // the keys.
  TypingFigures typing;
  std::vector<TypedTime> typedTimes;
  std::vector<ItemTime> itemTimes;
  std::vector<KeyTime> keyTimes;
  // Article: the text typed, GBK, as the score file holds it (a class test's
  // result sends it; the history does not keep it).
  std::string enteredText;
};

// Told of every run that was stopped with its report shown and that counted
// at least one character.
class RunObserver {
 public:
  virtual ~RunObserver() = default;
  virtual void RunFinished(const RunRecord& run) = 0;
};

}  // namespace kt
