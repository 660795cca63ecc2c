#pragma once
// What a run's characters or entries in the order typed (TypedTime) tell
// once the run is over, and the compact bytes the history keeps them in.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/record/typing_figures.h"

namespace kt {

// The median of times (of an even count, the mean of the middle two, in
// whole milliseconds); -1 for none.
std::int64_t MedianMs(std::vector<std::int64_t> times);

// Every character or item typed at least once with a time (taken back or
// not: the time was spent on it), slowest first, then the most often typed,
// then by its bytes.
std::vector<ItemTime> ItemTimesOf(const std::vector<TypedTime>& typed);

// The history keeps times to the hundredth of a second.
inline constexpr std::int32_t kKeptTimeUnitMs = 10;

// The bytes of a run's typed sequence: a byte for the form, then per
// character its time and (in the form of single characters, a run's
// article) its GBK bytes, or (the form of entries) the lengths and bytes of
// its text and code. About 3 bytes a character of an article.
std::string EncodeTypedTimes(const std::vector<TypedTime>& typed);
// The sequence back, with times rounded to kKeptTimeUnitMs. Bytes that are
// not such a sequence give what came before the first fault.
std::vector<TypedTime> DecodeTypedTimes(std::string_view bytes);

}  // namespace kt
