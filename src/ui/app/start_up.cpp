#include "ui/app/start_up.h"

#include <QCoreApplication>
#include <QStandardPaths>
#include <cstdlib>

#include "ui/common/file_names.h"
#include "ui/common/message_box.h"

namespace kt::ui {

namespace {

std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

}  // namespace

SessionEnvironment ReadSession(bool platformChosen) {
  return {Env("QT_QPA_PLATFORM"), Env("XDG_SESSION_TYPE"), Env("WAYLAND_DISPLAY"), Env("DISPLAY"), platformChosen};
}

void ChoosePlatform(const SessionEnvironment& session) {
  if (PreferXcb(session)) qputenv("QT_QPA_PLATFORM", "xcb");
}

std::optional<WorkFolder> PrepareWorkFolder(const QString& workDirOption) {
  const std::string work =
      ChooseWorkFolder(FileSystemPath(workDirOption), std::getenv("KT_WORK_DIR"),
                       FileSystemPath(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)));
  const std::string material = MaterialFolderFor(FileSystemPath(QCoreApplication::applicationDirPath()));
  const FillResult filled = FillWorkFolder(material, work);
  for (const std::string& error : filled.errors) {
    ShowAppMessage(nullptr, QString::fromStdString(error), QMessageBox::Warning);
  }
  if (!filled.folderReady) return std::nullopt;
  return WorkFolder(work, material);
}

}  // namespace kt::ui
