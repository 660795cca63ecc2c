#include "store/sql_reason.h"

#include <QFile>

#include "core/text/system_reason.h"

namespace kt {

QString SqlReason(const QSqlError& error) {
  bool known = false;
  const int code = error.nativeErrorCode().toInt(&known);
  // Qt's own failures (no driver, a statement not prepared) have no code.
  const std::string detail = (error.databaseText().isEmpty() ? error.driverText() : error.databaseText()).toStdString();
  return QString::fromStdString(known ? SqliteReason(code, detail) : "数据库出错（" + detail + "）");
}

QString OpenReason(const QString& path, const QSqlError& error) {
  const std::string inTheWay = InTheWayOf(QFile::encodeName(path).toStdString());
  return inTheWay.empty() ? SqlReason(error) : QString::fromStdString(inTheWay);
}

}  // namespace kt
