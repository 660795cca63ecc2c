#pragma once
// The history database's schema: its versions, each a list of statements,
// applied together in one transaction, and the step of version 5 that turns the lists
// earlier versions packed into text into rows and JSON.

#include <QSqlDatabase>
#include <QString>

namespace kt {

// The newest schema; older files are brought up to it when opened.
inline constexpr int kHistorySchemaVersion = 10;

// The schema version of the file db has open; 0 for a new file.
int HistorySchemaVersion(QSqlDatabase& db);

// Brings the file db has open up to the newest schema in one immediate
// transaction. False with error set when a step failed (the file is left as
// it was) or the file is of a newer version.
bool MigrateHistory(QSqlDatabase& db, QString& error);

}  // namespace kt
