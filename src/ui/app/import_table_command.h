#pragma once
// The command-line form of the table import: kt --import-table SOURCE
// [--into DIR] builds the six drill tables from an input method's table
// without opening a window.

#include <QString>
#include <cstdio>
#include <string>

#include "ui/common/file_names.h"

// Imports source (a Rime dictionary, libime table or ibus-table database,
// told apart by its name; or the file name of an installed table the import
// dialog lists) into intoDir, the current folder when empty. Both are the
// file system's bytes. Existing tables are replaced only after a "y" read
// from in. The report goes to out, errors to err; the exit code is 0 on
// success.
int RunImportTableCommand(const std::string& source, const std::string& intoDir, std::FILE* in = stdin,
                          std::FILE* out = stdout, std::FILE* err = stderr);

inline int RunImportTableCommand(const QString& source, const QString& intoDir, std::FILE* in = stdin,
                                 std::FILE* out = stdout, std::FILE* err = stderr) {
  return RunImportTableCommand(kt::ui::FileSystemPath(source), kt::ui::FileSystemPath(intoDir), in, out, err);
}

// Runs the import that a parsed command line asks for and gives its exit
// code; argc and argv are handed to the application object.
int RunImportTableCommandLine(const std::string& source, const std::string& intoDir, int argc, char** argv);
