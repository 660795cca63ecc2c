#include "core/history/weak_manuscript.h"

#include <algorithm>
#include <tuple>
#include <unordered_map>

#include "core/text/gbk.h"

namespace kt {
namespace {

constexpr std::size_t kNone = std::string_view::npos;
// Bytes of 0x80 or more looked at to tell where a character before a byte
// below 0x80 starts.
constexpr std::size_t kScanLimit = 512;

bool High(std::string_view t, std::size_t i) { return static_cast<unsigned char>(t[i]) >= 0x80; }

// The start of the character that ends just before the character boundary
// q > 0; kNone when it cannot be told within kScanLimit bytes.
std::size_t PreviousStart(std::string_view t, std::size_t q) {
  const std::size_t last = q - 1;
  // A byte of 0x80 or more that ends a character is its second byte.
  if (High(t, last)) return last >= 1 ? last - 1 : kNone;
  // A byte below 0x80 is a character of its own or a second byte. The bytes
  // of 0x80 or more before it pair up from the first of them, which follows
  // the start or a byte below 0x80: a byte that always ends a character.
  std::size_t run = 0;
  while (run < last && High(t, last - 1 - run))
    if (++run > kScanLimit) return kNone;
  return run % 2 == 0 ? last : last - 1;
}

void SortByMisses(std::vector<WeakItem>& items) {
  std::stable_sort(items.begin(), items.end(), [](const WeakItem& a, const WeakItem& b) {
    if (a.missed != b.missed) return a.missed > b.missed;
    return std::tie(a.item, a.code) < std::tie(b.item, b.code);
  });
}

// Whether text, walked from its first byte, holds the character ch.
bool HoldsCharacter(std::string_view text, std::string_view ch) {
  for (std::size_t i = 0; i < text.size(); i += gbk::CharWidthAt(text, i))
    if (text.substr(i, ch.size()) == ch) return true;
  return false;
}

}  // namespace

std::string MissContext(std::string_view manuscript, std::size_t pos, int charsEachSide) {
  if (pos >= manuscript.size()) return {};
  std::size_t begin = pos;
  for (int k = 0; k < charsEachSide && begin > 0; ++k) {
    const std::size_t start = PreviousStart(manuscript, begin);
    if (start == kNone) break;
    begin = start;
  }
  std::size_t end = pos;
  for (int k = 0; k <= charsEachSide && end < manuscript.size(); ++k) {
    const std::size_t width = gbk::CharWidthAt(manuscript, end);
    if (width < 2 && High(manuscript, end)) break;  // a first byte without its second
    end += width;
  }
  if (end == pos) return {};
  return std::string(manuscript.substr(begin, end - begin));
}

std::string WeakManuscript(std::vector<WeakItem> items, std::size_t limit) {
  SortByMisses(items);
  std::vector<std::string_view> lines;
  std::size_t taken = 0;
  for (const WeakItem& w : items) {
    if (taken == limit) break;
    if (w.missed <= 0 || w.item.empty()) continue;
    ++taken;
    if (std::any_of(lines.begin(), lines.end(), [&](std::string_view l) { return HoldsCharacter(l, w.item); }))
      continue;
    lines.push_back(w.contexts.empty() ? std::string_view(w.item) : std::string_view(w.contexts.front()));
  }
  std::string text;
  for (std::string_view line : lines) {
    if (!text.empty()) text += "\xA1\xA1\r\n";
    text += line;
  }
  return text;
}

std::string SlowManuscript(const std::vector<WeakItem>& items, std::size_t limit) {
  std::string text;
  std::size_t taken = 0;
  for (const WeakItem& w : items) {
    if (taken == limit) break;
    const bool blank =
        w.item.empty() || w.item.find_first_not_of(" \t\r\n") == std::string::npos || w.item == "\xA1\xA1";
    if (blank) continue;
    ++taken;
    text += w.item;
  }
  return text;
}

std::vector<std::uint32_t> WeakEntryPool(const CodeEntryArray& entries, std::vector<WeakItem> items,
                                         std::size_t limit) {
  std::unordered_map<std::string, std::uint32_t> first;
  for (std::uint32_t i = 0; i < entries.size(); ++i) first.emplace(entries[i].text + '\0' + entries[i].code, i);
  SortByMisses(items);
  std::vector<std::uint32_t> pool;
  for (const WeakItem& w : items) {
    if (pool.size() == limit) break;
    if (w.missed <= 0) continue;
    auto it = first.find(w.item + '\0' + w.code);
    if (it == first.end()) continue;
    pool.push_back(it->second);
    first.erase(it);  // an item listed twice is drilled once
  }
  return pool;
}

}  // namespace kt
