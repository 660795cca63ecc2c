#pragma once
// One finished run as the rows the history keeps of it: the run with its
// figures, a row per missed item with its wrong answers and places, the
// items asked without a miss, the times asked added to the totals, and the
// entries where the most keys above the fewest went.

#include <QSqlDatabase>
#include <QString>

#include "core/record/run_record.h"

namespace kt {

// Inserts the run's rows in db's open transaction; false with error set
// when a statement failed. runId, when given, receives the run's id.
bool InsertRunRows(QSqlDatabase& db, const RunRecord& run, QString& error, qint64* runId = nullptr);

}  // namespace kt
