#include "ui/common/file_names.h"

#include <QByteArray>
#include <QFile>

namespace kt::ui {

std::string FileSystemPath(const QString& path) { return QFile::encodeName(path).toStdString(); }

QString PathFromFileSystem(const std::string& path) { return QFile::decodeName(QByteArray::fromStdString(path)); }

}  // namespace kt::ui
