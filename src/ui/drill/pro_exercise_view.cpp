/*
 * Shows the drill's items as one tall scrolled page and passes keys, characters, timer ticks and
 * commands to practice_, which asks for repaints through the DrillPainter methods. Items are drawn
 * from the whole tables or a weak pool, or come in a course's order. LayOut then places them in
 * page_, which the scroll range, the painting and UpdateItem read, so page_ must match the current
 * sequence and width. Positions stay in page pixels until the scroll bar's value is subtracted for
 * drawing. While course_ is set, new draws are refused and the session observes the runs.
 */
#include "ui/drill/pro_exercise_view.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <ctime>

#include "core/course/course_session.h"
#include "core/drill/weighted_draw.h"
#include "core/history/weak_manuscript.h"
#include "core/material/kt_doc.h"
#include "core/material/sample_tables.h"
#include "core/practice/practice_clock.h"
#include "core/text/gbk.h"
#include "ui/common/cell_painter.h"
#include "ui/common/command_table.h"
#include "ui/common/message_box.h"
#include "ui/common/typing_input.h"

using namespace kt;

namespace {

const QColor kGrey(191, 191, 191);
const QColor kRed(255, 0, 0);
// A course's new code beside its item: quieter than the text.
const QColor kHintInk(96, 96, 96);

}  // namespace

