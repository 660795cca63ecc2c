/*
 * Turns an import's outcome into a course, saves it in the history and reports success or failure
 * as one line of text.
 */
#include "ui/common/course_import.h"

#include <QFileInfo>

#include "core/course/course_material.h"
#include "store/history_store.h"

namespace kt::ui {

QString SaveCourseOfImport(HistoryStore& history, const ImportOutcome& outcome, const std::string& path) {
  const QString absolute = QFileInfo(QString::fromStdString(path)).absoluteFilePath();
  // A nameless table takes its file's name, extension included.
  const std::string name =
      outcome.source.name.empty() ? QFileInfo(absolute).fileName().toStdString() : outcome.source.name;
  Course course = BuildCourse(outcome.source, outcome.tables, name, absolute.toStdString());
  // Counted before the save, which moves the course away; the closing message still needs the
  // number.
  const std::size_t items = course.entries.size();
  if (items == 0) return QStringLiteral("码表里没有可学的词条，没有生成学码课程。");
  QString error;
  if (!history.SaveImportedCourse(std::move(course), error))
    return QStringLiteral("未能保存学码课程（%1）。").arg(error);
  return QStringLiteral("学码课程“%1”：%2 条（文件 > 学码）。").arg(QString::fromStdString(name)).arg(items);
}

}  // namespace kt::ui
