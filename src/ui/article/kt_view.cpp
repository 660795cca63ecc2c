#include "article/kt_view.h"

#include <QFileDialog>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <ctime>

#include "app/limit_dlg.h"
#include "app/message_box.h"
#include "article/coding_hint.h"
#include "article/keystroke_edit.h"
#include "article/typing_input.h"
#include "article/view_font.h"
#include "common/file_names.h"
#include "frame/command_ids.h"
#include "material/kt_doc.h"
#include "material/manuscript_file.h"
#include "practice/practice_clock.h"
#include "text/gbk.h"

using namespace kt;

namespace {

const QColor kGrey(191, 191, 191);

QColor FromColourRef(std::uint32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

QRect ToQRect(const Rect& r) { return QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1)); }

}  // namespace

CKtView::CKtView(CKtDoc& doc, const PracticeSettings& settings, PanelSink& panels, QWidget* parent)
    : PracticeView(parent),
      doc_(doc),
      host_(this, [this] { OnTimer(); }),
      practice_(settings, doc.charColours, host_, panels, *this) {
  setAccessibleName(QStringLiteral("文章练习"));
  codingHint_ = new CodingHint(this);
  connect(codingHint_, &CodingHint::keyingReady, this, &CKtView::ShowCodingHint);
  limitDlg_ = new CLimitDlg(practice_.limits, this);
  setAttribute(Qt::WA_InputMethodEnabled);
  setFocusPolicy(Qt::StrongFocus);
  viewport()->setAutoFillBackground(false);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setFrameShape(QFrame::NoFrame);

  rowScrollBar_ = new QScrollBar(Qt::Vertical, viewport());
  rowScrollBar_->setRange(0, kPagerRange);
  rowScrollBar_->setAccessibleName(QStringLiteral("文稿翻行"));
  connect(rowScrollBar_, &QScrollBar::actionTriggered, this, &CKtView::OnRowScrollAction);
  inputBox_ = new CKeystrokeEdit(
      [this](const ui::KeyDown& key, std::size_t bytes) { return InputBoxKeyDown(key, bytes); }, viewport());
  askForManuscript = []() -> std::optional<QString> {
    QString path =
        QFileDialog::getOpenFileName(nullptr, QString(), QStringLiteral("*.txt"), QStringLiteral("文本文件 (*.txt)"));
    if (path.isEmpty()) return std::nullopt;
    return path;
  };
  ShowModeChildren();
}

// ---- material and layout ----

void CKtView::OnInitialUpdate() { OnUpdate(); }

void CKtView::OnUpdate() {
  practice_.state.manuscript = doc_.manuscriptText;
  codingHint_->SetManuscript(practice_.state.manuscript);
  if (practice_.state.entryMode != kFreeMode) RebuildRows();
  UpdateComparisonScrollSizes();
  viewport()->update();
}

void CKtView::ApplyLayout() {
  ShowModeChildren();
  const QSize size = viewport()->size();
  rowScrollBar_->setGeometry(size.width() - kRowScrollBarWidth, 0, kRowScrollBarWidth, size.height());
  inputBox_->setGeometry(0, 0, size.width(), size.height());
  layout_ = ComputeLayout(practice_.state.entryMode, size.width(), size.height());
  if (practice_.state.entryMode != kFreeMode && rowsBuiltFor_ != layout_.charsPerRow) RebuildRows();
  UpdatePagerCounts();
  UpdateComparisonScrollSizes();
}

