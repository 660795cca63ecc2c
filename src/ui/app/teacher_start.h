#pragma once
// kt --class-teacher CONNECTION: connects to the class (asking for a
// password the server wants) and runs the teacher's window until it closes.

#include <string>

namespace kt::ui {

// The exit code: 0 when the window was shown and closed, 1 when the class
// could not be reached (the teacher was told why).
int RunTeacherWindow(const std::string& connection);

}  // namespace kt::ui
