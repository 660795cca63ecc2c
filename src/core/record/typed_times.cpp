#include "core/record/typed_times.h"

#include <algorithm>
#include <cmath>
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

// The time scale: 0 for none; 1 to 100 for 0 to 99 ms, to the
// millisecond; 101 to 255 in equal steps of kTimeStep from 100 ms to the
// longest time a run gives, where a step is more than a millisecond, so that
// every byte is a time of its own.
constexpr int kLinearBytes = 100;
constexpr double kLongestKeptMs = 5000;
const double kTimeStep = std::pow(kLongestKeptMs / kLinearBytes, 1.0 / (255 - kLinearBytes - 1));

unsigned char TimeByte(std::int32_t ms) {
  if (ms < 0) return 0;
  if (ms < kLinearBytes) return static_cast<unsigned char>(ms + 1);
  const double steps = std::log(static_cast<double>(ms) / kLinearBytes) / std::log(kTimeStep);
  return static_cast<unsigned char>(std::min(255.0, kLinearBytes + 1 + std::round(steps)));
}

std::int32_t TimeOfByte(unsigned char b) {
  if (b <= kLinearBytes) return b - 1;
  return static_cast<std::int32_t>(std::lround(kLinearBytes * std::pow(kTimeStep, b - kLinearBytes - 1)));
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
  out.reserve(8 + typed.size() * (characters ? 3 : 8));
  out.push_back(static_cast<char>(characters ? kCharacters : kEntries));
  PutNumber(out, static_cast<std::uint32_t>(typed.size()));
  for (const TypedTime& t : typed) {
    out.push_back(static_cast<char>(TimeByte(t.ms)));
    if (characters) {
      out += t.text;
      continue;
    }
    PutNumber(out, static_cast<std::uint32_t>(t.text.size()));
    out += t.text;
    PutNumber(out, static_cast<std::uint32_t>(t.code.size()));
    out += t.code;
  }
  // The taken back, each as its distance from the one before.
  std::uint32_t last = 0;
  for (std::uint32_t i = 0; i < typed.size(); ++i)
    if (typed[i].takenBack) {
      PutNumber(out, i - last);
      last = i;
    }
  return out;
}

std::vector<TypedTime> DecodeTypedTimes(std::string_view bytes) {
  std::vector<TypedTime> typed;
  if (bytes.empty()) return typed;
  const auto form = static_cast<unsigned char>(bytes[0]);
  std::size_t at = 1;
  std::uint32_t count = 0;
  if ((form != kCharacters && form != kEntries) || !TakeNumber(bytes, at, count)) return typed;
  // Each takes two bytes at least: a count beyond that is not one of ours.
  typed.reserve(std::min<std::size_t>(count, (bytes.size() - at) / 2));
  while (typed.size() < count && at < bytes.size()) {
    TypedTime t;
    t.ms = TimeOfByte(static_cast<unsigned char>(bytes[at++]));
    if (at >= bytes.size()) break;
    if (form == kCharacters) {
      const std::size_t width = gbk::CharWidthAt(bytes, at);
      t.text.assign(bytes.substr(at, width));
      at += width;
    } else if (!TakeText(bytes, at, t.text) || !TakeText(bytes, at, t.code)) {
      break;
    }
    typed.push_back(std::move(t));
  }
  for (std::uint32_t i = 0, step = 0; at < bytes.size() && TakeNumber(bytes, at, step);) {
    if (step > typed.size() - i || (i + step >= typed.size())) break;
    i += step;
    typed[i].takenBack = true;
  }
  return typed;
}

}  // namespace kt
