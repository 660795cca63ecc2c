/*
 * Feeds key-downs and typed bytes to the practice run and paints what the run reports back through
 * its painter callbacks. A repaint step only marks the changed cells; InputHandled then paints
 * them at once and, when a byte came in, refreshes the status line after them. The scroller keeps
 * the rows, layout and scroll position, which are gathered into a scene for painting. A new
 * manuscript is keyed by a worker, and the coach has no keying for it until the worker reports.
 * paintedLength_ carries the typed length from one repaint step to the next, so a step covers just
 * the difference.
 */
#include "ui/article/kt_view.h"

#include <QInputMethodEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>
#include <cstdlib>

#include "core/material/kt_doc.h"
#include "ui/article/keying_worker.h"
#include "ui/article/keystroke_edit.h"
#include "ui/common/cell_painter.h"
#include "ui/common/command_table.h"

using namespace kt;

namespace {

const QColor kGrey(191, 191, 191);

// Red sits in the lowest byte: 0x0000FF gives QColor(255, 0, 0), not blue.
QColor FromColourRef(std::uint32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

// The core's right and bottom lie just outside the rectangle, while QRect's corner points lie
// inside it: left 0 and right 16 become columns 0 to 15, width 16.
QRect ToQRect(const Rect& r) { return QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1)); }

}  // namespace

// Members are built in the header's order: host_ before practice_, which takes it, and practice_
// before scroller_. Keep that order when adding fields.
CKtView::CKtView(CKtDoc& doc, const PracticeSettings& settings, PanelSink& panels, QWidget* parent)
    : PracticeView(kArticleView, parent),
      doc_(doc),
      host_(this, doc.folder(), [this] { OnTimer(); }),
      practice_(settings, doc.folder(), doc.charColours, host_, panels, *this),
      scroller_(*this, practice_) {
  setAccessibleName(QStringLiteral("文章练习"));
  keyingWorker_ = new KeyingWorker(this);
  connect(keyingWorker_, &KeyingWorker::keyingReady, this, &CKtView::KeyingReady);
  HandleSharedCommands(practice_);
  practice_.SetRunObserver(this);
  setAttribute(Qt::WA_InputMethodEnabled);
  setFocusPolicy(Qt::StrongFocus);
  viewport()->setAutoFillBackground(false);
  // The paint fills every pixel it is asked for: nothing beneath the view is
  // painted first when a key repaints a few cells.
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
  settle_ = new kt::ui::ScreenSettle(viewport());
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setFrameShape(QFrame::NoFrame);
  // A child of the viewport, so that it covers the painted cells in free mode. Its keys come back
  // through InputBoxKeyDown instead of OnKeyDown.
  inputBox_ = new CKeystrokeEdit(
      [this](const ui::KeyDown& key, std::size_t bytes) { return InputBoxKeyDown(key, bytes); }, viewport());
  // Needs inputBox_ to exist, since every mode either focuses or hides it.
  ShowModeChildren();
}

// ---- material and layout ----

void CKtView::OnInitialUpdate() { OnUpdate(); }

void CKtView::OnUpdate() {
  practice_.SetManuscript(doc_.manuscriptText);
  if (!doc_.manuscriptPath.empty()) practice_.SetManuscriptPath(doc_.manuscriptPath);
  // The old keying belongs to the old text, so it is dropped before the worker starts; KeyingReady
  // sets the new one.
  coach_.SetKeying(nullptr);
  keyingWorker_->Start(doc_.manuscriptText, doc_.folder());
  scroller_.ManuscriptChanged();
  viewport()->update();
}

void CKtView::ApplyLayout() {
  ShowModeChildren();
  inputBox_->setGeometry(0, 0, viewport()->width(), viewport()->height());
  scroller_.ApplyLayout();
}

// In free mode this only moves the focus. Enabling is left to UseFreeMode and Restarted, so a
// resize after a stop does not reopen the disabled box.
void CKtView::ShowModeChildren() {
  scroller_.ShowBarsForMode();
  if (practice_.entryMode() == kFreeMode) {
    inputBox_->setFocus();
  } else {
    inputBox_->setEnabled(false);
    inputBox_->hide();
    setFocus();
  }
}

void CKtView::resizeEvent(QResizeEvent* event) {
  PracticeView::resizeEvent(event);
  // The caret can only be brought into view once the layout fits the new size.
  ApplyLayout();
  scroller_.BringCaretIntoView();
}

