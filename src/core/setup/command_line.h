#pragma once
// kt's command line, read from the bytes of argv before any window exists,
// so that --help and --version work without a display and a path is used as
// the bytes it was given as, whatever its encoding.

#include <string>
#include <vector>

#include "core/setup/class_command_line.h"

namespace kt {

struct CommandLine {
  enum Action { Run, ShowHelp, ShowVersion, ImportTable, ClassAdmin, ClassTeacher, Error };
  Action action = Run;
  std::string error;            // what was wrong, when action is Error (UTF-8)
  std::string workDir;          // --work-dir, empty when not given
  bool platformChosen = false;  // Qt's -platform was given
  std::string importSource;     // --import-table SOURCE
  std::string importInto;       // --into DIR, empty for the current folder
  // --class (Run: a test of the class in place of the start-up dialog) or
  // --class-teacher (ClassTeacher): the class's connection.
  std::string classConnection;
  // --class without a connection: the class kept in the working folder
  // from the last test taken.
  bool keptClass = false;
  ClassAdminCommand classAdmin;  // ClassAdmin: the teacher's step
};

// Reads the arguments after the program name. An option is written with one
// dash or two, its value after "=" or as the next argument. Qt's own options
// (-platform, -style, ...) are accepted and left for QApplication. A line
// that names --import-table is the table import's (ParseImportTableLine),
// one that names --class-admin the class's (ParseClassAdminLine).
CommandLine ParseCommandLine(const std::vector<std::string>& arguments);

// The table import's line: --import-table SOURCE and at most --into DIR
// (or --help, --version); anything else is an error, so that a mistyped
// option never sends the tables into another folder.
CommandLine ParseImportTableLine(const std::vector<std::string>& arguments);

// The text --help prints.
std::string CommandLineHelp();

}  // namespace kt
