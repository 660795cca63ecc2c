#pragma once
// What the record window and the practice of weak items read from the
// history, each a query over the file db has open.

#include <QSqlDatabase>
#include <vector>

#include "core/history/miss_history.h"
#include "core/history/record_figures.h"
#include "core/record/overspend.h"

namespace kt {

// All runs, oldest first.
std::vector<RunSummary> SelectRuns(QSqlDatabase& db);
// At most limit runs, newest first, older than the run of id olderThan (from
// the newest when it is 0).
std::vector<RunSummary> SelectRunsPage(QSqlDatabase& db, long long olderThan, int limit);
// The progress chart's points of a practice kind (ProgressOf), from the
// days' totals; byDay tells whether they are days rather than runs.
std::vector<ProgressPoint> SelectProgress(QSqlDatabase& db, int practiceKind, bool& byDay);
// A run's speed over each full 10 seconds.
std::vector<float> SelectSpeedSamples(QSqlDatabase& db, long long runId);
// The entries of a run where the most keys above the fewest went, as
// recorded (texts in GBK).
std::vector<Overspend> SelectOverspends(QSqlDatabase& db, long long runId);
// A run's typed sequence and the times of its items and keys.
RunTimes SelectRunTimes(QSqlDatabase& db, long long runId);
// The times of each key over the runs of a kind from firstDay to lastDay
// ("YYYY-MM-DD", the runs' local days), in the order of their characters: the presses
// added up, each run's median weighted by its presses, the misses added up.
std::vector<KeyTime> SelectKeyTimesOfDays(QSqlDatabase& db, int practiceKind, const QString& firstDay,
                                          const QString& lastDay);
// The items typed at least kSlowestTypedAtLeast times with a time, slowest
// first by their mean time (each run's median weighted by its count), in
// GBK; a negative limit gives all. Blanks (spaces, the full-width space) are
// no item to practise and are left out.
std::vector<WeakItem> SelectSlowestItems(QSqlDatabase& db, int practiceKind, int limit);
// The characters (article) or entries (drill) missed most over all runs,
// with the wrong answer given most often.
std::vector<MissSummary> SelectMostMissed(QSqlDatabase& db, int practiceKind, int limit);
// The same in GBK for new practice material, with the newest places of each
// when asked for; a negative limit gives all.
std::vector<WeakItem> SelectMissedItems(QSqlDatabase& db, int practiceKind, int limit, bool withContexts);

}  // namespace kt
