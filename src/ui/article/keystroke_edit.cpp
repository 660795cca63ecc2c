#include "article/keystroke_edit.h"

#include <QKeyEvent>
#include <QTextDocument>

#include "text/gbk.h"

CKeystrokeEdit::CKeystrokeEdit(KeyDownHandler handler, QWidget* parent) : QTextEdit(parent), handler_(std::move(handler)) {
  setAcceptRichText(false);
  setAccessibleName(QStringLiteral("自由录入"));
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

std::size_t CKeystrokeEdit::TextBytes() const {
  // Counted once per change of the text, not once per key.
  if (document()->revision() != cachedRevision_) {
    const QString text = toPlainText();
    cachedBytes_ = kt::gbk::FromUtf8(text.toStdString()).size() + static_cast<std::size_t>(text.count(QLatin1Char('\n')));
    cachedRevision_ = document()->revision();
  }
  return cachedBytes_;
}

void CKeystrokeEdit::OnKeyDown(const kt::ui::KeyDown& key) { handler_(key, TextBytes()); }

void CKeystrokeEdit::keyPressEvent(QKeyEvent* event) {
  if (handler_(kt::ui::KeyDownFromEvent(*event), TextBytes()) && isEnabled())
    QTextEdit::keyPressEvent(event);
  else
    event->accept();
}
