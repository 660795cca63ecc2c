/*
 * Shows a typed text run by run, each run inserted in the format of its mark, and keeps the number
 * of wrong characters from the same comparison for the window's heading.
 */
#include "ui/classroom/marked_text_view.h"

#include <QTextCursor>
#include <string_view>

#include "core/text/gbk.h"

namespace kt::ui {

MarkedTextView::MarkedTextView(QWidget* parent) : QTextEdit(parent) {
  setReadOnly(true);
  setAccessibleName(QStringLiteral("学生打的字"));
}

QTextCharFormat MarkedTextView::FormatOf(TypedMark mark) {
  // A mark other than Wrong and Beyond keeps the default format.
  QTextCharFormat format;
  if (mark == TypedMark::Wrong) {
    format.setForeground(QColor(200, 0, 0));
    format.setBackground(QColor(255, 210, 210));
    format.setFontUnderline(true);
  } else if (mark == TypedMark::Beyond) {
    format.setForeground(QColor(128, 128, 128));
  }
  return format;
}

void MarkedTextView::ShowTyped(const std::string& typed, const std::string& manuscript, int entryMode) {
  clear();
  const std::vector<MarkedRun> runs = MarkTypedText(typed, manuscript, entryMode);
  wrongChars_ = CharsMarked(runs, TypedMark::Wrong);
  QTextCursor cursor(document());
  const std::string_view bytes(typed);
  // The runs are byte ranges of the GBK text, so each is cut out before it is converted.
  for (const MarkedRun& run : runs)
    cursor.insertText(QString::fromStdString(gbk::ToUtf8(bytes.substr(run.begin, run.length))), FormatOf(run.mark));
  moveCursor(QTextCursor::Start);
}

}  // namespace kt::ui
