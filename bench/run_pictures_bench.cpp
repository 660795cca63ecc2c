// Drawing the pictures of where a run's time went: the speed strip of a run
// of 100 000 characters (its times handed over, laid out for an 800 × 400
// strip and painted once), the same strip painted again one page further
// down (what a scroll costs, whatever the run's length), and the keyboard
// picture of a run's keys.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QScrollBar>
#include <random>

#include "ui/history/keyboard_picture.h"
#include "ui/history/speed_strip.h"

namespace {

// 100 000 characters over the 3755 of GB2312's first level, most at 300 to
// 700 ms, one in twenty slow, one in five hundred without a time.
std::vector<kt::TypedTime> LongRunTimes() {
  std::mt19937 random(11);
  std::vector<kt::TypedTime> times;
  times.reserve(100'000);
  for (int i = 0; i < 100'000; ++i) {
    const int c = static_cast<int>(random() % 3755);
    std::string text{static_cast<char>(0xB0 + c / 94), static_cast<char>(0xA1 + c % 94)};
    const int ms = random() % 500 == 0  ? -1
                   : random() % 20 == 0 ? 1000 + static_cast<int>(random() % 3000)
                                        : 300 + static_cast<int>(random() % 400);
    times.push_back({std::move(text), ms});
  }
  return times;
}

void BM_SpeedStripOfALongRun(benchmark::State& state) {
  const std::vector<kt::TypedTime> times = LongRunTimes();
  QImage image(800, 400, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<kt::TypedTime> copy = times;
    state.ResumeTiming();
    CSpeedStrip strip;
    strip.resize(image.size());
    strip.SetTimes(std::move(copy));
    strip.render(&image);
    benchmark::DoNotOptimize(image.constBits());
  }
  state.SetLabel("100000 characters, 800x400");
}
BENCHMARK(BM_SpeedStripOfALongRun)->Unit(benchmark::kMillisecond);

void BM_SpeedStripScrolledAPage(benchmark::State& state) {
  QImage image(800, 400, QImage::Format_ARGB32_Premultiplied);
  CSpeedStrip strip;
  strip.resize(image.size());
  strip.SetTimes(LongRunTimes());
  strip.render(&image);
  QScrollBar* bar = strip.verticalScrollBar();
  for (auto _ : state) {
    bar->setValue(bar->value() + bar->pageStep() > bar->maximum() ? 0 : bar->value() + bar->pageStep());
    strip.render(&image);
    benchmark::DoNotOptimize(image.constBits());
  }
  state.SetLabel("100000 characters, 800x400");
}
BENCHMARK(BM_SpeedStripScrolledAPage)->Unit(benchmark::kMillisecond);

void BM_KeyboardPicture(benchmark::State& state) {
  std::mt19937 random(5);
  std::vector<kt::KeyTime> keys;
  for (char32_t key : std::u32string(U"abcdefghijklmnopqrstuvwxyz;,./\b"))
    keys.push_back({key, 1 + static_cast<int>(random() % 500), 80 + static_cast<std::int64_t>(random() % 400),
                    static_cast<int>(random() % 30)});
  for (auto _ : state) {
    CKeyboardPicture picture;
    picture.resize(picture.sizeHint());
    picture.SetKeys(keys);
    QImage image(picture.size(), QImage::Format_ARGB32_Premultiplied);
    picture.render(&image);
    benchmark::DoNotOptimize(image.constBits());
  }
  state.SetLabel("31 keys");
}
BENCHMARK(BM_KeyboardPicture)->Unit(benchmark::kMillisecond);

}  // namespace
