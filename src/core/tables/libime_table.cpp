/*
 * Reads a table as libime's binary form first and falls back to the text form when libime throws.
 * The file's bytes are read beforehand, which reports an unreadable file early and gives the
 * fallback its input. Entries are appended on the binary path, so the caller passes an empty
 * table.
 */
#include "core/tables/libime_table.h"

#include <libime/table/tablebaseddictionary.h>

#include <exception>

#include "core/material/manuscript_file.h"
#include "core/tables/table_text.h"

namespace kt {

SourceRead ReadLibimeTable(const std::string& path, SourceTable& table) {
  SourceRead result;
  FileRead read = ReadMaterialFile(path);
  if (read.status != FileRead::Ok) {
    result.error = DescribeReadFailure(path, read);
    return result;
  }
  try {
    libime::TableBasedDictionary dict;
    dict.load(path.c_str(), libime::TableFormat::Binary);
    table.codeLength = dict.maxLength();
    // An empty prefix matches every code, so this walks the whole dictionary; returning true keeps
    // the walk going.
    dict.matchWords("", libime::TableMatchMode::Prefix,
                    [&table](std::string_view code, std::string_view word, uint32_t, libime::PhraseFlag flag) {
                      if (flag == libime::PhraseFlag::None || flag == libime::PhraseFlag::User)
                        table.entries.push_back({std::string(code), std::string(word)});
                      else
                        ++table.otherEntries;
                      return true;
                    });
    result.ok = true;
    return result;
  } catch (const std::exception&) {
    // Not a binary table: the text form it is built from, if it is that.
  }
  // The exception may have come after codeLength or some entries were set, and these must not mix
  // with the text form's.
  table = SourceTable{};
  ParseTableText(read.bytes, table);
  if (table.entries.empty() && table.otherEntries == 0) {
    result.error = "文件“" + path + "”不是 libime 码表。";
    return result;
  }
  result.ok = true;
  return result;
}

}  // namespace kt
