#include "ui/article/kt_view.h"

#include <QScrollBar>
#include <algorithm>

#include "core/material/kt_doc.h"
#include "ui/article/coding_hint.h"
#include "ui/article/keystroke_edit.h"

// The view's painting, scrolling, typing and commands are in kt_view_*.cpp.

using namespace kt;

CKtView::CKtView(CKtDoc& doc, const PracticeSettings& settings, PanelSink& panels, QWidget* parent)
    : PracticeView(kArticleView, parent),
      doc_(doc),
      host_(this, doc.folder(), [this] { OnTimer(); }),
      practice_(settings, doc.folder(), doc.charColours, host_, panels, *this) {
  setAccessibleName(QStringLiteral("文章练习"));
  codingHint_ = new CodingHint(this);
  connect(codingHint_, &CodingHint::keyingReady, this, &CKtView::ShowCodingHint);
  HandleSharedCommands(practice_);
  practice_.SetRunObserver(this);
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
  ShowModeChildren();
}

// ---- material and layout ----

void CKtView::OnInitialUpdate() { OnUpdate(); }

void CKtView::OnUpdate() {
  practice_.SetManuscript(doc_.manuscriptText);
  if (!doc_.manuscriptPath.empty()) practice_.SetManuscriptPath(doc_.manuscriptPath);
  codingHint_->SetManuscript(doc_.manuscriptText, doc_.folder());
  // Before its first layout (at start-up, before the window is shown at its
  // size) the view has no width to lay the rows out for: the first layout
  // builds them, once. Rows not built now are built by the next layout.
  if (practice_.entryMode() != kFreeMode && laidOut_)
    RebuildRows();
  else
    rowsBuiltFor_ = -1;
  UpdateComparisonScrollSizes();
  viewport()->update();
}

void CKtView::ApplyLayout() {
  ShowModeChildren();
  const QSize size = viewport()->size();
  rowScrollBar_->setGeometry(size.width() - kRowScrollBarWidth, 0, kRowScrollBarWidth, size.height());
  inputBox_->setGeometry(0, 0, size.width(), size.height());
  layout_ = ComputeLayout(practice_.entryMode(), size.width(), size.height());
  laidOut_ = true;
  if (practice_.entryMode() != kFreeMode && rowsBuiltFor_ != layout_.charsPerRow) RebuildRows();
  UpdatePagerCounts();
  UpdateComparisonScrollSizes();
}

void CKtView::ShowModeChildren() {
  const int mode = practice_.entryMode();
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
  rows_.Build(practice_.manuscript(), layout_.charsPerRow);
  rowsBuiltFor_ = layout_.charsPerRow;
  UpdatePagerCounts();
}

std::size_t CKtView::TypedLength() const {
  const TypedText& typed = practice_.enteredText();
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
  if (practice_.entryMode() != kComparisonMode) {
    bar->setRange(0, 0);
    return;
  }
  const ScrollSizes sizes = ComparisonScrollSizes(practice_.manuscript().size(), layout_);
  bar->setRange(0, std::max(0, sizes.total - viewport()->height()));
  bar->setPageStep(std::max(1, sizes.page));
  bar->setSingleStep(std::max(1, sizes.line));
}

void CKtView::resizeEvent(QResizeEvent* event) {
  PracticeView::resizeEvent(event);
  ApplyLayout();
  BringCaretIntoView();
}
