#pragma once
// How a class test is named in a list: its title, entry mode and limit,
// "期中测验（对照方式，限时 5 分钟）".

#include <cstdint>
#include <string>
#include <string_view>

namespace kt {

// The limit as the learner meets it: "限时 5 分钟", "限 300 字".
std::string TestLimitText(int limitKind, double limitValue);
std::string TestCaption(std::string_view title, int entryMode, int limitKind, double limitValue);

// When the test is open, as the teacher's list shows it beside the caption
// (local times, "YYYY-MM-DD HH:MM"): "开放至 …" while open, "… 开放，至 …"
// before it opens, "已于 … 截止" after.
std::string TestOpeningText(std::int64_t fromUtc, std::int64_t untilUtc, std::int64_t nowUtc);

}  // namespace kt
