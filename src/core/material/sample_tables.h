#pragma once
// Whether the code tables in use are the small samples kt ships, whose codes
// are made up: then the drill and the coach say so instead of teaching those
// codes as an input method's.

#include <string>

#include "core/setup/work_folder.h"

namespace kt {

// True when the working folder holds at least one of the six code tables
// and every one it holds is byte for byte the shipped sample of that name.
// False when the shipped material is not known.
bool UsesSampleTables(const WorkFolder& folder);

// What the window says where the codes would be used.
inline constexpr const char* kSampleTablesName = "示例码表";
inline constexpr const char* kSampleTablesNotice =
    "正在用示例码表，其中的编码是编造的，不是任何输入法的编码：用“文件 > 导入输入法码表”导入你所用输入法的码表。";

}  // namespace kt
