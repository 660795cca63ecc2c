#pragma once
// A learner's typed text as the teacher reads it: the wrong characters in
// red on a light red ground and underlined, so that they are seen without
// colour too, and the characters past the manuscript's end in grey.

#include <QTextCharFormat>
#include <QTextEdit>
#include <string>

#include "core/classroom/marked_text.h"

namespace kt::ui {

class MarkedTextView : public QTextEdit {
  Q_OBJECT
 public:
  explicit MarkedTextView(QWidget* parent = nullptr);
  // Shows typed (GBK) marked against the manuscript, as the mode checks it.
  void ShowTyped(const std::string& typed, const std::string& manuscript, int entryMode);
  // The format a mark is drawn with.
  static QTextCharFormat FormatOf(TypedMark mark);
  std::size_t wrongChars() const { return wrongChars_; }

 private:
  std::size_t wrongChars_ = 0;
};

}  // namespace kt::ui
