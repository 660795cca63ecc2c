// The article view's typing: key-downs to the practice's filter, character
// bytes and the input method's commits to the practice, and the keys each
// typed character took for the coding coach.

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <algorithm>

#include "ui/article/coding_hint.h"
#include "ui/article/kt_view.h"
#include "ui/common/typing_input.h"

using namespace kt;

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
    case Qt::ImEnabled: return practice_.entryMode() != kFreeMode;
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
  if (!practice_.run().AcceptsInput())
    text = afterRunLine_;
  else if (hintOn_ && practice_.entryMode() != kFreeMode)
    text = codingHint_->HintAt(TypedLength());
  if (text == shownStatus_) return;
  shownStatus_ = text;
  emit statusText(text, text == afterRunLine_ ? costliestEntries_.join(QLatin1Char('\n')) : QString());
}
