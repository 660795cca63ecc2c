#pragma once
// kt --class-admin CONNECTION STEP: the teacher's steps on the class
// database, run from a terminal without a window.

#include <cstdio>

#include "class/class_connection.h"
#include "core/setup/class_command_line.h"

namespace kt {

// Connects (a password the server wants is asked of askPassword), runs the
// step and reports to out, a failure to err in one sentence; the exit code
// (0 when the step was done). No password is ever written to out or err.
int RunClassAdminCommand(const ClassAdminCommand& command, const PasswordAsker& askPassword, std::FILE* out,
                         std::FILE* err);

// Asks for a password on the terminal (/dev/tty), without echoing it; none
// without a terminal or on end of input.
std::optional<std::string> AskPasswordOnTerminal(const std::string& login);

}  // namespace kt
