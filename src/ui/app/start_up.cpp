#include "ui/app/start_up.h"

#include <QCoreApplication>
#include <QStandardPaths>
#include <cstdlib>

#include "ui/common/file_names.h"
#include "ui/common/message_box.h"

namespace kt::ui {

SessionEnvironment ReadSession(bool platformChosen) {
  return {EnvironmentValue("QT_QPA_PLATFORM"), EnvironmentValue("XDG_SESSION_TYPE"),
          EnvironmentValue("WAYLAND_DISPLAY"), EnvironmentValue("DISPLAY"), platformChosen};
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
