#pragma once
// The command-line form of the table import: kt --import-table SOURCE
// [--into DIR] builds the six drill tables from an input method's table
// without opening a window.

#include <QString>
#include <cstdio>
#include <optional>

// Imports source (a Rime dictionary, libime table or ibus-table database,
// told apart by its name) into intoDir, the working folder when empty.
// Existing tables are replaced only after a "y" read from in. The report
// goes to out, errors to err; the exit code is 0 on success.
int RunImportTableCommand(const QString& source, const QString& intoDir, std::FILE* in = stdin, std::FILE* out = stdout,
                          std::FILE* err = stderr);

// When argv asks for --import-table, runs it and gives its exit code.
std::optional<int> RunImportTableCommandFromArgs(int argc, char** argv);
