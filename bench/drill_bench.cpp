// The drill page: a full repaint (all 10000 items placed, the visible page
// painted) and reading a code table of 100 000 lines.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <memory>

#include "core/drill/drill_layout.h"
#include "core/material/code_tables.h"
#include "core/setup/practice_settings.h"
#include "ui/drill/pro_exercise_view.h"
#include "ui/frame/main_frame.h"

namespace {

// A FreeLength table: four-letter codes, texts of two to four characters.
std::string FreeLengthTable(int lines) {
  std::string data;
  for (int i = 0; i < lines; ++i) {
    for (int j = 0, v = i; j < 4; ++j, v /= 25) data += static_cast<char>('a' + v % 25);
    for (int j = 0; j < 2 + i % 3; ++j) {
      data += static_cast<char>(0xB0 + (i + j) % 40);
      data += static_cast<char>(0xA1 + (i * 7 + j) % 90);
    }
    data += "\r\n";
  }
  return data;
}

void BM_ParseCodeTable(benchmark::State& state) {
  const std::string data = FreeLengthTable(100000);
  for (auto _ : state) {
    kt::CodeEntryArray entries;
    kt::ParseCodeTable(data, kt::CodeTableKind::FreeLength, entries);
    benchmark::DoNotOptimize(entries.data());
  }
  state.SetLabel("100000 lines, " + std::to_string(data.size() / 1024) + " KiB");
}
BENCHMARK(BM_ParseCodeTable)->Unit(benchmark::kMillisecond);

void BM_DrillLayoutAndPlan(benchmark::State& state) {
  kt::CodeEntryArray entries;
  kt::ParseCodeTable(FreeLengthTable(1000), kt::CodeTableKind::FreeLength, entries);
  std::mt19937_64 random(3);
  std::vector<kt::DrillItem> items = kt::BuildDrillSequence(entries.size(), random);
  const kt::DrillLayout layout = kt::ComputeDrillLayout(1200, 800);
  for (auto _ : state) {
    kt::DrillPage page = kt::LayOutDrillItems(items, entries, layout.columnsPerRow);
    kt::DrillScene scene{&items, &page, &entries, layout.columnsPerRow, 5000, ""};
    benchmark::DoNotOptimize(kt::PlanDrillPaint(scene, items[5000].y - 300, items[5000].y + 500));
  }
}
BENCHMARK(BM_DrillLayoutAndPlan)->Unit(benchmark::kMicrosecond);

// A drill window over the multi-character table "4zc.uuu" holding table,
// in a temporary working folder, shown and laid out.
struct DrillWindow {
  QTemporaryDir dir;
  std::unique_ptr<CMainFrame> frame;
  CProExerciseView* view = nullptr;

  explicit DrillWindow(const std::string& table) {
    {
      QFile f(dir.filePath(QStringLiteral("4zc.uuu")));
      f.open(QIODevice::WriteOnly);
      f.write(table.data(), static_cast<qint64>(table.size()));
    }
    kt::PracticeSettings settings;
    settings.practiceKind = kt::kDrillPractice;
    settings.multiChar = true;
    settings.limitKind = kt::kNoLimit;
    frame = std::make_unique<CMainFrame>(settings, kt::WorkFolder(dir.path().toStdString()));
    frame->OnFileNew();
    frame->resize(1280, 900);
    frame->show();
    view = qobject_cast<CProExerciseView*>(frame->view());
    QApplication::processEvents();
  }
};

void BM_DrillFullRepaint(benchmark::State& state) {
  DrillWindow w(FreeLengthTable(1000));
  for (auto _ : state) w.view->viewport()->repaint();
  state.SetLabel("10000 items, page of " + std::to_string(w.view->viewport()->height()) + " px");
}
BENCHMARK(BM_DrillFullRepaint)->Unit(benchmark::kMicrosecond);

// 20 entries whose texts are lineBytes long.
std::string LongLineTable(std::size_t lineBytes) {
  std::string table;
  for (int i = 0; i < 20; ++i) {
    table += "abc" + std::string(1, static_cast<char>('a' + i));
    for (std::size_t b = 0; b + 2 <= lineBytes; b += 2) {
      table += static_cast<char>(0xB0 + (b / 2 + i) % 40);
      table += static_cast<char>(0xA1 + (b / 2) % 90);
    }
    table += "\r\n";
  }
  return table;
}

// A keystroke (one code letter, every fourth one answers an item) and the
// repaint it asks for, in a drill whose table holds lines of the given number
// of bytes; 0 stands for the short lines of an ordinary table.
void BM_DrillKeystrokeAndRepaint(benchmark::State& state) {
  const auto lineBytes = static_cast<std::size_t>(state.range(0));
  DrillWindow w(lineBytes ? LongLineTable(lineBytes) : FreeLengthTable(1000));
  for (auto _ : state) {
    w.view->OnChar('a');
    w.view->viewport()->repaint();
  }
  state.SetLabel(lineBytes ? std::to_string(lineBytes / 1024) + " KiB lines" : "short lines");
}
BENCHMARK(BM_DrillKeystrokeAndRepaint)->Arg(0)->Arg(20 * 1024)->Arg(1024 * 1024)->Unit(benchmark::kMicrosecond);

}  // namespace
