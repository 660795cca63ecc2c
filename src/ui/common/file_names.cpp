/*
 * Thin wrappers over QFile's name encoding and getenv that hand out owned strings, so callers
 * never hold a null or borrowed pointer.
 */
#include "ui/common/file_names.h"

#include <cstdlib>

#include <QByteArray>
#include <QFile>

namespace kt::ui {

std::string FileSystemPath(const QString& path) { return QFile::encodeName(path).toStdString(); }

QString PathFromFileSystem(const std::string& path) { return QFile::decodeName(QByteArray::fromStdString(path)); }

std::string EnvironmentValue(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

}  // namespace kt::ui
