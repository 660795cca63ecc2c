#pragma once
// The course of 学码 made from a table just imported, kept in the history.

#include <QString>
#include <string>

#include "core/tables/import_job.h"

namespace kt {
class HistoryStore;
}

namespace kt::ui {

// Makes (or brings up to date) the course of the imported table at path and
// returns the line that says so, or what went wrong.
QString SaveCourseOfImport(HistoryStore& history, const ImportOutcome& outcome, const std::string& path);

}  // namespace kt::ui
