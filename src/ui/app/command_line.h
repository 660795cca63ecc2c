#pragma once
// kt's command line: what it asks for, read before any window exists so that
// --help and --version work without a display.

#include <QString>
#include <QStringList>

namespace kt::ui {

struct CommandLine {
  enum Action { Run, ShowHelp, ShowVersion, Error };
  Action action = Run;
  QString error;                // what was wrong, when action is Error
  QString workDir;              // --work-dir, empty when not given
  bool platformChosen = false;  // Qt's -platform was given
  // Further commands that run instead of the practice windows add their
  // fields here (e.g. --import-table SOURCE [--into DIR]).
};

// Reads arguments (the program name first). Qt's own options (-platform,
// -style, ...) are accepted and left for QApplication.
CommandLine ParseCommandLine(const QStringList& arguments);

// The text --help prints.
QString HelpText();
// The text --version prints: "kt " and the version.
QString VersionText();

}  // namespace kt::ui
