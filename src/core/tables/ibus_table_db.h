#pragma once
// ibus-table databases ("*.db"): SQLite, the entries in table "phrases"
// (tabkeys, phrase), the method's settings in table "ime" (attr, val).
//
// An SQLite file can make a reader run code of its own (a view, a generated
// column), so it is read as SQLite advises for files from elsewhere: read
// only and immutable, with the schema untrusted, every table read checked to
// be a plain table, and limits on the sizes of values and on the work done.

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/tables/source_table.h"

namespace kt {

struct IbusReadLimits {
  // The largest table the import takes: several times the installed ones
  // (the largest, wubi-jidian86.db, has 136 829 entries), with 64 bytes of
  // code and text an entry on average.
  std::size_t maxEntries = 2'000'000;
  // The longest text, code or row: an entry is a few bytes.
  int maxValueBytes = 64 * 1024;
  // SQLite's steps over the whole read, about 5 an entry for a real table.
  std::uint64_t maxSteps = 400'000'000;
};

// Reads the database at path, which must be a regular file; error names the
// file and says what was refused.
SourceRead ReadIbusTableDb(const std::string& path, SourceTable& table, const IbusReadLimits& limits = {});

// The URI that opens path read-only and immutable: the path's bytes escaped
// so that none reads as part of the URI.
std::string ImmutableSqliteUri(const std::string& path);

}  // namespace kt