void CKtView::wheelEvent(QWheelEvent* event) {
  if (practice_.entryMode() != kManuscriptMode) return PracticeView::wheelEvent(event);
  // A usual wheel notch of 120 gives 120 / 40 = 3 line steps; a positive delta scrolls up.
  const int steps = event->angleDelta().y() / 40;
  for (int i = 0; i < std::abs(steps); ++i)
    scroller_.Scroll(steps > 0 ? ScrollRequest::LineUp : ScrollRequest::LineDown);
  event->accept();
}

// ---- painting ----

ArticleScene CKtView::Scene() const {
  // Manuscript, typed text, marks and rows are borrowed by pointer, so a scene is built afresh for
  // each use and must not outlive a change to them.
  ArticleScene scene;
  scene.entryMode = practice_.entryMode();
  scene.manuscript = &practice_.manuscript();
  scene.typed = &practice_.enteredText().bytes();
  scene.typedLength = scroller_.TypedLength();
  scene.marks = &doc_.charColours;
  scene.rows = &scroller_.rows();
  scene.layout = scroller_.layout();
  scene.scrollY = scroller_.scrollY();
  scene.pager = scroller_.pager();
  return scene;
}

void CKtView::paintEvent(QPaintEvent* event) {
  QPainter painter(viewport());
  const QRect area = event->rect();
  // Comes before the free-mode return: the viewport is marked opaque, so Qt clears nothing beneath
  // this paint in any mode.
  painter.fillRect(area, kGrey);
  if (practice_.entryMode() == kFreeMode) return;
  // Must precede Scene() and the plan, which read the scroller's rows.
  scroller_.LayOutShownRows();
  ui::CellPainter cells(painter);
  const ArticleScene scene = Scene();
  // QRect's right() and bottom() are the last pixels inside, so one is added to get the core's
  // exclusive edges.
  const ArticlePaintPlan plan = PlanArticlePaint(scene, {area.left(), area.top(), area.right() + 1, area.bottom() + 1});
  for (const PaintCell& cell : plan.cells) {
    const std::string& text = cell.typed ? *scene.typed : *scene.manuscript;
    cells.Cell(cell.x, cell.y, cell.width, FromColourRef(cell.background), text.data() + cell.byte);
  }
  for (const PaintLine& line : plan.lines) {
    painter.setPen(QPen(FromColourRef(line.colour), 1));
    painter.drawLine(0, line.y, viewport()->width(), line.y);
  }
  if (!plan.caret) return;
  // Drawn after the cells and lines so that neither covers the caret or the composition.
  cells.Caret(plan.caretTip.x, plan.caretTip.y);
  cells.Composition(plan.caretTip.x, plan.caretTip.y, preedit());
}

void CKtView::UpdateTypedSpan(std::size_t from, std::size_t to) {
  // The span's rectangle is worked out from the rows, so they must reach the end of the span
  // first.
  scroller_.LayOutThrough(to);
  const QRect cells = ToQRect(TypedSpanRect(Scene(), from, to)).intersected(viewport()->rect());
  viewport()->update(cells);
  // update() alone would wait for the event loop; the region is also collected here for
  // PaintTypedSpanNow.
  typedSpanDue_ += cells;
}

void CKtView::PaintTypedSpanNow() {
  // What a key changed reaches the screen at once, in a paint of its own,
  // before the panels' figures of the same key.
  if (typedSpanDue_.isEmpty()) return;
  // Taken and emptied before the repaint, so cells marked while it runs are kept for the next
  // call.
  const QRegion due = typedSpanDue_;
  typedSpanDue_ = QRegion();
  viewport()->repaint(due);
  settle_->PaintedNow(due);
}

// ---- the practice's painter ----

void CKtView::IncrementalRepaint() {
  const std::size_t length = scroller_.TypedLength();
  scroller_.UpdatePagerCounts();
  // With 10 bytes painted and 12 typed, bytes 10 and 11 are repainted. Taking min and max keeps
  // the span in order if the text has become shorter.
  UpdateTypedSpan(std::min(paintedLength_, length), std::max(paintedLength_, length));
  paintedLength_ = length;
  scroller_.FollowTyping();
}

void CKtView::BackspaceRepaint() {
  const std::size_t length = scroller_.TypedLength();
  scroller_.UpdatePagerCounts();
  // The text has shrunk, so the span starts at its new end: going from 12 to 10 repaints bytes 10
  // and 11, now untyped.
  UpdateTypedSpan(length, std::max(paintedLength_, length));
  paintedLength_ = length;
  scroller_.FollowTakeBack();
}

