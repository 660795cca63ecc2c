/*
 * Runs an import from source file to written tables. ImportTable does the reading and hands over
 * to ImportReadTable, which classifies, asks and writes. An outcome starts as Failed, so the early
 * returns that set just a message are failures.
 */
#include "core/tables/import_job.h"

#include "core/tables/table_writer.h"

namespace kt {

ImportOutcome ImportTable(const std::string& source, TableFormat format, const std::string& folder,
                          const std::function<bool(const std::vector<std::string>&)>& confirmReplace,
                          const TableReading& how) {
  ImportOutcome outcome;
  SourceTable table;
  const SourceRead read = ReadSourceTable(source, format, table, how);
  if (read.cancelled) {
    outcome.status = ImportOutcome::Cancelled;
    outcome.message = "没有导入：原有码表保持不变。";
    return outcome;
  }
  if (!read.ok) {
    outcome.message = read.error;
    return outcome;
  }
  // The table is moved on; from here source serves only to name the file in messages.
  return ImportReadTable(source, std::move(table), folder, confirmReplace);
}

ImportOutcome ImportReadTable(const std::string& source, SourceTable table, const std::string& folder,
                              const std::function<bool(const std::vector<std::string>&)>& confirmReplace) {
  ImportOutcome outcome;
  outcome.tables = ClassifyEntries(table);
  // A file that gives the drill nothing (not a table at all, or none of its
  // entries fit) would replace the tables with six empty ones.
  if (outcome.tables.Empty()) {
    outcome.message = "文件“" + source + "”里没有可用的词条，码表未改动。";
    if (outcome.tables.ExcludedTotal() != 0) {
      outcome.message += "\n" + LeftOutReport(outcome.tables);
      outcome.message.pop_back();  // the report's last line end
    }
    return outcome;
  }
  const std::vector<std::string> existing = ExistingCodeTables(folder);
  // Asked after the check for usable entries, so nobody confirms an import that has nothing to
  // write. An empty folder brings no question.
  if (!existing.empty() && !confirmReplace(existing)) {
    outcome.status = ImportOutcome::Cancelled;
    outcome.message = "没有导入：原有码表保持不变。";
    return outcome;
  }
  // On failure the message comes from WriteCodeTables and status stays Failed.
  if (!WriteCodeTables(folder, outcome.tables, outcome.message)) return outcome;
  outcome.status = ImportOutcome::Imported;
  outcome.message = "从“" + source + "”导入了码表：\n" + ImportReport(outcome.tables);
  outcome.details = ImportReportDetails(outcome.tables);
  // Moved last, and only on success: other outcomes carry an empty source.
  outcome.source = std::move(table);
  return outcome;
}

}  // namespace kt
