/*
 * Turns key presses and committed text into GBK bytes, with the editing keys mapped by key code
 * before the text is looked at.
 */
#include "ui/common/typing_input.h"

#include <QKeyEvent>

#include "core/text/gbk.h"

namespace kt::ui {

std::string CharBytesForKey(const QKeyEvent& event) {
  switch (event.key()) {
    case Qt::Key_Backspace: return std::string(1, '\x08');
    case Qt::Key_Return:
    case Qt::Key_Enter: return std::string(1, '\x0D');
    case Qt::Key_Tab: return std::string(1, '\x09');
    default: break;
  }
  return CharBytesForCommit(event.text());
}

bool FeedKeyPress(const QKeyEvent& event, const std::function<void(unsigned char)>& onChar) {
  const std::string bytes = CharBytesForKey(event);
  // A double-byte character makes two calls, lead byte first: "中" gives 0xD6, then 0xD0.
  for (char b : bytes) onChar(static_cast<unsigned char>(b));
  return !bytes.empty();
}

std::string CharBytesForCommit(const QString& text) {
  if (text.isEmpty()) return {};
  return kt::gbk::FromUtf8(text.toStdString());
}

}  // namespace kt::ui
