#include "ui/app/import_table_command.h"

#include "ui/common/file_names.h"

#include <QCoreApplication>

#include <filesystem>
#include <optional>
#include <string>

#include "core/setup/shown_path.h"
#include "core/tables/import_job.h"
#include "core/tables/listed_table.h"
#include "store/history_store.h"
#include "ui/common/course_import.h"

namespace {

// The source as given, or the installed table of that file name when no
// file of that name lies in the current folder.
std::string SourcePath(const std::string& source) {
  std::error_code ec;
  if (std::filesystem::exists(std::filesystem::symlink_status(source, ec))) return source;
  const std::optional<kt::FoundTable> listed =
      kt::ListedTableNamed(source, kt::FindTables(kt::FrameworkTableFolders(kt::ui::EnvironmentValue)));
  return listed ? listed->path : source;
}

}  // namespace

int RunImportTableCommand(const std::string& source, const std::string& intoDir, std::FILE* in, std::FILE* out,
                          std::FILE* err) {
  const std::string path = SourcePath(source);
  const std::string folder = intoDir.empty() ? std::string(".") : intoDir;
  auto confirm = [&](const std::vector<std::string>& existing) {
    std::string names;
    for (const std::string& name : existing) names += " " + name;
    std::fprintf(out, "“%s”中已有码表：%s\n替换它们吗？[y/N] ", kt::ShownPath(folder).c_str(), names.c_str());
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

int RunImportTableCommandLine(const std::string& source, const std::string& intoDir, int argc, char** argv) {
  // The history, where the course goes, is found by the application's name.
  QCoreApplication app(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("kt"));
  return RunImportTableCommand(source, intoDir);
}
