#pragma once
// The fewest keys that type a text with the loaded code tables: the text is
// split into characters and phrases of the tables so that the sum of their
// costs is least. The cost of an entry is its code's length, plus one key (a
// space) to confirm a code shorter than the tables' full code length.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/material/code_tables.h"
#include "core/record/overspend.h"
#include "core/setup/work_folder.h"

namespace kt {

// The entries the coach chooses from: for every text, its cheapest code.
class KeyingTable {
 public:
  explicit KeyingTable(const CodeEntryArray& entries);

  // The keys of an entry's code: its length, plus a confirming space when it
  // is shorter than the full code length.
  int Cost(const std::string& code) const;
  int fullCodeLength() const { return fullCodeLength_; }
  // The longest phrase, in characters.
  int longestPhrase() const { return longestPhrase_; }
  std::size_t size() const { return entries_.size(); }
  const CodeEntry& entry(std::uint32_t i) const { return entries_[i]; }
  // Entry i's keys (Cost, at most 255) and characters.
  int keys(std::uint32_t i) const { return entryKeys_[i]; }
  std::uint32_t characters(std::uint32_t i) const { return entryChars_[i]; }

  // Walks the phrase tree: the node after character ch from node (0 is the
  // root), or 0 when no entry goes on that way.
  std::uint32_t Child(std::uint32_t node, std::uint32_t ch) const;
  // The entry that ends at node, or kNone.
  std::uint32_t EntryAt(std::uint32_t node) const { return nodeEntry_[node]; }

  static constexpr std::uint32_t kNone = 0xFFFFFFFF;

 private:
  std::vector<CodeEntry> entries_;
  std::vector<std::uint8_t> entryKeys_;
  std::vector<std::uint32_t> entryChars_;
  std::vector<std::uint32_t> nodeEntry_{kNone};  // node 0 is the root
  // The root's children by character (a GBK character is below 0x10000);
  // the deeper nodes' children side by side, sorted by character, node n's
  // at [childBegin_[n], childBegin_[n + 1]).
  std::vector<std::uint32_t> rootChildren_ = std::vector<std::uint32_t>(0x10000, 0);
  std::vector<std::uint32_t> childBegin_;
  std::vector<std::uint32_t> childChar_;
  std::vector<std::uint32_t> childNode_;
  int fullCodeLength_ = 0;
  int longestPhrase_ = 0;
};

// How one place of the text is best typed.
struct KeyingStep {
  enum Kind : std::uint8_t {
    Entry,   // an entry of the tables
    Direct,  // a half-width character or a full-width symbol: one key
    NoCode,  // a character the tables lack: a fixed penalty
  };
  std::uint32_t entry = KeyingTable::kNone;  // for Entry
  std::uint32_t chars = 1;                   // characters it covers
  std::uint32_t bytes = 1;
  int keys = 0;
  Kind kind = NoCode;
};

inline constexpr int kNoCodeKeys = 5;

// The best keying of a text, computed from its end: the step stored at a
// character is the first step of the best keying of the text from there on,
// so it is also the hint for a caret standing there. It keeps one byte a
// character, the length of that step, and reads the text and the table it
// was made with, which must outlive it: the entry of a step is the one whose
// text the step's characters spell.
class BestKeying {
 public:
  BestKeying() = default;
  BestKeying(const KeyingTable& table, std::string_view gbkText);
  // The text must outlive the keying: not a temporary.
  BestKeying(const KeyingTable& table, std::string&& gbkText) = delete;

  std::size_t characters() const { return steps_.size(); }
  // Keys of the best keying of the whole text, and per character.
  std::int64_t totalKeys() const { return totalKeys_; }
  double KeysPerCharacter() const;
  // The step that begins at byte pos of the text (a character boundary);
  // none past the end or inside a character.
  std::optional<KeyingStep> StepAt(std::size_t bytePos) const;
  // The keys of the best keying's steps from byte fromByte on that begin
  // before toByte: the fewest keys for that part of the text.
  std::int64_t KeysBetween(std::size_t fromByte, std::size_t toByte) const;
  // The characters that begin before byte bytePos.
  std::size_t CharactersBefore(std::size_t bytePos) const;
  // Entries of more characters than this are not chosen.
  static constexpr std::size_t kLongestStep = 0xFE;

 private:
  static constexpr std::uint32_t kDirect = KeyingTable::kNone - 1;
  static constexpr std::uint32_t kNoCode = KeyingTable::kNone;
  // A step as kept: the characters of its entry (1 to kLongestStep), or one
  // of these two.
  static constexpr std::uint8_t kNoCodeStep = 0;
  static constexpr std::uint8_t kDirectStep = 0xFF;

  bool IsStart(std::size_t bytePos) const { return (startBits_[bytePos >> 6] >> (bytePos & 63)) & 1; }

  const KeyingTable* table_ = nullptr;
  std::string_view text_;
  std::size_t bytes_ = 0;
  // One bit a byte, set where a character starts, and the characters
  // before each 64 bytes: a byte position's character in constant time.
  std::vector<std::uint64_t> startBits_;
  std::vector<std::uint32_t> charsBefore_;
  // Per character: its step, as kept.
  std::vector<std::uint8_t> steps_;
  std::int64_t totalKeys_ = 0;
};

// The fewest keys per character for the text typed in a run: its first
// typedBytes, or the whole text once a pass was completed. 0 when nothing
// was typed.
double BestKeysPerCharacter(const BestKeying& best, std::size_t typedBytes, bool passCompleted);

// Where a run spent the most keys above the best: for each step of the best
// keying of the text typed, the keys the user pressed for its characters
// against the step's keys, the largest overspends first. keysAtByte holds, per byte of the typed text, the key-downs
// that led to the character starting there (0 on second bytes).
std::vector<Overspend> CostliestSteps(const KeyingTable& table, const BestKeying& best, std::string_view gbkText,
                                      const std::vector<std::uint16_t>& keysAtByte, std::size_t limit);

// The entries of those of the six code tables that are in the working
// folder; a missing or unreadable table is left out.
CodeEntryArray ReadAvailableCodeTables(const WorkFolder& folder);

// The hint shown for the step at a caret: "下一词：山水 abcd" for a phrase,
// "下一字：…" for one character, with "无编码" where the tables have none.
std::string KeyingHint(const KeyingTable& table, std::string_view gbkText, const KeyingStep& step, std::size_t bytePos);

}  // namespace kt
