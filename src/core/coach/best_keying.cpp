/*
 * Finds the cheapest way to type a GBK text with given code tables and compares a user's keys with
 * it. KeyingTable keeps one cheapest code per text in a tree of characters; BestKeying then works
 * from the end of the text to its start, storing the best first step at each character. StepAt
 * reads such a step back, and the key sums, hints and overspends are built on it by hopping from
 * step to step. The table must be complete before a BestKeying is made, because stored steps are
 * resolved by walking the same tree again.
 */
#include "core/coach/best_keying.h"

#include <algorithm>
#include <bit>
#include <tuple>
#include <unordered_map>

#include "core/material/manuscript_file.h"
#include "core/text/gbk.h"

namespace kt {
namespace {

// Gives a character as one number, the first byte high for a two-byte one, and sets bytes to its
// width so that the caller can move on.
std::uint32_t CharAt(std::string_view text, std::size_t i, std::uint32_t& bytes) {
  const auto b = static_cast<unsigned char>(text[i]);
  bytes = static_cast<std::uint32_t>(gbk::CharWidthAt(text, i));
  return bytes == 2 ? (static_cast<std::uint32_t>(b) << 8) | static_cast<unsigned char>(text[i + 1]) : b;
}

// Typed with one key on any Chinese input method: half-width characters and
// the symbols of the full-width area (punctuation, the ideographic space).
bool TypedDirectly(std::uint32_t ch) { return ch < 0x80 || (ch >> 8) <= 0xA9; }

}  // namespace

KeyingTable::KeyingTable(const CodeEntryArray& entries) {
  // The full code length must be known before the loop below, since Cost depends on it and decides
  // which code of a text is kept.
  for (const CodeEntry& e : entries) fullCodeLength_ = std::max(fullCodeLength_, static_cast<int>(e.code.size()));
  // The tree is grown with a map of (node, character) to child, then laid
  // out flat for the walks.
  std::unordered_map<std::uint64_t, std::uint32_t> grown;
  for (const CodeEntry& e : entries) {
    if (e.text.empty() || e.code.empty()) continue;
    std::uint32_t node = 0;
    int chars = 0;
    for (std::size_t i = 0; i < e.text.size();) {
      std::uint32_t bytes;
      const std::uint32_t ch = CharAt(e.text, i, bytes);
      i += bytes;
      ++chars;
      // A new child's number is the current size of nodeEntry_, which then grows by one, so nodes
      // are numbered without gaps. The root already holds 0, so no child gets it and 0 can mean
      // that there is no way on.
      auto [it, added] = grown.try_emplace((static_cast<std::uint64_t>(node) << 32) | ch,
                                           static_cast<std::uint32_t>(nodeEntry_.size()));
      if (added) nodeEntry_.push_back(kNone);
      node = it->second;
    }
    std::uint32_t& at = nodeEntry_[node];
    // The cheapest code of a text; among equals the one listed first.
    if (at == kNone) {
      at = static_cast<std::uint32_t>(entries_.size());
      entries_.push_back(e);
    } else if (Cost(e.code) < Cost(entries_[at].code)) {
      // Overwriting in place keeps the entry's index, so the node that refers to it stays right.
      entries_[at] = e;
    }
    longestPhrase_ = std::max(longestPhrase_, chars);
  }
  // Keys and character counts wait until here because an entry may be replaced by a cheaper code
  // up to the last line of the tables.
  for (const CodeEntry& e : entries_) {
    entryKeys_.push_back(static_cast<std::uint8_t>(std::min(255, Cost(e.code))));
    std::uint32_t chars = 0;
    for (std::size_t i = 0; i < e.text.size(); ++chars) {
      std::uint32_t bytes;
      CharAt(e.text, i, bytes);
      i += bytes;
    }
    entryChars_.push_back(chars);
  }
  // The deeper edges laid out flat, sorted by parent and character.
  std::vector<std::tuple<std::uint32_t, std::uint32_t, std::uint32_t>> edges;  // parent, character, child
  edges.reserve(grown.size());
  for (const auto& [key, child] : grown) {
    const auto parent = static_cast<std::uint32_t>(key >> 32);
    const auto ch = static_cast<std::uint32_t>(key & 0xFFFFFFFF);
    if (parent == 0)
      rootChildren_[ch] = child;
    else
      edges.emplace_back(parent, ch, child);
  }
  // Sorting by parent and then character puts a node's children side by side and in the order that
  // the binary search in Child needs.
  std::sort(edges.begin(), edges.end());
  childBegin_.assign(nodeEntry_.size() + 1, 0);
  // Counts go one place beyond the parent, so the running sum turns them into starts. If node 1
  // has two children and node 2 has one, the counts 0, 0, 2, 1 become 0, 0, 2, 3: node 1 owns [0,
  // 2) and node 2 owns [2, 3).
  for (const auto& [parent, ch, child] : edges) ++childBegin_[parent + 1];
  for (std::size_t n = 1; n < childBegin_.size(); ++n) childBegin_[n] += childBegin_[n - 1];
  childChar_.reserve(edges.size());
  childNode_.reserve(edges.size());
  for (const auto& [parent, ch, child] : edges) {
    childChar_.push_back(ch);
    childNode_.push_back(child);
  }
}

// With a full code length of 4, a code of 2 letters costs 3 keys and one of 4 letters costs 4.
int KeyingTable::Cost(const std::string& code) const {
  const int length = static_cast<int>(code.size());
  return length < fullCodeLength_ ? length + 1 : length;
}

std::uint32_t KeyingTable::Child(std::uint32_t node, std::uint32_t ch) const {
  // The root is looked up directly, as every step of a walk begins there and it may have thousands
  // of children; deeper nodes are searched.
  if (node == 0) return ch < rootChildren_.size() ? rootChildren_[ch] : 0;
  const auto begin = childChar_.begin() + childBegin_[node];
  const auto end = childChar_.begin() + childBegin_[node + 1];
  const auto it = std::lower_bound(begin, end, ch);
  return it != end && *it == ch ? childNode_[static_cast<std::size_t>(it - childChar_.begin())] : 0;
}

BestKeying::BestKeying(const KeyingTable& table, std::string_view text)
    : table_(&table), text_(text), bytes_(text.size()) {
  // The characters' starts, in one walk from the front.
  const std::size_t words = text.size() / 64 + 1;
  startBits_.assign(words, 0);
  charsBefore_.resize(words);
  std::size_t n = 0;
  // i carries over between words: a two-byte character starting at byte 63 sets the last bit of
  // word 0, and word 1 goes on from byte 65.
  for (std::size_t w = 0, i = 0; w < words; ++w) {
    charsBefore_[w] = static_cast<std::uint32_t>(n);
    const std::size_t end = std::min(text.size(), (w + 1) * 64);
    std::uint64_t bits = 0;
    for (; i < end; ++n) {
      bits |= std::uint64_t{1} << (i & 63);
      i += gbk::CharWidthAt(text, i);
    }
    startBits_[w] = bits;
  }
  steps_.resize(n);
  // From the end: the fewest keys (and the steps they take) of the text from
  // each character on. Only the next longestPhrase characters' figures are
  // read, so they are kept in a ring.
  const std::size_t longest = std::min(static_cast<std::size_t>(table.longestPhrase()), kLongestStep);
  // The ring is a power of two so that a mask can replace the remainder, and large enough that
  // characters c to c + longest fall in different slots. A longest of 4 gives 8 slots. The zeros
  // it starts with stand for the empty text after the last character.
  std::size_t ring = 2;
  while (ring < longest + 2) ring <<= 1;
  const std::size_t mask = ring - 1;
  std::vector<std::uint64_t> suffixKeys(ring, 0), suffixSteps(ring, 0);
  std::size_t c = n;
  for (std::size_t w = words; w-- > 0;) {
    for (std::uint64_t bits = startBits_[w]; bits != 0;) {
      // Takes the highest set bit first, so positions run backwards and c falls in step with them
      // as the index of the character at pos.
      const int bit = 63 - std::countl_zero(bits);
      bits &= ~(std::uint64_t{1} << bit);
      const std::size_t pos = w * 64 + static_cast<std::size_t>(bit);
      --c;
      std::uint32_t bytes;
      std::uint32_t ch = CharAt(text, pos, bytes);
      // The fallback is to type this character alone, for 1 key or for the penalty of kNoCodeKeys;
      // table entries have to match or beat it.
      std::uint32_t bestStep = TypedDirectly(ch) ? kDirect : kNoCode;
      std::uint64_t bestTotal = (bestStep == kDirect ? 1 : kNoCodeKeys) + suffixKeys[(c + 1) & mask];
      std::uint64_t bestSteps = 1 + suffixSteps[(c + 1) & mask];
      std::size_t bestLength = 1;
      // Every entry that starts here: walk the phrase tree character by character.
      std::uint32_t node = 0;
      for (std::size_t length = 1, next = pos + bytes;; ++length) {
        node = table.Child(node, ch);
        if (node == 0) break;
        const std::uint32_t e = table.EntryAt(node);
        if (e != KeyingTable::kNone) {
          // An entry costs its own keys plus the best for what follows it. If 山 and 水 cost 3 each
          // and 山水 costs 4, then 水 alone gives 3, and at 山 the choice is 3 + 3 = 6 against 4 + 0,
          // so a step of two characters is kept.
          const std::uint64_t total = static_cast<std::uint64_t>(table.keys(e)) + suffixKeys[(c + length) & mask];
          const std::uint64_t steps = 1 + suffixSteps[(c + length) & mask];
          // Fewer keys win; among equals fewer entries, then the longer first entry.
          if (total < bestTotal || (total == bestTotal && steps <= bestSteps)) {
            bestStep = e;
            bestTotal = total;
            bestSteps = steps;
            bestLength = length;
          }
        }
        if (length >= longest || next >= text.size()) break;
        ch = CharAt(text, next, bytes);
        next += bytes;
      }
      // The entry itself is not stored, only its length; 0 and 0xFF are free as markers because
      // longest is at most kLongestStep.
      steps_[c] = bestStep == kDirect   ? kDirectStep
                  : bestStep == kNoCode ? kNoCodeStep
                                        : static_cast<std::uint8_t>(bestLength);
      suffixKeys[c & mask] = bestTotal;
      suffixSteps[c & mask] = bestSteps;
    }
  }
  // Character 0 is the last to be written, so slot 0 now holds the whole text's total; for an
  // empty text it is still 0.
  totalKeys_ = static_cast<std::int64_t>(suffixKeys[0]);
}

double BestKeying::KeysPerCharacter() const {
  return characters() ? static_cast<double>(totalKeys()) / static_cast<double>(characters()) : 0.0;
}

std::optional<KeyingStep> BestKeying::StepAt(std::size_t bytePos) const {
  if (bytePos >= bytes_ || !IsStart(bytePos)) return std::nullopt;
  const std::uint8_t kept = steps_[CharactersBefore(bytePos)];
  KeyingStep step;
  if (kept == kDirectStep || kept == kNoCodeStep) {
    step.kind = kept == kDirectStep ? KeyingStep::Direct : KeyingStep::NoCode;
    step.keys = kept == kDirectStep ? 1 : kNoCodeKeys;
    // The width was not kept, so it is read from the start bits: the character has two bytes if
    // the next byte exists and starts none.
    step.bytes = bytePos + 1 < bytes_ && !IsStart(bytePos + 1) ? 2 : 1;
  } else {
    // The entry whose text the step's characters spell.
    std::uint32_t node = 0;
    // Following the step's characters from the root leads to the node, and so the entry, that the
    // constructor chose.
    for (std::size_t k = 0, pos = bytePos; k < kept; ++k) {
      std::uint32_t bytes;
      node = table_->Child(node, CharAt(text_, pos, bytes));
      pos += bytes;
    }
    const std::uint32_t e = table_->EntryAt(node);
    step.kind = KeyingStep::Entry;
    step.entry = e;
    step.keys = table_->keys(e);
    step.chars = table_->characters(e);
    step.bytes = static_cast<std::uint32_t>(table_->entry(e).text.size());
  }
  return step;
}

std::int64_t BestKeying::KeysBetween(std::size_t fromByte, std::size_t toByte) const {
  std::int64_t keys = 0;
  for (std::size_t pos = fromByte; pos < toByte;) {
    const std::optional<KeyingStep> step = StepAt(pos);
    if (!step) break;
    // A step that begins before toByte counts in full even if it reaches past it: a 4-byte phrase
    // at 0 with toByte 2 adds all its keys.
    keys += step->keys;
    pos += step->bytes;
  }
  return keys;
}

std::size_t BestKeying::CharactersBefore(std::size_t bytePos) const {
  if (bytePos >= bytes_) return characters();
  // Keeps only the bits below bytePos. For byte 70 that is bits 0 to 5 of word 1, added to the
  // characters counted before that word.
  const std::uint64_t before = startBits_[bytePos >> 6] & ((std::uint64_t{1} << (bytePos & 63)) - 1);
  return charsBefore_[bytePos >> 6] + static_cast<std::size_t>(std::popcount(before));
}

double BestKeysPerCharacter(const BestKeying& best, std::size_t typedBytes, bool passCompleted) {
  if (passCompleted) return best.KeysPerCharacter();
  const std::size_t chars = best.CharactersBefore(typedBytes);
  return chars ? static_cast<double>(best.KeysBetween(0, typedBytes)) / static_cast<double>(chars) : 0.0;
}

std::vector<Overspend> CostliestSteps(const KeyingTable& table, const BestKeying& best, std::string_view text,
                                      const std::vector<std::uint16_t>& keysAtByte, std::size_t limit) {
  std::vector<Overspend> spends;
  for (std::size_t pos = 0; pos < keysAtByte.size() && pos < text.size();) {
    const std::optional<KeyingStep> step = best.StepAt(pos);
    if (!step) break;
    // The last step may reach beyond what was typed; its keys are then summed over the typed bytes
    // only, but still compared with the cost of the whole step.
    const std::size_t end = std::min({pos + step->bytes, keysAtByte.size(), text.size()});
    int spent = 0;
    for (std::size_t i = pos; i < end; ++i) spent += keysAtByte[i];
    if (spent > step->keys) {
      Overspend o;
      o.text = std::string(text.substr(pos, step->bytes));
      if (step->kind == KeyingStep::Entry) o.code = table.entry(step->entry).code;
      o.keysSpent = spent;
      o.keysBest = step->keys;
      spends.push_back(std::move(o));
    }
    pos += step->bytes;
  }
  // The sort is stable, so steps with the same excess stay in the order of the text.
  std::stable_sort(spends.begin(), spends.end(), [](const Overspend& a, const Overspend& b) {
    return a.keysSpent - a.keysBest > b.keysSpent - b.keysBest;
  });
  if (spends.size() > limit) spends.resize(limit);
  return spends;
}

CodeEntryArray ReadAvailableCodeTables(const WorkFolder& folder) {
  CodeEntryArray entries;
  for (const CodeTableFile& file : kCodeTableFiles) {
    const FileRead read = ReadMaterialFile(folder.FileIn(file.name));
    // A table that cannot be read is passed over, so the result may be empty; RunCoach tests for
    // that by the table's size.
    if (read.status == FileRead::Ok) ParseCodeTable(read.bytes, file.kind, entries);
  }
  return entries;
}

std::string KeyingHint(const KeyingTable& table, std::string_view text, const KeyingStep& step, std::size_t bytePos) {
  const std::string shown = gbk::ToUtf8(text.substr(bytePos, step.bytes));
  std::string hint = step.chars > 1 ? "下一词：" : "下一字：";
  hint += shown;
  switch (step.kind) {
    case KeyingStep::Entry: hint += " " + table.entry(step.entry).code; break;
    case KeyingStep::Direct: hint += " 直接输入"; break;
    case KeyingStep::NoCode: hint += " 无编码"; break;
  }
  return hint;
}

}  // namespace kt
