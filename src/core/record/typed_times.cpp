#include "core/record/typed_times.h"

#include <algorithm>
#include <map>
#include <tuple>

#include "core/text/gbk.h"

namespace kt {
namespace {

enum Form : unsigned char { kCharacters = 1, kEntries = 2 };

void PutNumber(std::string& out, std::uint32_t n) {
  while (n >= 0x80) {
    out.push_back(static_cast<char>(0x80 | (n & 0x7F)));
    n >>= 7;
  }
  out.push_back(static_cast<char>(n));
}

bool TakeNumber(std::string_view bytes, std::size_t& at, std::uint32_t& n) {
  n = 0;
  for (int shift = 0; shift < 32 && at < bytes.size(); shift += 7) {
    const auto b = static_cast<unsigned char>(bytes[at++]);
    n |= static_cast<std::uint32_t>(b & 0x7F) << shift;
    if (b < 0x80) return true;
  }
  return false;
}

bool TakeText(std::string_view bytes, std::size_t& at, std::string& text) {
  std::uint32_t length = 0;
  if (!TakeNumber(bytes, at, length) || length > bytes.size() - at) return false;
  text.assign(bytes.substr(at, length));
  at += length;
  return true;
}

// The time and the taken-back mark in one number: 0 for no time, else the
// time in kept units plus one, shifted left past the mark.
std::uint32_t TimeNumber(const TypedTime& t) {
  const std::uint32_t units =
      t.ms < 0 ? 0 : 1 + static_cast<std::uint32_t>((t.ms + kKeptTimeUnitMs / 2) / kKeptTimeUnitMs);
  return units << 1 | (t.takenBack ? 1 : 0);
}

// A text the form of single characters can hold: what decoding's walk takes
// as one character (a lead byte alone would take the next byte with it).
bool IsOneCharacter(const TypedTime& t) {
  return t.code.empty() && !t.text.empty() &&
         t.text.size() == (gbk::IsLeadByte(static_cast<unsigned char>(t.text[0])) ? 2u : 1u);
}

}  // namespace

std::int64_t MedianMs(std::vector<std::int64_t> times) {
  if (times.empty()) return -1;
  const auto upper = times.begin() + static_cast<std::ptrdiff_t>(times.size() / 2);
  std::nth_element(times.begin(), upper, times.end());
  if (times.size() % 2 == 1) return *upper;
  const std::int64_t lower = *std::max_element(times.begin(), upper);
  return (lower + *upper) / 2;
}

std::vector<ItemTime> ItemTimesOf(const std::vector<TypedTime>& typed) {
  std::map<std::pair<std::string_view, std::string_view>, std::vector<std::int64_t>> byItem;
  for (const TypedTime& t : typed)
    if (t.ms >= 0) byItem[{t.text, t.code}].push_back(t.ms);
  std::vector<ItemTime> items;
  items.reserve(byItem.size());
  for (auto& [item, times] : byItem) {
    const int count = static_cast<int>(times.size());
    items.push_back({std::string(item.first), std::string(item.second), count, MedianMs(std::move(times))});
  }
  std::sort(items.begin(), items.end(), [](const ItemTime& a, const ItemTime& b) {
    return std::tie(b.medianMs, b.count, a.text, a.code) < std::tie(a.medianMs, a.count, b.text, b.code);
  });
  return items;
}

std::string EncodeTypedTimes(const std::vector<TypedTime>& typed) {
  if (typed.empty()) return {};
  const bool characters = std::all_of(typed.begin(), typed.end(), IsOneCharacter);
  std::string out;
  out.reserve(1 + typed.size() * (characters ? 3 : 8));
  out.push_back(static_cast<char>(characters ? kCharacters : kEntries));
  for (const TypedTime& t : typed) {
    PutNumber(out, TimeNumber(t));
    if (characters) {
      out += t.text;
      continue;
    }
    PutNumber(out, static_cast<std::uint32_t>(t.text.size()));
    out += t.text;
    PutNumber(out, static_cast<std::uint32_t>(t.code.size()));
    out += t.code;
  }
  return out;
}

std::vector<TypedTime> DecodeTypedTimes(std::string_view bytes) {
  std::vector<TypedTime> typed;
  if (bytes.empty()) return typed;
  const auto form = static_cast<unsigned char>(bytes[0]);
  if (form != kCharacters && form != kEntries) return typed;
  std::size_t at = 1;
  while (at < bytes.size()) {
    TypedTime t;
    std::uint32_t time = 0;
    if (!TakeNumber(bytes, at, time) || at >= bytes.size()) break;
    const std::uint32_t units = time >> 1;
    // A time beyond any a run keeps is not one of ours.
    if (units > 1 + 24 * 3600 * 1000 / kKeptTimeUnitMs) break;
    t.ms = units == 0 ? -1 : static_cast<std::int32_t>((units - 1) * kKeptTimeUnitMs);
    t.takenBack = (time & 1) != 0;
    if (form == kCharacters) {
      const std::size_t width = gbk::CharWidthAt(bytes, at);
      t.text.assign(bytes.substr(at, width));
      at += width;
    } else if (!TakeText(bytes, at, t.text) || !TakeText(bytes, at, t.code)) {
      break;
    }
    typed.push_back(std::move(t));
  }
  return typed;
}

}  // namespace kt