void CKtView::RepaintFromTop() {
  // While a run goes on this is a new pass; otherwise the restart.
  if (practice_.run().IsRunning()) coach_.PassCompleted();
  paintedLength_ = 0;
  scroller_.BackToTop();
  viewport()->update();
}

void CKtView::RunStopped() {
  // The coach's figures of the run, once, for the record and the status bar.
  const PracticeStats& stats = practice_.stats();
  // Relies on paintedLength_ still holding the run's typed length; TypedTextCleared zeroes it.
  coach_.RunStopped(stats.keystrokes, TypedChars(stats), paintedLength_);
  const std::optional<double> fewest = coach_.lastRun().bestKeysPerChar;
  // -1 stands for a missing fewest figure, when the coach could not work one out.
  afterRunFigures_ =
      AfterRunFigures(practice_.run().times().Figures(stats.elapsedSeconds, TypedChars(stats), fewest.value_or(-1)));
}

void CKtView::RunFinished(const RunRecord& run) {
  // Told before the typed text is cleared: what was typed is still known.
  if (!runObserver_) return;
  // The record comes in const, so the coach's figures go into a copy. They are read from
  // lastRun(), which RunStopped must have filled for this run.
  RunRecord coached = run;
  coached.bestKeysPerChar = coach_.lastRun().bestKeysPerChar;
  coached.overspends = coach_.lastRun().overspends;
  runObserver_->RunFinished(coached);
}

void CKtView::TypedTextCleared() {
  // The stop, after its report: the status line shows how many keys a
  // character took against the fewest the tables allow.
  coach_.TypedTextCleared();
  ShowCodingHint();
  paintedLength_ = 0;
  // Disabled but left visible: Restarted recognises a stopped free-mode box by just that pair of
  // states.
  if (inputBox_->isEnabled()) inputBox_->setEnabled(false);
  scroller_.UpdatePagerCounts();
  viewport()->update();
}

void CKtView::KeysReset() { coach_.KeysReset(); }

void CKtView::Restarted() {
  coach_.Restart();
  ShowCodingHint();
  // In the manuscript modes the box is hidden, so this reopens it only in free mode after a stop.
  if (!inputBox_->isEnabled() && inputBox_->isVisible()) {
    inputBox_->setEnabled(true);
    inputBox_->clear();
    inputBox_->setFocus();
  }
}

// ---- typing ----

void CKtView::OnKeyDown(const ui::KeyDown& key) {
  // The coach's key count follows the filter's verdict, so both agree on which keys count; a
  // swallowed key changes nothing.
  switch (practice_.ViewKeyDown(key.vk, key.flags, key.ageMs)) {
    case KeyDownFilter::Outcome::Counted: coach_.KeyCounted(); break;
    case KeyDownFilter::Outcome::TakenBack: coach_.KeyTakenBack(); break;
    case KeyDownFilter::Outcome::Swallowed: break;
  }
}

bool CKtView::InputBoxKeyDown(const ui::KeyDown& key, std::size_t textBytes) {
  const auto outcome = practice_.InputBoxKeyDown(key.vk, key.flags, textBytes, key.ageMs);
  PracticeStepDone();
  // Only a counted key goes on to the box's own editing; one taken back or swallowed leaves its
  // text alone.
  return outcome == KeyDownFilter::Outcome::Counted;
}

void CKtView::OnChar(unsigned char c) {
  // Read before the practice handles the byte, since the coach needs the length on both sides of
  // the change.
  const std::size_t before = scroller_.TypedLength();
  practice_.OnChar(c);
  coach_.TypedTextChanged(before, scroller_.TypedLength());
  // The status line follows once the key's cells are on the screen
  // (InputHandled), once for all the bytes of a commit.
  hintDue_ = true;
  PracticeStepDone();
}

void CKtView::OnTimer() {
  practice_.OnTimer();
  PracticeStepDone();
}

void CKtView::CompositionChanged(bool changed) {
  // The composition is drawn beside the caret, over cells not yet typed, so a span of 64 bytes
  // past the typed end is marked to draw it or wipe it.
  if (changed) UpdateTypedSpan(scroller_.TypedLength(), scroller_.TypedLength() + 64);
}

void CKtView::InputHandled() {
  PaintTypedSpanNow();
  if (!hintDue_) return;
  hintDue_ = false;
  ShowCodingHint();
}

