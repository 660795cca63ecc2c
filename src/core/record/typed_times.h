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

// The bytes of a run's typed sequence: a byte for the form and the count,
// then per character a byte of its time and (in the form of single
// characters, a run's article) its GBK bytes, or (the form of entries) the
// lengths and bytes of its text and code; last, which were taken back. 3
// bytes a Chinese character of an article.
//
// A time is kept in one byte: to the millisecond below 100 ms, then in equal
// steps of 2.6 % up to the longest time a run gives one (kPauseMs, 5 s):
// what comes back is within 1.3 % of it, plenty to tell fast from slow, and
// the history grows by a byte a character less than with times to the
// millisecond.
std::string EncodeTypedTimes(const std::vector<TypedTime>& typed);
// The sequence back, the times as kept. Bytes that are not such a sequence
// give what came before the first fault.
std::vector<TypedTime> DecodeTypedTimes(std::string_view bytes);

}  // namespace kt
