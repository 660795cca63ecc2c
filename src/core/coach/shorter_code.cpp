/*
 * Finds shorter or shortest codes by walking the tables once, comparing lengths in bytes and
 * letting the earlier entry win a tie.
 */
#include "core/coach/shorter_code.h"

#include <string_view>
#include <unordered_map>

namespace kt {

const CodeEntry* ShorterCode(const CodeEntryArray& entries, const CodeEntry& asked) {
  const CodeEntry* shortest = nullptr;
  for (const CodeEntry& e : entries) {
    // The bound is asked's length until a match is found, then that match's: for "abcd", a listed
    // "abc" and then "ab" both win, a later "xy" does not.
    if (e.code.empty() || e.code.size() >= (shortest ? shortest->code : asked.code).size()) continue;
    if (e.text == asked.text) shortest = &e;
  }
  return shortest;
}

std::vector<std::string> ShortestCodes(const CodeEntryArray& entries, const std::vector<std::string>& texts) {
  // The keys are views into texts, so texts must stay unchanged meanwhile; emplace keeps the first
  // index of a repeated text.
  std::unordered_map<std::string_view, std::size_t> wanted;
  for (std::size_t i = 0; i < texts.size(); ++i) wanted.emplace(texts[i], i);
  std::vector<std::string> codes(texts.size());
  for (const CodeEntry& e : entries) {
    if (e.code.empty()) continue;
    const auto it = wanted.find(e.text);
    if (it == wanted.end()) continue;
    std::string& code = codes[it->second];
    if (code.empty() || e.code.size() < code.size()) code = e.code;
  }
  // A text asked twice has the code of its first place.
  for (std::size_t i = 0; i < texts.size(); ++i) codes[i] = codes[wanted.at(texts[i])];
  return codes;
}

std::string ShorterCodeNote(const CodeEntryArray& entries, const CodeEntry& asked) {
  const CodeEntry* shorter = ShorterCode(entries, asked);
  if (!shorter) return {};
  const char* level = shorter->code.size() == 1 ? "一级简码" : shorter->code.size() == 2 ? "二级简码" : "简码";
  return std::string("（") + level + "：" + shorter->code + "）";
}

}  // namespace kt
