// The article view's painting: the cells and lines of the paint plan, the
// caret and the input method's composition, and the repaints the practice
// asks for as the typed text grows, shrinks or starts again.

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

#include "core/material/kt_doc.h"
#include "core/text/gbk.h"
#include "ui/article/coding_hint.h"
#include "ui/article/keystroke_edit.h"
#include "ui/article/kt_view.h"
#include "ui/common/view_font.h"

using namespace kt;

namespace {

const QColor kGrey(191, 191, 191);

QColor FromColourRef(std::uint32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

QRect ToQRect(const Rect& r) { return QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1)); }

// The entries where a run spent the most keys above the fewest, listed after it.
constexpr std::size_t kCostliestShown = 20;

}  // namespace

// ---- painting ----

ArticleScene CKtView::Scene() const {
  ArticleScene scene;
  scene.entryMode = practice_.entryMode();
  scene.manuscript = &practice_.manuscript();
  scene.typed = &practice_.enteredText().bytes();
  scene.typedLength = TypedLength();
  scene.marks = &doc_.charColours;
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
  if (practice_.entryMode() == kFreeMode) return;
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
  if (practice_.entryMode() == kManuscriptMode) {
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
  if (practice_.entryMode() == kComparisonMode) {
    Point end = ComparisonEndPoint(rows_, length);
    end.y -= verticalScrollBar()->value();
    if (ComparisonNeedsPageDown(end, layout_)) VScroll(kPageDown);
  } else if (practice_.entryMode() == kManuscriptMode) {
    const Point end = ManuscriptEndPoint(rows_, length, static_cast<std::size_t>(pager_.typedTopRow), layout_);
    if (ManuscriptNeedsPageDown(end, layout_)) VScroll(kPageDown);
  }
}

void CKtView::BackspaceRepaint() {
  const std::size_t length = TypedLength();
  UpdatePagerCounts();
  UpdateTypedSpan(length, std::max(paintedLength_, length));
  paintedLength_ = length;
  if (practice_.entryMode() == kComparisonMode) {
    Point end = ComparisonEndPoint(rows_, length);
    end.y -= verticalScrollBar()->value();
    if (ComparisonNeedsLineUp(end)) VScroll(kLineUp);
  } else if (practice_.entryMode() == kManuscriptMode) {
    const Point end = ManuscriptEndPoint(rows_, length, static_cast<std::size_t>(pager_.typedTopRow), layout_);
    if (ManuscriptNeedsLineUp(end, layout_)) VScroll(kLineUp);
  }
}

void CKtView::RepaintFromTop() {
  // While a run goes on this is a new pass; otherwise the restart.
  if (practice_.run().IsRunning()) passCompleted_ = true;
  keysAtByte_.clear();
  paintedLength_ = 0;
  UpdatePagerCounts();
  VScroll(kTop);
  pager_.typedTopRow = 0;
  viewport()->update();
}

void CKtView::RunFinished(const RunRecord& run) {
  // Told before the typed text is cleared: what was typed is still known.
  if (!runObserver_) return;
  RunRecord coached = run;
  coached.bestKeysPerChar = codingHint_->BestKeysPerChar(paintedLength_, passCompleted_);
  coached.overspends = codingHint_->Costliest(keysAtByte_, kCostliestShown);
  runObserver_->RunFinished(coached);
}

void CKtView::TypedTextCleared() {
  // The stop, after its report: how many keys a character took against the
  // fewest the tables allow.
  afterRunLine_ = codingHint_->AfterRunLine(practice_.stats().keystrokes, TypedChars(practice_.stats()), paintedLength_,
                                            passCompleted_);
  costliestEntries_ = codingHint_->CostliestEntries(keysAtByte_, kCostliestShown);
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