QVariant CKtView::inputMethodQuery(Qt::InputMethodQuery query) const {
  switch (query) {
    // In free mode the input box takes the composition itself.
    case Qt::ImEnabled: return practice_.entryMode() != kFreeMode;
    case Qt::ImCursorRectangle:
      return QRect(TypedCellPos(scroller_.TypedLength()) + QPoint(8, 0), QSize(16, kCellHeight));
    case Qt::ImHints: return static_cast<int>(Qt::ImhNoPredictiveText);
    default: return PracticeView::inputMethodQuery(query);
  }
}

// ---- the coding coach ----

void CKtView::KeyingReady(std::shared_ptr<const CoachKeying> keying) {
  coach_.SetKeying(std::move(keying));
  // The keying may arrive in the middle of a run, so the line is refreshed without waiting for a
  // key.
  ShowCodingHint();
}

QStringList CKtView::costliestEntries() const {
  QStringList lines;
  for (const std::string& line : coach_.lastRun().overspendLines) lines << QString::fromStdString(line);
  return lines;
}

void CKtView::ShowCodingHint() {
  // After a stop the figures show whether or not the hint is switched on; hintOn_ matters only
  // while input is accepted.
  if (!practice_.run().AcceptsInput()) {
    // The coach's line as it stands, the run's typing figures after it.
    const std::string& coached = coach_.lastRun().afterRunLine;
    const std::string line = coached.empty() ? afterRunFigures_ : coached + "；" + afterRunFigures_;
    ShowStatusLine(QString::fromStdString(line), costliestEntries().join(QLatin1Char('\n')));
  } else if (hintOn_ && practice_.entryMode() != kFreeMode) {
    ShowStatusLine(QString::fromStdString(coach_.HintAt(scroller_.TypedLength())));
  } else {
    ShowStatusLine(QString());
  }
}

// ---- commands ----

CommandState CKtView::QueryOwnCommand(int id) const {
  switch (id) {
    case CommandId::ChooseManuscript:
    case CommandId::PracticeWeak:
    case CommandId::PracticeSlow:
      // The text cannot be changed under a running practice, and free mode does not use one.
      return {true, !practice_.run().IsRunning() && practice_.entryMode() != kFreeMode, false};
    case CommandId::ManuscriptMode: return {true, practice_.CanSwitchTo(kManuscriptMode), false};
    case CommandId::ComparisonMode: return {true, practice_.CanSwitchTo(kComparisonMode), false};
    case CommandId::FreeMode: return {true, practice_.CanSwitchTo(kFreeMode), false};
    case CommandId::CodingHint: return {true, true, hintOn_};
    default: return {};
  }
}

bool CKtView::RunOwnCommand(int id) {
  switch (id) {
    case CommandId::ManuscriptMode: UseManuscriptMode(); break;
    case CommandId::ComparisonMode: UseComparisonMode(); break;
    case CommandId::FreeMode: UseFreeMode(); break;
    case CommandId::CodingHint: hintOn_ = !hintOn_; break;
    // ChooseManuscript, PracticeWeak and PracticeSlow get their state above but are not carried
    // out here, so they also return false.
    default: return false;
  }
  return true;
}

// Makes a toggled hint appear or vanish at once, as the command itself only flips the flag.
void CKtView::CommandDone() { ShowCodingHint(); }

void CKtView::UseManuscriptMode() { SwitchToManuscriptLayout(kManuscriptMode); }

void CKtView::UseComparisonMode() { SwitchToManuscriptLayout(kComparisonMode); }

void CKtView::SwitchToManuscriptLayout(int mode) {
  practice_.SetEntryMode(doc_.EntryModeFor(mode));
  // The document may answer with another mode than the one asked for, so the mode is read back
  // from the practice.
  if (practice_.entryMode() == kFreeMode) {
    ShowModeChildren();
    viewport()->update();
    return;
  }
  // Rows laid out for the former mode must go before ApplyLayout works on the new one.
  scroller_.ForgetRows();
  ApplyLayout();
  viewport()->update();
}

void CKtView::UseFreeMode() {
  practice_.SetEntryMode(kFreeMode);
  inputBox_->setEnabled(true);
  inputBox_->show();
  inputBox_->clear();
  // Needs the mode already set: in any other mode ShowModeChildren would disable and hide the box
  // again.
  ApplyLayout();
  inputBox_->setFocus();
  practice_.ClearForFreeMode();
  viewport()->update();
}
