// A manuscript and a stream of typed bytes: the typing check never reads or
// writes outside its tables, its counts describe the typed text, and the
// typed text stays aligned with the manuscript.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "article/article_engine.h"
#include "text/gbk.h"

namespace {

void Check(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "broken: %s\n", what);
  std::abort();
}

struct Host : kt::ArticleEngineHost {
  kt::ArticleTypingState* state;
  kt::PracticeStats* stats;
  void StartPractice() override { stats->running = true; }
  void RefreshCounts() override {}
  void IncrementalRepaint() override {}
  void BackspaceRepaint() override {}
  void BeginNewPass() override {}
  void StopByLimit() override {
    stats->running = false;
    state->ResetPass();
    stats->acceptingInput = false;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const size_t split = data[0] % size;
  const bool loop = data[1] & 1;
  kt::ArticleTypingState state;
  state.manuscript.assign(reinterpret_cast<const char*>(data + 2), split > 2 ? split - 2 : 0);
  state.loopPractice = loop;
  kt::PracticeStats stats;
  std::vector<std::uint32_t> colours(state.manuscript.size() + 1);
  Host host;
  host.state = &state;
  host.stats = &stats;
  for (size_t i = std::max<size_t>(split, 2); i < size; ++i) {
    kt::ArticleOnChar(state, stats, colours, data[i], host);
    if (!stats.acceptingInput) stats.acceptingInput = true;  // a restart, so typing goes on
    const std::string& typed = state.enteredText.bytes();
    Check(typed.size() <= state.manuscript.size() + 1, "typed text longer than the manuscript");
    Check(state.enteredText.EndsWithDoubleByte() == kt::gbk::EndsWithDoubleByte(typed), "width of the last character");
    Check(stats.singleByteErrors >= 0 && stats.doubleByteErrors >= 0 && stats.singleByteTyped >= 0 &&
              stats.doubleByteTyped >= 0,
          "negative count");
    Check(stats.singleByteErrors <= stats.singleByteTyped && stats.doubleByteErrors <= stats.doubleByteTyped,
          "more errors than characters");
  }
  return 0;
}
