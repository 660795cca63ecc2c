#pragma once
// Collects, while a run goes on, what its record keeps beyond the panels'
// figures: the 10-second speed samples and the per-character misses.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/practice/practice_host.h"
#include "core/practice/practice_stats.h"
#include "core/record/run_record.h"

namespace kt {

class RunRecorder {
 public:
  // A new run: forgets everything.
  void Begin();
  // A new pass over the same material: every position is asked anew.
  void NewPass() { positions_.clear(); }

  // The answer at a position of the pass was checked. A position is asked
  // once a pass and missed at most once a pass, so that a wrong answer taken
  // back and typed again stays one miss. context, when given, is the place
  // of a miss: the item with the text around it.
  void Checked(std::size_t position, std::string_view item, std::string_view code, std::string_view typed, bool right,
               std::string_view context = {});
  bool AnyChecked() const { return !tallies_.empty(); }

  // After each tick: every tenth second adds the speed over the last 10.
  void Tick(int elapsedSeconds, float validChars);

  // The run's figures common to both practices, with its times in UTC and
  // local time; the caller adds kind, entry mode and material.
  RunRecord Figures(const PracticeStats& stats, float typed, float valid, float scored, float errors) const;
  RunRecord Finish(const PracticeStats& stats, PracticeHost& host, std::time_t stopTime, const PracticeLimits& limits,
                   float typed, float valid, float scored, float errors) const;

 private:
  struct Tally {
    std::string code;
    int asked = 0;
    int missed = 0;
    std::unordered_map<std::string, int> wrongTexts;
    std::vector<std::string> contexts;
  };
  enum : std::uint8_t { kAsked = 1, kMissed = 2 };

  // An item and its code; looked up as views, so that an answer to an item
  // of a megabyte copies nothing.
  struct ItemKey {
    std::string_view item, code;
  };
  struct TallyKey {
    std::string item, code;
    operator ItemKey() const { return {item, code}; }
  };
  struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(ItemKey k) const {
      return std::hash<std::string_view>{}(k.item) * 31 + std::hash<std::string_view>{}(k.code);
    }
  };
  struct KeyEqual {
    using is_transparent = void;
    bool operator()(ItemKey a, ItemKey b) const { return a.item == b.item && a.code == b.code; }
  };

  std::unordered_map<TallyKey, Tally, KeyHash, KeyEqual> tallies_;
  std::vector<std::uint8_t> positions_;
  std::vector<float> samples_;
  float lastSampleValid_ = 0;
};

// FNV-1a over bytes: a cheap fingerprint that tells whether two runs used the
// same material.
std::uint64_t MaterialHash(std::string_view bytes, std::uint64_t seed = 14695981039346656037ull);

}  // namespace kt
