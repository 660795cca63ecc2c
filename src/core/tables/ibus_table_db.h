#pragma once
// ibus-table databases ("*.db"): SQLite, the entries in table "phrases"
// (tabkeys, phrase), the method's settings in table "ime" (attr, val).

#include <string>

#include "core/tables/source_table.h"

namespace kt {

SourceRead ReadIbusTableDb(const std::string& path, SourceTable& table);

}  // namespace kt
