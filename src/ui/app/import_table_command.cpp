#include "ui/app/import_table_command.h"

#include "ui/common/file_names.h"

#include <QCoreApplication>

#include <cstring>
#include <string>

#include "core/tables/import_job.h"
#include "store/history_store.h"
#include "ui/common/course_import.h"

int RunImportTableCommand(const QString& source, const QString& intoDir, std::FILE* in, std::FILE* out,
                          std::FILE* err) {
  const std::string path = kt::ui::FileSystemPath(source);
  const std::string folder = intoDir.isEmpty() ? std::string(".") : kt::ui::FileSystemPath(intoDir);
  auto confirm = [&](const std::vector<std::string>& existing) {
    std::string names;
    for (const std::string& name : existing) names += " " + name;
    std::fprintf(out, "“%s”中已有码表：%s\n替换它们吗？[y/N] ", folder.c_str(), names.c_str());
    std::fflush(out);
    char answer[16] = {};
    if (!std::fgets(answer, sizeof answer, in)) return false;
    return answer[0] == 'y' || answer[0] == 'Y';
  };
  const kt::ImportOutcome outcome = kt::ImportTable(path, kt::FormatOfPath(path), folder, confirm);
  if (outcome.status != kt::ImportOutcome::Imported) {
    std::fprintf(err, "kt: %s\n", outcome.message.c_str());
    return 1;
  }
  std::fputs(outcome.message.c_str(), out);
  kt::HistoryStore history(kt::HistoryStore::DefaultPath(),
                           [err](const QString& notice) { std::fprintf(err, "kt: %s\n", qUtf8Printable(notice)); });
  std::fprintf(out, "%s\n", qUtf8Printable(kt::ui::SaveCourseOfImport(history, outcome, path)));
  // A terminal has no details button: the rules behind the reasons follow.
  if (!outcome.details.empty()) std::fprintf(out, "\n未收入的原因：\n%s", outcome.details.c_str());
  return 0;
}

std::optional<int> RunImportTableCommandFromArgs(int argc, char** argv) {
  QString source, into;
  bool asked = false;
  for (int i = 1; i < argc; ++i) {
    const bool hasValue = i + 1 < argc;
    if (std::strcmp(argv[i], "--import-table") == 0) {
      asked = true;
      if (hasValue) source = QString::fromLocal8Bit(argv[++i]);
    } else if (std::strcmp(argv[i], "--into") == 0 && hasValue) {
      into = QString::fromLocal8Bit(argv[++i]);
    }
  }
  if (!asked) return std::nullopt;
  if (source.isEmpty()) {
    std::fputs("usage: kt --import-table SOURCE [--into DIR]\n", stderr);
    return 2;
  }
  // The history, where the course goes, is found by the application's name.
  QCoreApplication app(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("kt"));
  return RunImportTableCommand(source, into);
}
