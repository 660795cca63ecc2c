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

struct Host : kt::ArticleEngineHost, kt::ArticlePainter {
  kt::ArticleTypingState* state;
  bool running = false, accepting = true;
  bool AcceptsInput() const override { return accepting; }
  void StartPractice() override { running = true; }
  void RefreshCounts() override {}
  void IncrementalRepaint() override {}
  void BackspaceRepaint() override {}
  void BeginNewPass() override {}
  void StopByLimit() override {
    running = false;
    state->ResetPass();
    accepting = false;
  }
  void RepaintFromTop() override {}
  void TypedTextCleared() override {}
  void Restarted() override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const size_t split = data[0] % size;
  const bool loop = data[1] & 1;
  kt::ArticleTypingState state(std::string(reinterpret_cast<const char*>(data + 2), split > 2 ? split - 2 : 0), loop,
                               0);
  kt::PracticeStats stats;
  std::vector<std::uint32_t> colours(state.manuscript().size() + 1);
  Host host;
  host.state = &state;
  for (size_t i = std::max<size_t>(split, 2); i < size; ++i) {
    state.OnChar(data[i], stats, colours, host, host);
    host.accepting = true;  // a restart, so typing goes on
    const std::string& typed = state.enteredText().bytes();
    Check(typed.size() <= state.manuscript().size() + 1, "typed text longer than the manuscript");
    Check(state.enteredText().EndsWithDoubleByte() == kt::gbk::EndsWithDoubleByte(typed), "width of the last character");
    Check(stats.singleByteErrors >= 0 && stats.doubleByteErrors >= 0 && stats.singleByteTyped >= 0 &&
              stats.doubleByteTyped >= 0,
          "negative count");
    Check(stats.singleByteErrors <= stats.singleByteTyped && stats.doubleByteErrors <= stats.doubleByteTyped,
          "more errors than characters");
  }
  return 0;
}
