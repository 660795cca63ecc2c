#pragma once
// The child process that reads a table of a format kt does not own (libime's
// binary tables, ibus-table's SQLite files) with that format's library, so
// that whatever the library does with a damaged file (crash, hang, take all
// memory) happens to the child and not to kt. isolated_read.h starts it.
//
// Its command line: FORMAT CPU_SECONDS MEMORY_BYTES PATH. It limits itself
// before it opens the file, reads it, and writes the reply
// (table_reply.h) to its standard output.

#include <cstdint>

#include "core/tables/source_table.h"

namespace kt {

// The limits the reader puts on itself: CPU time and address space, no file
// written, no core dump, a few open files. Under AddressSanitizer, whose
// shadow memory rules out a limit on the address space, the sanitizer's own
// allocation and resident-memory limits stand for the memory limit.
void LimitTableReader(unsigned cpuSeconds, std::uint64_t memoryBytes);

// The format named on the reader's command line by its FormatName; false
// for a name that is none of the formats the reader reads.
bool ReaderFormatOfName(const char* name, TableFormat& format);

// The reader's main: 0 when a reply was written (its outcome may be a
// failure), 2 for a command line it does not take, 1 when the reply could
// not be written.
int RunTableReader(int argc, char** argv);

}  // namespace kt
