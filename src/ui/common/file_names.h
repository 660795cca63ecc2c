#pragma once
// Paths between Qt and the file system: a path the user chose or typed goes
// to the file system in the encoding it expects for file names, and comes
// back from it the same way.

#include <QString>
#include <string>

namespace kt::ui {

std::string FileSystemPath(const QString& path);
QString PathFromFileSystem(const std::string& path);

// The process's environment variable name as its bytes; empty when unset.
// (Where the frameworks keep their tables is read through it.)
std::string EnvironmentValue(const char* name);

}  // namespace kt::ui
