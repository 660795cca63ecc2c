// Loading manuscripts against a plain read of the same file in the same run:
// a 16 MiB UTF-8 manuscript through encoding detection, conversion and
// normalisation; and a 64 MiB GBK one, the largest the program takes, loaded
// into the document and laid out in rows as the article view does, on its
// own and in the whole main window, and its rows at once and in the view's
// slices. The 64 MiB loads report their time as a
// multiple of the plain read and the resident memory they leave behind per
// manuscript byte.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>

#include "core/article/article_engine.h"
#include "core/article/article_layout.h"
#include "core/material/kt_doc.h"
#include "core/material/manuscript.h"
#include "core/material/manuscript_file.h"
#include "core/setup/practice_settings.h"
#include "core/text/gbk.h"
#include "core/text/manuscript_encoding.h"
#include "ui/article/keying_worker.h"
#include "ui/article/kt_view.h"
#include "ui/frame/main_frame.h"

namespace {

// ---- Document access: the only lines that depend on how the document
// hands its text to the typing state.
void TakeDocumentText(kt::ArticleTypingState& typing, const kt::CKtDoc& doc) {
  typing.SetManuscript(doc.manuscriptText);
}
// ---- End of document access.

constexpr std::size_t kUtf8Bytes = 16u << 20;
constexpr std::size_t kLargeBytes = kt::kMaxMaterialFileBytes;
// A maximised window on a 1920 x 1080 screen.
constexpr int kViewWidth = 1900, kViewHeight = 900;

// Chinese text with ASCII words, spaces, commas and line ends, as a
// manuscript copied from the web looks.
const std::string kLine = "练习打字的时候，眼睛看着文稿 (text), 手指放在基准键上。Practice 每天一点。\r\n";

// A file of whole lines of one text, as large as fits in size bytes.
struct TempManuscript {
  TempManuscript(const char* name, const std::string& line, std::size_t size)
      : path((std::filesystem::temp_directory_path() / (name + std::to_string(::getpid()) + ".txt")).string()) {
    std::ofstream out(path, std::ios::binary);
    for (std::size_t written = 0; written + line.size() <= size; written += line.size()) out << line;
    bytes = static_cast<std::size_t>(out.tellp());
  }
  ~TempManuscript() { std::filesystem::remove(path); }
  std::string path;
  std::size_t bytes = 0;
};

const TempManuscript& Utf8Manuscript() {
  static const TempManuscript file("kt_bench_utf8_", kLine, kUtf8Bytes);
  return file;
}

const TempManuscript& LargeManuscript() {
  static const TempManuscript file("kt_bench_gbk_", kt::gbk::FromUtf8(kLine), kLargeBytes);
  return file;
}

// The resident memory of the process, from /proc/self/statm.
std::int64_t ResidentBytes() {
  std::ifstream statm("/proc/self/statm");
  std::int64_t size = 0, resident = 0;
  statm >> size >> resident;
  return resident * ::sysconf(_SC_PAGESIZE);
}

// The fastest of a few plain reads of the file, in seconds.
double PlainReadSeconds(const std::string& path) {
  double best = 1e9;
  for (int i = 0; i < 5; ++i) {
    const auto start = std::chrono::steady_clock::now();
    kt::FileRead read = kt::ReadMaterialFile(path);
    benchmark::DoNotOptimize(read.bytes.data());
    best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  return best;
}

struct QuietDocumentHost : kt::DocumentHost {
  void ShowMessage(const std::string&) override {}
  std::optional<std::string> AskForManuscriptFile() override { return std::nullopt; }
  std::optional<std::string> ChooseManuscriptFile() override { return std::nullopt; }
  void UpdateAllViews() override {}
  void TitleChanged(const std::string&) override {}
  void ShowNotice(const std::string&) override {}
};

void BM_ManuscriptPlainRead(benchmark::State& state) {
  const TempManuscript& file = state.range(0) == 0 ? Utf8Manuscript() : LargeManuscript();
  for (auto _ : state) {
    kt::FileRead read = kt::ReadMaterialFile(file.path);
    benchmark::DoNotOptimize(read.bytes.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * file.bytes));
  state.SetLabel(state.range(0) == 0 ? "16 MiB UTF-8" : "64 MiB GBK");
}
BENCHMARK(BM_ManuscriptPlainRead)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_ManuscriptUtf8Load(benchmark::State& state) {
  const std::string& path = Utf8Manuscript().path;
  for (auto _ : state) {
    kt::FileRead read = kt::ReadMaterialFile(path);
    const kt::DecodedManuscript decoded = kt::DecodeManuscript(read.bytes);
    std::string text = decoded.gbk;
    kt::NormaliseManuscriptInPlace(text);
    benchmark::DoNotOptimize(text.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Utf8Manuscript().bytes));
}
BENCHMARK(BM_ManuscriptUtf8Load)->Unit(benchmark::kMillisecond);

// The document loads the file; the typing state takes the text; the view's
// layout and row table are made for it (all of it, as the view's slices
// have made it a few milliseconds after the window's first paint).
struct LoadedArticle {
  QuietDocumentHost host;
  kt::PracticeSettings settings;
  kt::CKtDoc doc{settings, host, kt::WorkFolder("/")};
  kt::ArticleTypingState typing;
  kt::ArticleLayout layout = kt::ComputeLayout(kt::kComparisonMode, kViewWidth, kViewHeight);
  kt::RowStarts rows;

  explicit LoadedArticle(const std::string& path) {
    if (doc.LoadManuscriptFile(path) != kt::CKtDoc::LoadResult::Loaded) std::abort();
    TakeDocumentText(typing, doc);
    rows.Build(typing.manuscript(), layout.charsPerRow);
  }
};

void BM_Manuscript64LoadAndLayout(benchmark::State& state) {
  const TempManuscript& file = LargeManuscript();
  const double plainRead = PlainReadSeconds(file.path);
  double seconds = 0;
  std::int64_t grown = 0;
  for (auto _ : state) {
    const std::int64_t before = ResidentBytes();
    const auto start = std::chrono::steady_clock::now();
    auto article = std::make_unique<LoadedArticle>(file.path);
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    grown = ResidentBytes() - before;
    benchmark::DoNotOptimize(article->rows.Count());
    state.PauseTiming();
    article.reset();
    state.ResumeTiming();
  }
  const double perLoad = seconds / static_cast<double>(state.iterations());
  state.counters["plain_read_ms"] = plainRead * 1e3;
  state.counters["x_plain_read"] = perLoad / plainRead;
  state.counters["rss_per_byte"] = static_cast<double>(grown) / static_cast<double>(file.bytes);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * file.bytes));
}
BENCHMARK(BM_Manuscript64LoadAndLayout)->Unit(benchmark::kMillisecond);

