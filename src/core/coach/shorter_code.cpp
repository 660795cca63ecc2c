#include "core/coach/shorter_code.h"

namespace kt {

const CodeEntry* ShorterCode(const CodeEntryArray& entries, const CodeEntry& asked) {
  const CodeEntry* shortest = nullptr;
  for (const CodeEntry& e : entries) {
    if (e.code.empty() || e.code.size() >= (shortest ? shortest->code : asked.code).size()) continue;
    if (e.text == asked.text) shortest = &e;
  }
  return shortest;
}

std::string ShorterCodeNote(const CodeEntryArray& entries, const CodeEntry& asked) {
  const CodeEntry* shorter = ShorterCode(entries, asked);
  if (!shorter) return {};
  const char* level = shorter->code.size() == 1 ? "一级简码" : shorter->code.size() == 2 ? "二级简码" : "简码";
  return std::string("（") + level + "：" + shorter->code + "）";
}

}  // namespace kt
