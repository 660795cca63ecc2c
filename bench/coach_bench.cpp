// The best keying of a manuscript: linear in the text (1 MiB against
// 16 MiB), over tables of 20 000 characters and 80 000 phrases.
#include <benchmark/benchmark.h>

#include <random>

#include "core/coach/best_keying.h"

namespace {

// Each i from 0 to 3759 (40 lead bytes by 94 trail bytes) gives a different two-byte character,
// and 3760 starts over; i = 100 gives B1 A7.
std::string Character(int i) { return {static_cast<char>(0xB0 + i / 94 % 40), static_cast<char>(0xA1 + i % 94)}; }

// Draws from a to y only, so no code holds a z.
std::string Code(std::mt19937& random, int length) {
  std::string code;
  for (int i = 0; i < length; ++i) code += static_cast<char>('a' + random() % 25);
  return code;
}

const kt::KeyingTable& Tables() {
  // Built once from a fixed seed, so both text sizes are keyed over the same table.
  static const kt::KeyingTable table = [] {
    std::mt19937 random(7);
    kt::CodeEntryArray entries;
    for (int i = 0; i < 3760; ++i) entries.push_back({Code(random, 1 + i % 4), Character(i)});
    for (int i = 0; i < 80000; ++i) {
      std::string text;
      // Phrases use the first 600 characters but the text uses 800, so those from 600 up break
      // every phrase match.
      for (int j = 0; j < 2 + i % 3; ++j) text += Character(static_cast<int>(random() % 600));
      entries.push_back({Code(random, 4), text});
    }
    return kt::KeyingTable(entries);
  }();
  return table;
}

std::string Text(std::size_t bytes) {
  std::mt19937 random(11);
  std::string text;
  text.reserve(bytes);
  // Stops while two bytes still fit: the result may end one byte short, never over the reserve.
  while (text.size() + 2 <= bytes) {
    // Mostly common characters, some punctuation and half-width letters.
    const unsigned r = random() % 100;
    if (r < 3)
      text += "\xA3\xAC";
    else if (r < 5)
      text += static_cast<char>('a' + r);
    else
      text += Character(static_cast<int>(random() % 800));
  }
  return text;
}

void BM_BestKeying(benchmark::State& state) {
  // Table and text are made before the loop, leaving only the keying timed.
  const kt::KeyingTable& table = Tables();
  const std::string text = Text(static_cast<std::size_t>(state.range(0)) << 20);
  for (auto _ : state) {
    kt::BestKeying best(table, text);
    benchmark::DoNotOptimize(best.totalKeys());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
  state.SetLabel(std::to_string(state.range(0)) + " MiB");
}
BENCHMARK(BM_BestKeying)->Arg(1)->Arg(16)->Unit(benchmark::kMillisecond);

}  // namespace
