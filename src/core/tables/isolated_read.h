#pragma once
// Reads a table of a format kt does not own in a child process, the table
// reader (table_reader.h), under limits on its time, memory and reply: a
// reader that crashes, passes a limit or runs past its time gives the
// message that the file is damaged, and kt goes on.

#include <string>

#include "core/tables/source_table.h"
#include "core/tables/table_reading.h"

namespace kt {

// The file name of the table reader's program. It is found beside the
// running program (the tests, the fuzz targets) or in the folder
// kReaderFolderFromBin, as installed and in the build tree.
inline constexpr const char* kTableReaderName = "kt-table-reader";
inline constexpr const char* kReaderFolderFromBin = "../libexec/kt";

// The reader found beside the running program; empty when there is none.
const std::string& InstalledTableReader();

// The message for a read that the reader did not finish.
std::string DamagedTableMessage(const std::string& path);

// Runs how.reader (or the installed reader) on the table at path and reads
// its reply into table. Not ok, with table empty, for a crash, a limit
// passed, a timeout or a reply that is not one (DamagedTableMessage), and
// for the reader's own failure (its message); cancelled when how.cancel was
// set before the reader ended.
SourceRead ReadTableInChild(const std::string& path, TableFormat format, SourceTable& table,
                            const TableReading& how = {});

}  // namespace kt
