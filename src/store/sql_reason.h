#pragma once
// Why the history could not be read or written, in the words of kt's own
// messages: SQLite's result code in Chinese (core's SqliteReason), not Qt's
// English text.

#include <QSqlError>
#include <QString>

namespace kt {

QString SqlReason(const QSqlError& error);

// Why the file at path could not be opened: what stands in its place, else
// SQLite's reason.
QString OpenReason(const QString& path, const QSqlError& error);

}  // namespace kt
