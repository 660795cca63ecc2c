#include "coach/best_keying.h"

#include <algorithm>
#include <tuple>
#include <unordered_map>

#include "material/manuscript_file.h"
#include "text/gbk.h"

namespace kt {
namespace {

std::uint32_t CharAt(std::string_view text, std::size_t i, std::uint32_t& bytes) {
  const auto b = static_cast<unsigned char>(text[i]);
  if (gbk::IsLeadByte(b) && i + 1 < text.size()) {
    bytes = 2;
    return (static_cast<std::uint32_t>(b) << 8) | static_cast<unsigned char>(text[i + 1]);
  }
  bytes = 1;
  return b;
}

// Typed with one key on any Chinese input method: half-width characters and
// the symbols of the full-width area (punctuation, the ideographic space).
bool TypedDirectly(std::uint32_t ch) { return ch < 0x80 || (ch >> 8) <= 0xA9; }

}  // namespace

KeyingTable::KeyingTable(const CodeEntryArray& entries) {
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
      entries_[at] = e;
    }
    longestPhrase_ = std::max(longestPhrase_, chars);
  }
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
  std::sort(edges.begin(), edges.end());
  childBegin_.assign(nodeEntry_.size() + 1, 0);
  for (const auto& [parent, ch, child] : edges) ++childBegin_[parent + 1];
  for (std::size_t n = 1; n < childBegin_.size(); ++n) childBegin_[n] += childBegin_[n - 1];
  for (const auto& [parent, ch, child] : edges) {
    childChar_.push_back(ch);
    childNode_.push_back(child);
  }
}

int KeyingTable::Cost(const std::string& code) const {
  const int length = static_cast<int>(code.size());
  return length < fullCodeLength_ ? length + 1 : length;
}

std::uint32_t KeyingTable::Child(std::uint32_t node, std::uint32_t ch) const {
  if (node == 0) return ch < rootChildren_.size() ? rootChildren_[ch] : 0;
  const auto begin = childChar_.begin() + childBegin_[node];
  const auto end = childChar_.begin() + childBegin_[node + 1];
  const auto it = std::lower_bound(begin, end, ch);
  return it != end && *it == ch ? childNode_[static_cast<std::size_t>(it - childChar_.begin())] : 0;
}

BestKeying::BestKeying(const KeyingTable& table, std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    starts_.push_back(static_cast<std::uint32_t>(i));
    i += gbk::IsLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size() ? 2 : 1;
  }
  const std::size_t n = starts_.size();
  steps_.resize(n);
  suffixKeys_.assign(n + 1, 0);
  std::vector<std::uint32_t> suffixSteps(n + 1, 0);  // steps of the best keying from each character
  for (std::size_t c = n; c-- > 0;) {
    std::uint32_t bytes;
    const std::uint32_t ch = CharAt(text, starts_[c], bytes);
    KeyingStep best;
    best.kind = TypedDirectly(ch) ? KeyingStep::Direct : KeyingStep::NoCode;
    best.keys = best.kind == KeyingStep::Direct ? 1 : kNoCodeKeys;
    best.bytes = static_cast<std::uint16_t>(bytes);
    std::uint32_t bestTotal = best.keys + suffixKeys_[c + 1];
    std::uint32_t bestSteps = 1 + suffixSteps[c + 1];
    // Every entry that starts here: walk the phrase tree character by character.
    std::uint32_t node = 0;
    std::size_t end = c;
    const int longest = std::min(table.longestPhrase(), 0xFFFF / 2);
    for (int length = 1; end < n && length <= longest; ++length, ++end) {
      std::uint32_t chBytes;
      node = table.Child(node, CharAt(text, starts_[end], chBytes));
      if (node == 0) break;
      const std::uint32_t e = table.EntryAt(node);
      if (e == KeyingTable::kNone) continue;
      const int keys = std::min(255, table.Cost(table.entry(e).code));
      const std::uint32_t total = static_cast<std::uint32_t>(keys) + suffixKeys_[end + 1];
      const std::uint32_t steps = 1 + suffixSteps[end + 1];
      // Fewer keys win; among equals fewer entries, then the longer first entry.
      if (total < bestTotal || (total == bestTotal && steps <= bestSteps)) {
        best.kind = KeyingStep::Entry;
        best.entry = e;
        best.keys = static_cast<std::uint8_t>(keys);
        best.chars = static_cast<std::uint16_t>(length);
        best.bytes = static_cast<std::uint16_t>((end + 1 < n ? starts_[end + 1] : text.size()) - starts_[c]);
        bestTotal = total;
        bestSteps = steps;
      }
    }
    steps_[c] = best;
    suffixKeys_[c] = bestTotal;
    suffixSteps[c] = bestSteps;
  }
}

double BestKeying::KeysPerCharacter() const {
  return characters() ? static_cast<double>(totalKeys()) / static_cast<double>(characters()) : 0.0;
}

const KeyingStep* BestKeying::StepAt(std::size_t bytePos) const {
  auto it = std::lower_bound(starts_.begin(), starts_.end(), bytePos);
  if (it == starts_.end() || *it != bytePos) return nullptr;
  return &steps_[static_cast<std::size_t>(it - starts_.begin())];
}

std::int64_t BestKeying::KeysBetween(std::size_t fromByte, std::size_t toByte) const {
  std::int64_t keys = 0;
  for (std::size_t pos = fromByte; pos < toByte;) {
    const KeyingStep* step = StepAt(pos);
    if (!step) break;
    keys += step->keys;
    pos += step->bytes;
  }
  return keys;
}

std::vector<Overspend> CostliestSteps(const KeyingTable& table, const BestKeying& best, std::string_view text,
                                      const std::vector<std::uint16_t>& keysAtByte, std::size_t limit) {
  std::vector<Overspend> spends;
  for (std::size_t pos = 0; pos < keysAtByte.size() && pos < text.size();) {
    const KeyingStep* step = best.StepAt(pos);
    if (!step) break;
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
  std::stable_sort(spends.begin(), spends.end(), [](const Overspend& a, const Overspend& b) {
    return a.keysSpent - a.keysBest > b.keysSpent - b.keysBest;
  });
  if (spends.size() > limit) spends.resize(limit);
  return spends;
}

CodeEntryArray ReadAvailableCodeTables() {
  CodeEntryArray entries;
  for (const CodeTableFile& file : kCodeTableFiles) {
    const FileRead read = ReadMaterialFile(file.name);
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
