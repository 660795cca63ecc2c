#include "article/kt_view.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <ctime>

#include "app/limits_dialog.h"
#include "app/message_box.h"
#include "article/typing_input.h"
#include "frame/command_ids.h"
#include "article/view_font.h"
#include "material/kt_doc.h"
#include "practice/practice_clock.h"
#include "text/gbk.h"

using namespace kt;

namespace {

constexpr int kLeft = 10;
constexpr int kManuscriptTop = 10;
constexpr int kTypedTop = 27;
constexpr int kRowPitch = 34;
constexpr int kCellHeight = 16;
const QColor kGrey(191, 191, 191);

QColor FromColourRef(std::uint32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

void DrawCell(QPainter& painter, int x, int y, const std::string& text, std::size_t i, std::size_t width,
              const QColor& background) {
  const int w = static_cast<int>(width) * 8;
  painter.fillRect(x, y, w, kCellHeight, background);
  char32_t u = width == 1 ? gbk::CellToUnicode(static_cast<unsigned char>(text[i]))
                          : gbk::CellToUnicode(static_cast<unsigned char>(text[i]),
                                               static_cast<unsigned char>(text[i + 1]));
  if (u < 0x20) return;  // control bytes show as an empty cell
  painter.drawText(QRect(x, y, w, kCellHeight), Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip,
                   QString::fromUcs4(&u, 1));
}

void DrawCaretArrow(QPainter& painter, int x, int y) {
  painter.setPen(QPen(QColor(0, 0, 255), 1));
  painter.drawLine(x, y, x, y + 15);
  painter.drawLine(x, y, x - 3, y + 3);
  painter.drawLine(x, y, x + 3, y + 3);
}

}  // namespace

CKtView::CKtView(CKtDoc& doc, const PracticeSettings& settings, PanelSink& panels, QWidget* parent)
    : PracticeView(parent), doc_(doc), practice_(settings, doc.charColours, *this, panels, *this) {
  setAccessibleName(QStringLiteral("文章练习"));
  setAttribute(Qt::WA_InputMethodEnabled);
  setFocusPolicy(Qt::StrongFocus);
  viewport()->setAutoFillBackground(false);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setFrameShape(QFrame::NoFrame);
  tick_.setInterval(kTickMilliseconds);
  tick_.setTimerType(Qt::PreciseTimer);
  connect(&tick_, &QTimer::timeout, this, &CKtView::OnTimer);
}

void CKtView::OnInitialUpdate() { OnUpdate(); }

void CKtView::OnUpdate() {
  practice_.state.manuscript = doc_.manuscriptText;
  RebuildRows();
  verticalScrollBar()->setValue(0);
  viewport()->update();
}

void CKtView::ApplyLayout() {
  charsPerRow_ = std::max(1, (viewport()->width() - 30) / 8);
  RebuildRows();
}

void CKtView::RebuildRows() {
  rowStarts_.assign(1, 0);
  const std::string& text = practice_.state.manuscript;
  std::size_t rowStart = 0, i = 0;
  while (i < text.size()) {
    i += gbk::IsLeadByte(static_cast<unsigned char>(text[i])) ? 2 : 1;
    if (i - rowStart >= static_cast<std::size_t>(charsPerRow_) && i < text.size()) {
      rowStart = i;
      rowStarts_.push_back(i);
    }
  }
  const int rows = static_cast<int>(rowStarts_.size());
  const int total = kManuscriptTop + rows * kRowPitch + kRowPitch;
  verticalScrollBar()->setRange(0, std::max(0, total - viewport()->height()));
  verticalScrollBar()->setPageStep(std::max(kRowPitch, viewport()->height() - 32));
  verticalScrollBar()->setSingleStep(kRowPitch);
}

std::size_t CKtView::RowOf(std::size_t bytePos) const {
  auto it = std::upper_bound(rowStarts_.begin(), rowStarts_.end(), bytePos);
  return static_cast<std::size_t>(it - rowStarts_.begin()) - 1;
}

QPoint CKtView::PagePos(std::size_t bytePos, int rowOffsetY) const {
  std::size_t row = RowOf(bytePos);
  int x = kLeft + static_cast<int>(bytePos - rowStarts_[row]) * 8;
  int y = rowOffsetY + static_cast<int>(row) * kRowPitch;
  return {x, y};
}

QPoint CKtView::TypedCellPos(std::size_t i) const {
  // After a full row the caret stands at the start of the next row.
  return PagePos(i, kTypedTop) - QPoint(0, verticalScrollBar()->value());
}

void CKtView::paintEvent(QPaintEvent* event) {
  QPainter painter(viewport());
  const QRect area = event->rect();
  painter.fillRect(area, kGrey);
  painter.setFont(kt::ui::ViewFont());
  painter.setPen(Qt::black);

  const int offset = verticalScrollBar()->value();
  const std::string& manuscript = practice_.state.manuscript;
  const std::string& typed = practice_.state.enteredText.bytes();
  const std::size_t typedWhole = typed.size() - (practice_.state.enteredText.HasPendingLead() ? 1 : 0);
  const int firstRow = std::max(0, (area.top() + offset - kManuscriptTop) / kRowPitch);
  const int lastRow = (area.bottom() + offset - kManuscriptTop) / kRowPitch;

  for (int row = firstRow; row <= lastRow && row < static_cast<int>(rowStarts_.size()); ++row) {
    const std::size_t start = rowStarts_[row];
    const std::size_t end = row + 1 < static_cast<int>(rowStarts_.size()) ? rowStarts_[row + 1] : manuscript.size();
    const int yManuscript = kManuscriptTop + row * kRowPitch - offset;
    const int yTyped = kTypedTop + row * kRowPitch - offset;
    int x = kLeft;
    for (std::size_t i = start; i < end;) {
      std::size_t w = gbk::IsLeadByte(static_cast<unsigned char>(manuscript[i])) && i + 1 < manuscript.size() ? 2 : 1;
      DrawCell(painter, x, yManuscript, manuscript, i, w, kGrey);
      x += static_cast<int>(w) * 8;
      i += w;
    }
    x = kLeft;
    // The last row also shows a typed character that runs past the manuscript.
    const std::size_t typedEnd = row + 1 == static_cast<int>(rowStarts_.size()) ? typedWhole : std::min(end, typedWhole);
    for (std::size_t i = start; i < typedEnd;) {
      std::size_t w = gbk::IsLeadByte(static_cast<unsigned char>(typed[i])) && i + 1 < typed.size() ? 2 : 1;
      const std::uint32_t colour = i < doc_.charColours.size() ? doc_.charColours[i] : kRightColour;
      DrawCell(painter, x, yTyped, typed, i, w, FromColourRef(colour));
      x += static_cast<int>(w) * 8;
      i += w;
    }
  }

  if (!practice_.stats.acceptingInput) return;
  const QPoint caret = TypedCellPos(typedWhole);
  DrawCaretArrow(painter, caret.x() + 4, caret.y());
  if (!preedit_.isEmpty()) {
    // The input method's composition, drawn beside the caret until it commits.
    const QRect box(caret.x() + 8, caret.y(), painter.fontMetrics().horizontalAdvance(preedit_) + 4, kCellHeight);
    painter.fillRect(box, Qt::white);
    painter.setPen(Qt::black);
    painter.drawText(box.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignTop, preedit_);
    painter.drawLine(box.bottomLeft(), box.bottomRight());
  }
}

void CKtView::resizeEvent(QResizeEvent* event) {
  PracticeView::resizeEvent(event);
  ApplyLayout();
}

void CKtView::scrollContentsBy(int, int) { viewport()->update(); }

bool CKtView::focusNextPrevChild(bool) { return false; }  // Tab is a character here

void CKtView::keyPressEvent(QKeyEvent* event) {
  const std::string bytes = kt::ui::CharBytesForKey(*event);
  if (bytes.empty()) {
    PracticeView::keyPressEvent(event);
    return;
  }
  for (char b : bytes) OnChar(static_cast<unsigned char>(b));
}

void CKtView::inputMethodEvent(QInputMethodEvent* event) {
  const QString previous = preedit_;
  preedit_ = event->preeditString();
  for (char b : kt::ui::CharBytesForCommit(event->commitString())) OnChar(static_cast<unsigned char>(b));
  if (preedit_ != previous) UpdateAroundCaret();
  event->accept();
}

QVariant CKtView::inputMethodQuery(Qt::InputMethodQuery query) const {
  switch (query) {
    case Qt::ImEnabled: return true;
    case Qt::ImCursorRectangle: {
      const std::size_t n = practice_.state.enteredText.size() - (practice_.state.enteredText.HasPendingLead() ? 1 : 0);
      return QRect(TypedCellPos(n), QSize(16, kCellHeight));
    }
    case Qt::ImHints: return static_cast<int>(Qt::ImhNoPredictiveText);
    default: return PracticeView::inputMethodQuery(query);
  }
}

void CKtView::OnChar(unsigned char c) {
  practice_.OnChar(c);
  emit commandStatesChanged();
}

void CKtView::OnTimer() {
  practice_.OnTimer();
  emit commandStatesChanged();
}

CommandState CKtView::QueryCommand(int id) const {
  const PracticeStats& s = practice_.stats;
  switch (id) {
    case CommandId::ChooseManuscript: return {true, !s.running && practice_.state.entryMode != kFreeMode, false};
    case CommandId::Stop: return {true, practice_.CanStop(), false};
    case CommandId::IgnoreErrors: return {true, true, s.ignoreErrors};
    case CommandId::SetLimits: return {true, true, false};
    case CommandId::Restart: return {true, practice_.CanRestart(), false};
    case CommandId::LoopPractice: return {true, true, practice_.state.loopPractice};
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
    default: return;
  }
  emit commandStatesChanged();
}

void CKtView::SetLimits() {
  // The tick goes on while the dialog is open.
  CLimitsDialog dialog(practice_.limits, this);
  dialog.exec();
}

void CKtView::UpdateAroundCaret() {
  const std::size_t n = practice_.state.enteredText.size();
  const QPoint caret = TypedCellPos(n);
  // The row of the caret and the one before it: a backspace may have moved
  // the caret back across a row start.
  viewport()->update(QRect(0, caret.y() - kRowPitch, viewport()->width(), 2 * kRowPitch));
}

void CKtView::FollowCaret() {
  const QPoint caret = TypedCellPos(practice_.state.enteredText.size());
  QScrollBar* bar = verticalScrollBar();
  if (caret.y() + kCellHeight + kRowPitch > viewport()->height())
    bar->setValue(bar->value() + bar->pageStep());
  else if (caret.y() < kTypedTop)
    bar->setValue(bar->value() - kRowPitch);
}

void CKtView::IncrementalRepaint() {
  UpdateAroundCaret();
  FollowCaret();
}

void CKtView::BackspaceRepaint() {
  UpdateAroundCaret();
  FollowCaret();
}

void CKtView::RepaintFromTop() {
  verticalScrollBar()->setValue(0);
  viewport()->update();
}

void CKtView::TypedTextCleared() { viewport()->update(); }

void CKtView::SetTickTimer() { tick_.start(); }

void CKtView::KillTickTimer() { tick_.stop(); }

bool CKtView::AskYesNo(const std::string& text, const std::string& caption) {
  QMessageBox box(QMessageBox::NoIcon, QString::fromStdString(caption), QString::fromStdString(text),
                  QMessageBox::Yes | QMessageBox::No, this);
  box.setAccessibleName(box.windowTitle());
  return box.exec() == QMessageBox::Yes;
}

void CKtView::ShowReport(const std::string& text, const std::string& caption) {
  kt::ui::ShowCaptionedMessage(this, QString::fromStdString(caption), QString::fromStdString(text));
}

void CKtView::ShowFileError(const std::string& text) {
  kt::ui::ShowAppMessage(this, QString::fromStdString(text), QMessageBox::Critical);
}

std::time_t CKtView::Now() { return std::time(nullptr); }

std::tm CKtView::LocalTime(std::time_t t) {
  std::tm tm{};
  localtime_r(&t, &tm);
  return tm;
}
