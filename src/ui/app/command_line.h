#pragma once
// What kt prints for --help and --version (the command line itself is read
// in core: core/setup/command_line.h).

#include <QString>

namespace kt::ui {

// The text --help prints.
QString HelpText();
// The text --version prints: "kt " and the version.
QString VersionText();

}  // namespace kt::ui
