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
  return ImportReadTable(source, std::move(table), folder, confirmReplace);
}

ImportOutcome ImportReadTable(const std::string& source, SourceTable table, const std::string& folder,
                              const std::function<bool(const std::vector<std::string>&)>& confirmReplace) {
  ImportOutcome outcome;
  outcome.tables = ClassifyEntries(table);
  const std::vector<std::string> existing = ExistingCodeTables(folder);
  if (!existing.empty() && !confirmReplace(existing)) {
    outcome.status = ImportOutcome::Cancelled;
    outcome.message = "没有导入：原有码表保持不变。";
    return outcome;
  }
  if (!WriteCodeTables(folder, outcome.tables, outcome.message)) return outcome;
  outcome.status = ImportOutcome::Imported;
  outcome.message = "从“" + source + "”导入了码表：\n" + ImportReport(outcome.tables);
  outcome.details = ImportReportDetails(outcome.tables);
  outcome.source = std::move(table);
  return outcome;
}

}  // namespace kt
