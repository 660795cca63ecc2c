#pragma once
// libime (fcitx5) tables, binary "*.main.dict" or their text form, read
// with libime's own table library.

#include <string>

#include "core/tables/source_table.h"

namespace kt {

SourceRead ReadLibimeTable(const std::string& path, SourceTable& table);

}  // namespace kt