// practice_ is built from host_, so host_ must stay declared before it in the class.
CProExerciseView::CProExerciseView(CKtDoc& doc, const PracticeSettings& settings, PanelSink& panels, QWidget* parent)
    : PracticeView(kDrillView, parent),
      doc_(doc),
      host_(this, doc.folder(), [this] { OnTimer(); }),
      practice_(settings, doc.codeEntries, host_, panels, *this) {
  setAccessibleName(QStringLiteral("简码、词组练习"));
  HandleSharedCommands(practice_);
  setAttribute(Qt::WA_InputMethodEnabled);
  setFocusPolicy(Qt::StrongFocus);
  setFrameShape(QFrame::NoFrame);
  // paintEvent fills its whole region itself, so Qt need not clear it first.
  viewport()->setAutoFillBackground(false);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Kept on so that the viewport's width, and with it the columns per row, does not change with
  // the page's height.
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

// During a course the observer is only remembered; OnInitialUpdate hands it to practice_ when the
// course ends.
void CProExerciseView::SetRunObserver(RunObserver* observer) {
  runObserver_ = observer;
  if (!course_) practice_.SetRunObserver(observer);
}

// The session is taken by value, so one refused because a run is going on is destroyed on return,
// and the current items stay.
bool CProExerciseView::PracticeCourse(std::unique_ptr<CourseSession> session) {
  if (!session || practice_.run().IsRunning()) return false;
  course_ = std::move(session);
  course_->SetAfterRun([this](const std::string& line) { emit noticeGiven(QString::fromStdString(line)); });
  practice_.SetRunObserver(course_.get());
  practice_.UseOrder(course_->course().entries, *course_, "学码：" + course_->course().name);
  SetScrollSizes();
  UpdateNotice();
  PracticeStepDone();
  return true;
}

void CProExerciseView::OnInitialUpdate() {
  // Back to the tables from a course: the new material is theirs.
  if (course_) {
    // The session is released last: practice_ was given its entries and the session itself as
    // observer, so both are replaced before it goes.
    course_->KeepProgress();
    practice_.UseTables();
    practice_.SetRunObserver(runObserver_);
    course_.reset();
  }
  // A new sequence from a generator seeded anew, at start-up and each Ctrl+N.
  random_ = NewDrillRandom();
  pool_.clear();  // the tables were read again
  DrawItems();
  LayOut();
  // New material after a stop is asked at once, as after the restart.
  if (practice_.run().state() == RunState::Stopped) practice_.RestartPractice();
  RepaintFromTop();
  UpdateNotice();
  // The sample tables' codes are made up: said where the drill starts.
  if (UsesSampleTables(doc_.folder())) emit noticeGiven(QString::fromUtf8(kSampleTablesNotice));
}

// A uniform draw over the whole tables is left to practice_. A weak pool goes through the weighted
// builder even with weighted_ off, but then with an empty list of misses; the same happens with
// weighted_ on and no history.
void CProExerciseView::DrawItems() {
  if (!weighted_ && pool_.empty()) {
    practice_.NewSequence(random_);
    return;
  }
  const std::vector<std::uint32_t> pool = pool_.empty() ? WholePool(doc_.codeEntries.size()) : pool_;
  std::vector<WeakItem> missed;
  if (weighted_ && history_) missed = history_->MissedItems(kDrillPractice, -1, false);
  practice_.UseSequence(BuildWeightedDrillSequence(pool, PoolWeights(doc_.codeEntries, pool, missed), random_));
}

// The order matters: the scroll range comes from the page just laid out, and UpdateItem looks up
// rows by item, so both must fit the new sequence before the restart.
void CProExerciseView::StartOnNewItems() {
  LayOut();
  SetScrollSizes();
  practice_.RestartPractice();
  UpdateNotice();
  PracticeStepDone();
}

bool CProExerciseView::PracticeWeakEntries(int limit, WeakKind kind) {
  if (!history_ || practice_.run().IsRunning()) return false;
  std::vector<WeakItem> weak = kind == WeakKind::Slowest ? history_->SlowestItems(kDrillPractice, -1)
                                                         : history_->MissedItems(kDrillPractice, -1, false);
  // limit must not be negative, as the cast would turn it into a huge count.
  std::vector<std::uint32_t> pool = WeakEntryPool(doc_.codeEntries, std::move(weak), static_cast<std::size_t>(limit));
  // Leaves before pool_ is touched, so the earlier choice of entries still holds.
  if (pool.empty()) return false;
  // Counted before other entries are mixed in: if 3 weak entries grow to a pool of 20, the notice
  // says 3. Equal sizes mean nothing was added, and no notice is given.
  const std::size_t missed = pool.size();
  pool_ = MixedWeakPool(pool, doc_.codeEntries.size(), random_);
  DrawItems();
  StartOnNewItems();
  if (pool_.size() != missed)
    emit noticeGiven((kind == WeakKind::Slowest
                          ? QStringLiteral("所选码表里以往打得慢的词条有 %1 个，练习时与码表里其他的词条混在一起出。")
                          : QStringLiteral("所选码表里答错过的词条有 %1 个，练习时与码表里其他的词条混在一起出。"))
                         .arg(missed));
  return true;
}

// The search for the prefix starts at 0 and can match only there, so it is a test of how the
// notice begins.
void CProExerciseView::UpdateNotice() {
  std::string notice = practice_.StatusNotice();
  // A new item of a course: its code, unless a wrong answer's right code stands.
  if (course_ && notice.rfind(kRightCodePrefix, 0) != 0 && !practice_.CurrentHint().empty())
    notice = NewCodeNotice(practice_.entries()[practice_.items()[practice_.currentItem()].entryIndex]);
  ShowStatusLine(QString::fromStdString(notice));
}

void CProExerciseView::OnUpdate() { viewport()->update(); }

void CProExerciseView::LayOut() {
  page_ = LayOutDrillItems(practice_.itemsForLayout(), practice_.entries(), layout_.columnsPerRow);
}

void CProExerciseView::SetScrollSizes() {
  QScrollBar* bar = verticalScrollBar();
  // A page of 5000 pixels in a view of 600 scrolls to 4400; a page shorter than the view gives 0.
  const int max = std::max(0, page_.totalHeight - viewport()->height());
  if (bar->maximum() != max) bar->setRange(0, max);
  const int page = std::max(1, DrillPageStep(layout_));
  bar->setPageStep(page);
  // A tenth of a page, but at least 1: a page step of 400 gives 40, one of 5 would otherwise give
  // 0.
  bar->setSingleStep(std::max(1, page / 10));
}

// Width decides the columns, the columns decide the rows, and the rows decide the scroll range,
// hence this order.
void CProExerciseView::resizeEvent(QResizeEvent* event) {
  PracticeView::resizeEvent(event);
  layout_ = ComputeDrillLayout(viewport()->width(), viewport()->height());
  LayOut();
  SetScrollSizes();
}

// A stale scroll range is put right by a queued call once this paint has returned, since moving
// the bar would scroll the viewport being painted.
void CProExerciseView::paintEvent(QPaintEvent* event) {
  // The items were placed for this sequence and width; only what meets the
  // region is planned and drawn.
  if (verticalScrollBar()->maximum() != std::max(0, page_.totalHeight - viewport()->height()))
    QMetaObject::invokeMethod(
        this, [this] { SetScrollSizes(); }, Qt::QueuedConnection);
  QPainter painter(viewport());
  const QRect area = event->rect();
  painter.fillRect(area, kGrey);
  if (practice_.items().empty()) return;
  kt::ui::CellPainter cells(painter);
  const int scroll = verticalScrollBar()->value();
  DrillScene scene{&practice_.items(),      &page_,
                   &practice_.entries(),    layout_.columnsPerRow,
                   practice_.currentItem(), practice_.PendingAnswer(),
                   practice_.CurrentHint()};
  // QRect's bottom() is its last row, so 1 is added for an exclusive end: rows 100 to 149 scrolled
  // by 1000 become 1100 to 1150.
  const DrillPaintPlan plan = PlanDrillPaint(scene, area.top() + scroll, area.bottom() + 1 + scroll);
  for (const DrillCell& cell : plan.cells) {
    const int width = static_cast<int>(cell.bytes.size());
    if (cell.hint)
      cells.Cell(cell.x, cell.y - scroll, width, kGrey, cell.bytes.data(), kHintInk);
    else
      cells.Cell(cell.x, cell.y - scroll, width, cell.red ? kRed : kGrey, cell.bytes.data());
  }
  if (plan.arrow) {
    cells.Caret(plan.arrowX, plan.arrowY - scroll);
    cells.Composition(plan.arrowX, plan.arrowY - scroll, preedit());
  }
}

// ---- the drill's painter ----

void CProExerciseView::UpdateItem(int k) {
  const auto& items = practice_.items();
  if (k < 0 || k >= static_cast<int>(items.size())) return;
  const int scroll = verticalScrollBar()->value();
  const int top = items[k].y - scroll;
  // An item may wrap, so the strip reaches to the end of its last row; with no page laid out, one
  // row is assumed.
  const int bottom = page_.lastRowY.empty() ? top + kDrillRowPitch : page_.lastRowY[k] - scroll + kDrillRowPitch;
  viewport()->update(0, top, viewport()->width(), bottom - top);
}

void CProExerciseView::RepaintFromTop() {
  verticalScrollBar()->setValue(0);
  // Asked for outright, because a bar already at 0 does not scroll and so repaints nothing.
  viewport()->update();
}

void CProExerciseView::ItemsChanged() {
  LayOut();
  SetScrollSizes();
  viewport()->update();
}

// Moves by the page step from SetScrollSizes; the bar stops at the ends of its range.
void CProExerciseView::PageDown() { verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd); }

