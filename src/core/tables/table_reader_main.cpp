// kt-table-reader: the child process that kt reads libime and ibus-table
// tables in (core/tables/table_reader.h).
#include "core/tables/table_reader.h"

// Read by AddressSanitizer when the reader is built with it, the stand-in
// for the address-space limit (LimitTableReader): a larger allocation, or
// more resident memory, ends the reader. Unused otherwise.
extern "C" const char* __asan_default_options() {
  return "max_allocation_size_mb=2048:hard_rss_limit_mb=2048:detect_leaks=0";
}

int main(int argc, char** argv) { return kt::RunTableReader(argc, argv); }
