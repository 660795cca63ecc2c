#pragma once
// The start-up steps around the practice windows: choosing the window
// platform and preparing the working folder.

#include <optional>
#include <string>

#include "core/setup/work_folder.h"

namespace kt::ui {

// The session as the environment describes it.
SessionEnvironment ReadSession(bool platformChosen);

// On a Wayland session with XWayland, and no platform chosen by the user,
// asks Qt for xcb. Runs before QApplication is built.
void ChoosePlatform(const SessionEnvironment& session);

// Makes the working folder (workDirOption, else $KT_WORK_DIR, else the
// user's data folder; each the bytes it was given as) and fills it with the shipped material it lacks: the
// folder where kt looks up and writes its files, handed to the windows.
// Shows one message naming every file that failed; none when the folder
// cannot be made.
// material: the shipped material's folder, beside the binary when empty.
std::optional<WorkFolder> PrepareWorkFolder(const std::string& workDirOption, std::string material = {});

}  // namespace kt::ui
