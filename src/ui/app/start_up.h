#pragma once
// The start-up steps around the practice windows: choosing the window
// platform and preparing the working folder.

#include <QString>
#include <optional>

#include "core/setup/work_folder.h"

namespace kt::ui {

// The session as the environment describes it.
SessionEnvironment ReadSession(bool platformChosen);

// On a Wayland session with XWayland, and no platform chosen by the user,
// asks Qt for xcb. Runs before QApplication is built.
void ChoosePlatform(const SessionEnvironment& session);

// Makes the working folder (workDirOption, else $KT_WORK_DIR, else the
// user's data folder) and fills it with the shipped material it lacks: the
// folder where kt looks up and writes its files, handed to the windows.
// Shows a message naming the file when something fails; none when the
// folder cannot be made.
std::optional<WorkFolder> PrepareWorkFolder(const QString& workDirOption);

}  // namespace kt::ui