void CProExerciseView::PageUp() { verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepSub); }

DrillVisibleRange CProExerciseView::Visible() const {
  const int top = verticalScrollBar()->value();
  return {top, top + viewport()->height()};
}

void CProExerciseView::ShowImeWarning() {
  kt::ui::ShowCaptionedMessage(this, QString::fromUtf8(kDrillImeWarningCaption), QString::fromUtf8(kDrillImeWarning));
}

// ---- typing ----

void CProExerciseView::OnKeyDown(const ui::KeyDown& key) { practice_.OnKeyDown(key.vk, key.flags, key.ageMs); }

// The unfinished input is drawn by paintEvent at the arrow, so the current item is repainted when
// it changes.
void CProExerciseView::CompositionChanged(bool) { UpdateItem(practice_.currentItem()); }

QVariant CProExerciseView::inputMethodQuery(Qt::InputMethodQuery query) const {
  const auto& items = practice_.items();
  const int k = practice_.currentItem();
  switch (query) {
    case Qt::ImEnabled: return true;
    // Tells the input method where to put its window: at the answer's place, in view pixels. Past
    // the last item there is no such place.
    case Qt::ImCursorRectangle:
      if (k < static_cast<int>(items.size()))
        return QRect(items[k].x, items[k].y + kDrillAnswerOffset - verticalScrollBar()->value(), 16, 16);
      return QRect();
    default: return PracticeView::inputMethodQuery(query);
  }
}

void CProExerciseView::OnChar(unsigned char c) {
  practice_.OnChar(c, Visible());
  UpdateNotice();
  PracticeStepDone();
}

void CProExerciseView::OnTimer() {
  practice_.OnTimer();
  PracticeStepDone();
}

// ---- commands ----

CommandState CProExerciseView::QueryOwnCommand(int id) const {
  switch (id) {
    case CommandId::ChooseManuscript:
      return {true, false, false};  // the drill never chooses a manuscript
    // A new draw replaces the sequence: not in the middle of a run.
    // Neither while a course chooses the items.
    case CommandId::WeightedDraw: return {true, !course_ && !practice_.run().IsRunning(), weighted_};
    // These need a history to find entries in; the weighted draw does not, as it also works
    // without misses.
    case CommandId::PracticeWeak:
    case CommandId::PracticeSlow: return {true, !course_ && history_ && !practice_.run().IsRunning(), false};
    default: return {};
  }
}

bool CProExerciseView::RunOwnCommand(int id) {
  if (id != CommandId::WeightedDraw) return false;
  // True though nothing is done: the command is this view's own, and weighted_ must keep matching
  // the sequence on show.
  if (practice_.run().IsRunning() || course_) return true;
  // Flipped first, because DrawItems reads it.
  weighted_ = !weighted_;
  DrawItems();
  StartOnNewItems();
  return true;
}

// A command may have changed what the status line should say.
void CProExerciseView::CommandDone() { UpdateNotice(); }