// The rows of the largest manuscript: all at once, and the slices the view
// lays out from its event loop (the first, before the first paint, and
// each later one, while keys wait for it).
void BM_Manuscript64Rows(benchmark::State& state) {
  const LoadedArticle article(LargeManuscript().path);
  const std::string& text = article.typing.manuscript();
  const auto slice = static_cast<std::size_t>(state.range(0));
  for (auto _ : state) {
    kt::RowStarts rows;
    rows.Begin(text.size(), article.layout.charsPerRow);
    rows.Continue(text, slice);
    benchmark::DoNotOptimize(rows.Count());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * std::min(slice, text.size())));
  state.SetLabel(slice >= text.size() ? "all rows" : std::to_string(slice >> 10) + " KiB slice");
}
BENCHMARK(BM_Manuscript64Rows)->Arg(256 << 10)->Arg(2 << 20)->Arg(1 << 30)->Unit(benchmark::kMicrosecond);

// The program's own way: the main window's new-document step loads the
// manuscript, the view takes it and lays it out at the window's size. The
// figures are the load and layout up to a shown window, and the resident
// memory after it, without and with the coding coach's keying of the text
// (computed in the background).
void BM_Manuscript64OpenInWindow(benchmark::State& state) {
  const TempManuscript& file = LargeManuscript();
  const double plainRead = PlainReadSeconds(file.path);
  const kt::WorkFolder folder(std::filesystem::path(file.path).parent_path().string());
  kt::PracticeSettings settings;
  settings.limitKind = kt::kNoLimit;
  settings.manuscriptPath = std::filesystem::path(file.path).filename().string();
  double seconds = 0;
  std::int64_t grown = 0, grownWithCoach = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto frame = std::make_unique<CMainFrame>(settings, folder);
    frame->resize(kViewWidth, kViewHeight);
    QApplication::processEvents();
    const std::int64_t before = ResidentBytes();
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    frame->OnFileNew();
    frame->show();
    QApplication::processEvents();
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.PauseTiming();
    grown = ResidentBytes() - before;
    auto* view = qobject_cast<CKtView*>(frame->view());
    view->keyingWorker()->WaitForKeying();
    grownWithCoach = ResidentBytes() - before;
    frame.reset();
    state.ResumeTiming();
  }
  const double perLoad = seconds / static_cast<double>(state.iterations());
  state.counters["plain_read_ms"] = plainRead * 1e3;
  state.counters["x_plain_read"] = perLoad / plainRead;
  state.counters["rss_per_byte"] = static_cast<double>(grown) / static_cast<double>(file.bytes);
  state.counters["rss_per_byte_coach"] = static_cast<double>(grownWithCoach) / static_cast<double>(file.bytes);
}
BENCHMARK(BM_Manuscript64OpenInWindow)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
