// The cost of one keystroke in article practice, near the start and near the
// end of a 16 MiB manuscript: the typing check with the paint plan of the
// cells it changed, and the whole view (check, repaint on the offscreen
// platform) as the program runs it.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <memory>

#include "core/article/article_engine.h"
#include "core/article/article_layout.h"
#include "core/article/article_paint.h"
#include "core/setup/practice_settings.h"
#include "fakes.h"
#include "ui/article/kt_view.h"
#include "ui/frame/main_frame.h"

namespace {

constexpr std::size_t kManuscriptBytes = 16u << 20;

// GBK prose-like text: Chinese characters with a full-width comma now and then.
const std::string& Manuscript() {
  static const std::string text = [] {
    std::string t;
    t.reserve(kManuscriptBytes);
    unsigned char lead = 0xB0, trail = 0xA1;
    for (std::size_t i = 0; t.size() + 2 <= kManuscriptBytes; ++i) {
      if (i % 17 == 16) {
        t += "\xA3\xAC";
        continue;
      }
      t += static_cast<char>(lead);
      t += static_cast<char>(trail);
      if (++trail == 0xFF) trail = 0xA1, lead = lead == 0xD7 ? 0xB0 : lead + 1;
    }
    return t;
  }();
  return text;
}

// Where the typing stands: 0 near the start, 1 near the end; both at the
// same place within their row, since drawing a cell walks its row from the
// row's start.
std::size_t Position(const benchmark::State& state, int charsPerRow) {
  kt::RowStarts rows;
  rows.Build(Manuscript(), charsPerRow);
  const std::size_t row = state.range(0) == 0 ? 30 : rows.Count() - 30;
  return rows.Start(row) + 2 * (charsPerRow / 4);
}

// The typed text made by hand: typing megabytes through the engine would
// take longer than the measurement.
void TypeUpTo(const std::string& m, kt::TypedText& typed, std::size_t position) {
  for (std::size_t i = 0; i < position; i += 2)
    typed.AppendDouble(static_cast<unsigned char>(m[i]), static_cast<unsigned char>(m[i + 1]));
}

void BM_EngineAndPaintPlan(benchmark::State& state) {
  kt::ArticleTypingState typing(Manuscript(), true, kt::kComparisonMode);
  kt::CharMarks colours(typing.manuscript().size() + 1, kt::CharMark::None);
  kt::PracticeStats stats;
  kt::ArticleScene scene;
  scene.entryMode = kt::kComparisonMode;
  scene.layout = kt::ComputeLayout(kt::kComparisonMode, 1200, 800);
  TypeUpTo(typing.manuscript(), kt::PracticeTestAccess::Typed(typing), Position(state, scene.layout.charsPerRow));
  kt::RowStarts rows;
  rows.Build(typing.manuscript(), scene.layout.charsPerRow);
  scene.manuscript = &typing.manuscript();
  scene.typed = &typing.enteredText().bytes();
  scene.marks = &colours;
  scene.rows = &rows;
  const std::size_t at = typing.enteredText().size();
  scene.scrollY = kt::ComparisonEndPoint(rows, at).y - 200;
  for (auto _ : state) {
    // One Chinese character typed and taken back, each with its repaint plan.
    benchmark::DoNotOptimize(typing.OnChar(0xD6, stats, colours));
    benchmark::DoNotOptimize(typing.OnChar(0xD0, stats, colours));
    scene.typedLength = typing.enteredText().size();
    benchmark::DoNotOptimize(kt::PlanArticlePaint(scene, kt::TypedSpanRect(scene, at, at + 2)));
    benchmark::DoNotOptimize(typing.OnChar(8, stats, colours));
    scene.typedLength = typing.enteredText().size();
    benchmark::DoNotOptimize(kt::PlanArticlePaint(scene, kt::TypedSpanRect(scene, at, at + 2)));
  }
  state.SetLabel(state.range(0) == 0 ? "near start" : "near end");
}
BENCHMARK(BM_EngineAndPaintPlan)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_ViewKeystroke(benchmark::State& state) {
  QTemporaryDir dir;
  {
    QFile f(dir.filePath(QStringLiteral("test.txt")));
    f.open(QIODevice::WriteOnly);
    f.write(Manuscript().data(), static_cast<qint64>(Manuscript().size()));
  }
  kt::PracticeSettings settings;
  settings.limitKind = kt::kNoLimit;
  settings.manuscriptPath = "test.txt";
  CMainFrame frame(settings, kt::WorkFolder(dir.path().toStdString()));
  frame.OnFileNew();
  frame.resize(1280, 900);
  frame.show();
  auto* view = qobject_cast<CKtView*>(frame.view());
  QApplication::processEvents();
  kt::ArticlePractice& practice = view->practice();
  TypeUpTo(practice.manuscript(), kt::PracticeTestAccess::Typed(practice), Position(state, view->layout().charsPerRow));
  kt::PracticeTestAccess::SetRunState(practice, kt::RunState::Running);  // as after the first character
  // The rows laid out through the caret, as typing up to it would have left
  // them: laid out only as far as a paint needed, the caret would be found
  // far below the rows shown and every key would page down.
  view->scroller().LayOutThrough(practice.enteredText().size());
  const QPoint caret = view->TypedCellPos(practice.enteredText().size());
  view->scroller().Scroll(kt::ScrollRequest::ThumbTrack, caret.y() - 200);
  QApplication::processEvents();
  // The character comes as an input method commits it, its take-back as a
  // key press: the whole road of a key through the view.
  QInputMethodEvent commit;
  commit.setCommitString(QStringLiteral("中"));
  QKeyEvent backspace(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\b"));
  for (auto _ : state) {
    QApplication::sendEvent(view, &commit);
    QApplication::processEvents();  // paints what the keystroke invalidated
    QApplication::sendEvent(view, &backspace);
    QApplication::processEvents();
  }
  kt::PracticeTestAccess::SetRunState(practice, kt::RunState::Ready);
  state.SetLabel(state.range(0) == 0 ? "near start" : "near end");
}
BENCHMARK(BM_ViewKeystroke)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
