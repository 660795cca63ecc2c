/*
 * Reads the session's environment, may set the Qt platform variable from it, and turns a folder
 * option into a filled WorkFolder. ReadSession's result feeds ChoosePlatform, which must run
 * before QApplication reads the variable; PrepareWorkFolder needs the application object for its
 * paths and message box.
 */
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

std::optional<WorkFolder> PrepareWorkFolder(const std::string& workDirOption, std::string material) {
  const std::string work =
      ChooseWorkFolder(workDirOption, std::getenv("KT_WORK_DIR"),
                       FileSystemPath(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)));
  if (material.empty()) material = MaterialFolderFor(FileSystemPath(QCoreApplication::applicationDirPath()));
  const FillResult filled = FillWorkFolder(material, work);
  if (const std::string report = FillReport(filled); !report.empty()) {
    ShowAppMessage(nullptr, QString::fromStdString(report), QMessageBox::Warning);
  }
  // Files that failed to copy are reported but do not stop the start; only a folder that is not
  // ready does.
  if (!filled.folderReady) return std::nullopt;
  return WorkFolder(work, material);
}

}  // namespace kt::ui
