#include "drill/pro_exercise_view.h"

#include <QPainter>

#include "article/view_font.h"
#include "frame/command_ids.h"
#include "material/kt_doc.h"

CProExerciseView::CProExerciseView(kt::CKtDoc& doc, QWidget* parent) : PracticeView(parent), doc_(doc) {
  setAccessibleName(QStringLiteral("简码、词组练习"));
  setFocusPolicy(Qt::StrongFocus);
}

void CProExerciseView::OnInitialUpdate() { OnUpdate(); }

void CProExerciseView::OnUpdate() { viewport()->update(); }

CommandState CProExerciseView::QueryCommand(int id) const {
  // The drill never chooses a manuscript.
  if (id == CommandId::ChooseManuscript) return {true, false, false};
  return {};
}

void CProExerciseView::RunCommand(int) {}

void CProExerciseView::paintEvent(QPaintEvent*) {
  QPainter painter(viewport());
  painter.fillRect(viewport()->rect(), QColor(191, 191, 191));
  painter.setFont(kt::ui::ViewFont());
  painter.drawText(QPoint(10, 26), QStringLiteral("已读入 %1 个词条").arg(doc_.codeEntries.size()));
}