void CKtView::ShowModeChildren() {
  const int mode = practice_.state.entryMode;
  setVerticalScrollBarPolicy(mode == kComparisonMode ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  rowScrollBar_->setVisible(mode == kManuscriptMode);
  if (mode == kFreeMode) {
    inputBox_->setFocus();
  } else {
    inputBox_->setEnabled(false);
    inputBox_->hide();
    setFocus();
  }
}

void CKtView::RebuildRows() {
  rows_.Build(practice_.state.manuscript, layout_.charsPerRow);
  rowsBuiltFor_ = layout_.charsPerRow;
  UpdatePagerCounts();
}

std::size_t CKtView::TypedLength() const {
  const TypedText& typed = practice_.state.enteredText;
  return typed.size() - (typed.HasPendingLead() ? 1 : 0);
}

void CKtView::UpdatePagerCounts() {
  pager_.manuscriptRowCount = static_cast<int>(rows_.Count());
  pager_.typedRowCount = static_cast<int>(rows_.RowOf(TypedLength()));
  pager_.pageRows = layout_.manuscriptPageRows;
  ClampPager(pager_);
  rowScrollBar_->setValue(pager_.thumb);
}

void CKtView::UpdateComparisonScrollSizes() {
  QScrollBar* bar = verticalScrollBar();
  if (practice_.state.entryMode != kComparisonMode) {
    bar->setRange(0, 0);
    return;
  }
  const ScrollSizes sizes = ComparisonScrollSizes(practice_.state.manuscript.size(), layout_);
  bar->setRange(0, std::max(0, sizes.total - viewport()->height()));
  bar->setPageStep(std::max(1, sizes.page));
  bar->setSingleStep(std::max(1, sizes.line));
}

void CKtView::resizeEvent(QResizeEvent* event) {
  PracticeView::resizeEvent(event);
  ApplyLayout();
  BringCaretIntoView();
}

void CKtView::BringCaretIntoView() {
  // The new size moves the caret's row; page as typing does until it shows.
  const std::size_t length = TypedLength();
  if (practice_.state.entryMode == kComparisonMode) {
    QScrollBar* bar = verticalScrollBar();
    const int step = std::max(1, bar->pageStep());
    const int y = ComparisonEndPoint(rows_, length).y - bar->value();
    if (ComparisonNeedsPageDown({0, y}, layout_))
      bar->setValue(bar->value() + std::max(1, (y - 10) / step) * step);
    else if (y < 0)
      bar->setValue(bar->value() - (-y + step - 1) / step * step);
  } else if (practice_.state.entryMode == kManuscriptMode) {
    for (int guard = pager_.typedRowCount + 1; guard > 0; --guard) {
      const Point end = ManuscriptEndPoint(rows_, length, static_cast<std::size_t>(pager_.typedTopRow), layout_);
      if (!ManuscriptNeedsPageDown(end, layout_) || pager_.typedTopRow >= pager_.typedRowCount) break;
      VScroll(kPageDown);
    }
  }
}

// ---- painting ----

ArticleScene CKtView::Scene() const {
  ArticleScene scene;
  scene.entryMode = practice_.state.entryMode;
  scene.manuscript = &practice_.state.manuscript;
  scene.typed = &practice_.state.enteredText.bytes();
  scene.typedLength = TypedLength();
  scene.colours = &doc_.charColours;
  scene.rows = &rows_;
  scene.layout = layout_;
  scene.scrollY = verticalScrollBar()->value();
  scene.pager = pager_;
  return scene;
}

void CKtView::paintEvent(QPaintEvent* event) {
  QPainter painter(viewport());
  const QRect area = event->rect();
  painter.fillRect(area, kGrey);
  if (practice_.state.entryMode == kFreeMode) return;
  painter.setFont(kt::ui::ViewFont());
  const ArticleScene scene = Scene();
  const ArticlePaintPlan plan = PlanArticlePaint(scene, {area.left(), area.top(), area.right() + 1, area.bottom() + 1});
  painter.setPen(Qt::black);
  const int ascent = painter.fontMetrics().ascent();
  for (const PaintCell& cell : plan.cells) {
    const std::string& text = cell.typed ? *scene.typed : *scene.manuscript;
    const int w = cell.width * 8;
    painter.fillRect(cell.x, cell.y, w, kCellHeight, FromColourRef(cell.background));
    const auto b = static_cast<unsigned char>(text[cell.byte]);
    const char32_t u = cell.width == 1 ? gbk::CellToUnicode(b)
                                       : gbk::CellToUnicode(b, static_cast<unsigned char>(text[cell.byte + 1]));
    if (u > 0x20 && u != 0x3000) kt::ui::DrawCellText(painter, cell.x, cell.y, ascent, u);
  }
  for (const PaintLine& line : plan.lines) {
    painter.setPen(QPen(FromColourRef(line.colour), 1));
    painter.drawLine(0, line.y, viewport()->width(), line.y);
  }
  if (!plan.caret) return;
  kt::ui::DrawCaretArrow(painter, plan.caretTip.x, plan.caretTip.y);
  if (!preedit_.isEmpty()) {
    // The input method's composition, drawn beside the caret until it commits.
    const QRect box(plan.caretTip.x + 4, plan.caretTip.y, painter.fontMetrics().horizontalAdvance(preedit_) + 4,
                    kCellHeight);
    painter.fillRect(box, Qt::white);
    painter.setPen(Qt::black);
    painter.drawText(box.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignTop, preedit_);
    painter.drawLine(box.bottomLeft(), box.bottomRight());
  }
}

QPoint CKtView::TypedCellPos(std::size_t i) const {
  if (practice_.state.entryMode == kManuscriptMode) {
    const Point p = ManuscriptTypedPos(rows_, i, static_cast<std::size_t>(pager_.typedTopRow), layout_);
    return {p.x, p.y};
  }
  const Point p = ComparisonEndPoint(rows_, i);
  return {p.x, p.y - verticalScrollBar()->value()};
}

void CKtView::UpdateTypedSpan(std::size_t from, std::size_t to) {
  const QRect cells = ToQRect(TypedSpanRect(Scene(), from, to)).intersected(viewport()->rect());
  viewport()->update(cells);
  typedSpanDue_ += cells;
}

void CKtView::PaintTypedSpanNow() {
  // What a key changed reaches the screen at once, in a paint of its own,
  // before the panels' figures of the same key.
  if (typedSpanDue_.isEmpty()) return;
  const QRegion due = typedSpanDue_;
  typedSpanDue_ = QRegion();
  viewport()->repaint(due);
}

void CKtView::UpdateHalves(bool upper, bool lower) {
  const int w = viewport()->width() - kRowScrollBarWidth;
  if (upper) viewport()->update(0, 0, w, layout_.splitY);
  if (lower) viewport()->update(0, layout_.splitY + 15, w, viewport()->height());
}

void CKtView::IncrementalRepaint() {
  const std::size_t length = TypedLength();
  UpdatePagerCounts();
  UpdateTypedSpan(std::min(paintedLength_, length), std::max(paintedLength_, length));
  paintedLength_ = length;
  if (practice_.state.entryMode == kComparisonMode) {
    Point end = ComparisonEndPoint(rows_, length);
    end.y -= verticalScrollBar()->value();
    if (ComparisonNeedsPageDown(end, layout_)) VScroll(kPageDown);
  } else if (practice_.state.entryMode == kManuscriptMode) {
    const Point end = ManuscriptEndPoint(rows_, length, static_cast<std::size_t>(pager_.typedTopRow), layout_);
    if (ManuscriptNeedsPageDown(end, layout_)) VScroll(kPageDown);
  }
}

void CKtView::BackspaceRepaint() {
  const std::size_t length = TypedLength();
  UpdatePagerCounts();
  UpdateTypedSpan(length, std::max(paintedLength_, length));
  paintedLength_ = length;
  if (practice_.state.entryMode == kComparisonMode) {
    Point end = ComparisonEndPoint(rows_, length);
    end.y -= verticalScrollBar()->value();
    if (ComparisonNeedsLineUp(end)) VScroll(kLineUp);
  } else if (practice_.state.entryMode == kManuscriptMode) {
    const Point end = ManuscriptEndPoint(rows_, length, static_cast<std::size_t>(pager_.typedTopRow), layout_);
    if (ManuscriptNeedsLineUp(end, layout_)) VScroll(kLineUp);
  }
}

void CKtView::RepaintFromTop() {
  // While a run goes on this is a new pass; otherwise the restart.
  if (practice_.stats.running) passCompleted_ = true;
  keysAtByte_.clear();
  paintedLength_ = 0;
  UpdatePagerCounts();
  VScroll(kTop);
  pager_.typedTopRow = 0;
  viewport()->update();
}

void CKtView::TypedTextCleared() {
  // The stop, after its report: how many keys a character took against the
  // fewest the tables allow.
  afterRunLine_ = codingHint_->AfterRunLine(practice_.stats.keystrokes, TypedChars(practice_.stats), paintedLength_,
                                            passCompleted_);
  costliestEntries_ = codingHint_->CostliestEntries(keysAtByte_, 20);
  keysAtByte_.clear();
  keysSinceLastCharacter_ = 0;
  ShowCodingHint();
  paintedLength_ = 0;
  if (inputBox_->isEnabled()) inputBox_->setEnabled(false);
  UpdatePagerCounts();
  viewport()->update();
}

void CKtView::Restarted() {
  passCompleted_ = false;
  afterRunLine_.clear();
  costliestEntries_.clear();
  ShowCodingHint();
  if (!inputBox_->isEnabled() && inputBox_->isVisible()) {
    inputBox_->setEnabled(true);
    inputBox_->clear();
    inputBox_->setFocus();
  }
}

// ---- scrolling ----

void CKtView::VScroll(int code, int thumbPos) {
  const int mode = practice_.state.entryMode;
  if (mode == kComparisonMode) {
    QScrollBar* bar = verticalScrollBar();
    switch (code) {
      case kLineUp: bar->triggerAction(QAbstractSlider::SliderSingleStepSub); break;
      case kLineDown: bar->triggerAction(QAbstractSlider::SliderSingleStepAdd); break;
      case kPageUp: bar->triggerAction(QAbstractSlider::SliderPageStepSub); break;
      case kPageDown: bar->triggerAction(QAbstractSlider::SliderPageStepAdd); break;
      case kThumbTrack: bar->setValue(thumbPos); break;
      case kTop: bar->setValue(0); break;
      default: break;
    }
  } else if (mode == kManuscriptMode) {
    const PagerChange change = ScrollPager(pager_, code, thumbPos);
    rowScrollBar_->setValue(pager_.thumb);
    UpdateHalves(change.upper, change.lower);
  }
}

void CKtView::OnRowScrollAction(int action) {
  int code = -1;
  switch (action) {
    case QAbstractSlider::SliderSingleStepSub: code = kLineUp; break;
    case QAbstractSlider::SliderSingleStepAdd: code = kLineDown; break;
    case QAbstractSlider::SliderPageStepSub: code = kPageUp; break;
    case QAbstractSlider::SliderPageStepAdd: code = kPageDown; break;
    case QAbstractSlider::SliderMove: code = kThumbTrack; break;
    default: break;
  }
  if (code < 0) return;
  const PagerChange change = ScrollPager(pager_, code, rowScrollBar_->sliderPosition());
  rowScrollBar_->setSliderPosition(pager_.thumb);
  UpdateHalves(change.upper, change.lower);
}

void CKtView::scrollContentsBy(int, int) { viewport()->update(); }

void CKtView::wheelEvent(QWheelEvent* event) {
  if (practice_.state.entryMode != kManuscriptMode) return PracticeView::wheelEvent(event);
  const int steps = event->angleDelta().y() / 40;
  for (int i = 0; i < std::abs(steps); ++i) VScroll(steps > 0 ? kLineUp : kLineDown);
  event->accept();
}

// ---- typing ----

bool CKtView::focusNextPrevChild(bool) { return false; }  // Tab is a character here

void CKtView::keyPressEvent(QKeyEvent* event) {
  OnKeyDown(ui::KeyDownFromEvent(*event));
  if (!ui::FeedKeyPress(*event, [this](unsigned char c) { OnChar(c); })) PracticeView::keyPressEvent(event);
  PaintTypedSpanNow();
}

void CKtView::OnKeyDown(const ui::KeyDown& key) {
  if (practice_.ViewKeyDown(key.vk, key.flags) == KeyDownFilter::Outcome::Counted) ++keysSinceLastCharacter_;
}

bool CKtView::InputBoxKeyDown(const ui::KeyDown& key, std::size_t textBytes) {
  const auto outcome = practice_.InputBoxKeyDown(key.vk, key.flags, textBytes);
  emit commandStatesChanged();
  return outcome == KeyDownFilter::Outcome::Counted;
}

void CKtView::inputMethodEvent(QInputMethodEvent* event) {
  const QString previous = preedit_;
  preedit_ = event->preeditString();
  for (char b : ui::CharBytesForCommit(event->commitString())) OnChar(static_cast<unsigned char>(b));
  if (preedit_ != previous) UpdateTypedSpan(TypedLength(), TypedLength() + 64);
  PaintTypedSpanNow();
  event->accept();
}

QVariant CKtView::inputMethodQuery(Qt::InputMethodQuery query) const {
  switch (query) {
    case Qt::ImEnabled: return practice_.state.entryMode != kFreeMode;
    case Qt::ImCursorRectangle: return QRect(TypedCellPos(TypedLength()) + QPoint(8, 0), QSize(16, kCellHeight));
    case Qt::ImHints: return static_cast<int>(Qt::ImhNoPredictiveText);
    default: return PracticeView::inputMethodQuery(query);
  }
}

void CKtView::OnChar(unsigned char c) {
  const std::size_t before = TypedLength();
  practice_.OnChar(c);
  NoteKeysOfTypedText(before, TypedLength());
  ShowCodingHint();
  emit commandStatesChanged();
}

void CKtView::OnTimer() {
  practice_.OnTimer();
  emit commandStatesChanged();
}

// ---- commands ----

CommandState CKtView::QueryCommand(int id) const {
  const PracticeStats& s = practice_.stats;
  switch (id) {
    case CommandId::ChooseManuscript:
    case CommandId::PracticeWeak: return {true, !s.running && practice_.state.entryMode != kFreeMode, false};
    case CommandId::Stop: return {true, practice_.CanStop(), false};
    case CommandId::IgnoreErrors: return {true, true, s.ignoreErrors};
    case CommandId::SetLimits: return {true, true, false};
    case CommandId::Restart: return {true, practice_.CanRestart(), false};
    case CommandId::LoopPractice: return {true, true, practice_.state.loopPractice};
    case CommandId::ManuscriptMode: return {true, practice_.CanSwitchTo(kManuscriptMode), false};
    case CommandId::ComparisonMode: return {true, practice_.CanSwitchTo(kComparisonMode), false};
    case CommandId::FreeMode: return {true, practice_.CanSwitchTo(kFreeMode), false};
    case CommandId::CodingHint: return {true, true, hintOn_};
    default: return {};
  }
}

void CKtView::RunCommand(int id) {
  switch (id) {
    case CommandId::Stop: practice_.StopPractice(); break;
    case CommandId::IgnoreErrors: practice_.ToggleIgnoreErrors(); break;
    case CommandId::SetLimits: SetLimits(); break;
    case CommandId::Restart: practice_.RestartPractice(); break;
    case CommandId::LoopPractice: practice_.ToggleLoopPractice(); break;
    case CommandId::ManuscriptMode: UseManuscriptMode(); break;
    case CommandId::ComparisonMode: UseComparisonMode(); break;
    case CommandId::FreeMode: UseFreeMode(); break;
    case CommandId::CodingHint: hintOn_ = !hintOn_; break;
    default: return;
  }
  ShowCodingHint();
  emit commandStatesChanged();
}

void CKtView::SetLimits() {
  // The tick goes on while the dialog is open; a limit already passed stops
  // the run at the next tick or counted character.
  limitDlg_->DoModal();
}

void CKtView::UseManuscriptMode() { SwitchToManuscriptLayout(kManuscriptMode); }

void CKtView::UseComparisonMode() { SwitchToManuscriptLayout(kComparisonMode); }

void CKtView::SwitchToManuscriptLayout(int mode) {
  practice_.state.entryMode = mode;
  if (practice_.state.manuscript.empty() && !ChooseManuscript()) {
    // Cancelled, or the file could not be read: back to free mode.
    practice_.state.entryMode = kFreeMode;
    ShowModeChildren();
    viewport()->update();
    return;
  }
  rowsBuiltFor_ = -1;
  ApplyLayout();
  viewport()->update();
}

void CKtView::UseFreeMode() {
  practice_.state.entryMode = kFreeMode;
  inputBox_->setEnabled(true);
  inputBox_->show();
  inputBox_->clear();
  ApplyLayout();
  inputBox_->setFocus();
  practice_.ClearForFreeMode();
  viewport()->update();
}

bool CKtView::ChooseManuscript() {
  std::optional<QString> path = askForManuscript();
  if (!path) return false;
  const std::string name = ui::FileSystemPath(*path);
  FileRead read = ReadMaterialFile(name);
  if (read.status != FileRead::Ok) {
    host_.ShowFileError(DescribeReadFailure(name, read));
    return false;
  }
  LoadManuscriptText(read.bytes);
  return true;
}

void CKtView::LoadManuscriptText(std::string_view bytes) {
  doc_.ReadManuscript(bytes);
  practice_.state.manuscript = doc_.manuscriptText;
  codingHint_->SetManuscript(practice_.state.manuscript);
}

// ---- the coding coach ----

void CKtView::NoteKeysOfTypedText(std::size_t before, std::size_t after) {
  // The keys pressed since the last character belong to the character(s)
  // now typed; the keys of characters taken back go to what replaces them.
  if (after > before) {
    keysAtByte_.resize(after, 0);
    keysAtByte_[before] = static_cast<std::uint16_t>(std::min(keysSinceLastCharacter_, 0xFFFF));
    keysSinceLastCharacter_ = 0;
  } else if (after < before && after < keysAtByte_.size()) {
    for (std::size_t i = after; i < keysAtByte_.size(); ++i) keysSinceLastCharacter_ += keysAtByte_[i];
    keysAtByte_.resize(after);
  }
}

void CKtView::ShowCodingHint() {
  QString text;
  if (!practice_.stats.acceptingInput)
    text = afterRunLine_;
  else if (hintOn_ && practice_.state.entryMode != kFreeMode)
    text = codingHint_->HintAt(TypedLength());
  if (text == shownStatus_) return;
  shownStatus_ = text;
  emit statusText(text, text == afterRunLine_ ? costliestEntries_.join(QLatin1Char('\n')) : QString());
}
