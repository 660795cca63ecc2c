#include "core/tables/source_table.h"

#include "core/material/manuscript_file.h"
#include "core/tables/isolated_read.h"
#include "core/tables/rime_dict.h"

namespace kt {
namespace {

bool EndsWith(const std::string& s, std::string_view suffix) {
  return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

}  // namespace

TableFormat FormatOfPath(const std::string& path) {
  if (EndsWith(path, ".yaml")) return TableFormat::Rime;
  if (EndsWith(path, ".db")) return TableFormat::IbusTable;
  // A database under another name still says what it is in its first bytes.
  std::string start;
  std::uint64_t size = 0;
  if (ReadFileStart(path, 16, start, size) && start == std::string("SQLite format 3\0", 16))
    return TableFormat::IbusTable;
  return TableFormat::Libime;
}

const char* FormatName(TableFormat format) {
  switch (format) {
    case TableFormat::Rime: return "Rime";
    case TableFormat::Libime: return "fcitx5/libime";
    case TableFormat::IbusTable: return "ibus-table";
  }
  return "";
}

SourceRead ReadSourceTable(const std::string& path, TableFormat format, SourceTable& table, const TableReading& how) {
  table = SourceTable{};
  // Before any reader opens it: a FIFO would keep the reader waiting for a
  // writer that never comes.
  SourceRead result;
  if (FileRead failure; !IsRegularFile(path, failure)) {
    result.error = DescribeReadFailure(path, failure);
    return result;
  }
  if (format != TableFormat::Rime) return ReadTableInChild(path, format, table, how);
  FileRead read = ReadMaterialFile(path);
  if (read.status != FileRead::Ok) {
    result.error = DescribeReadFailure(path, read);
    return result;
  }
  ParseRimeDict(read.bytes, table);
  result.ok = true;
  return result;
}

}  // namespace kt
