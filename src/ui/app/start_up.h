#pragma once
// The start-up steps around the practice windows: choosing the window
// platform and entering the working folder.

#include <QString>

#include "core/setup/work_folder.h"

namespace kt::ui {

// The session as the environment describes it.
SessionEnvironment ReadSession(bool platformChosen);

// On a Wayland session with XWayland, and no platform chosen by the user,
// asks Qt for xcb. Runs before QApplication is built.
void ChoosePlatform(const SessionEnvironment& session);

// Makes the working folder (workDirOption, else $KT_WORK_DIR, else the
// user's data folder), fills it with the shipped material it lacks and makes
// it the current directory, where kt looks up and writes its files. Shows a
// message naming the file when something fails; false when the folder
// cannot be entered.
bool EnterWorkFolder(const QString& workDirOption);

}  // namespace kt::ui
