#pragma once
// How a class test is named in a list: its title, entry mode and limit,
// "期中测验（对照方式，限时 5 分钟）".

#include <string>
#include <string_view>

namespace kt {

// The limit as the learner meets it: "限时 5 分钟", "限 300 字".
std::string TestLimitText(int limitKind, double limitValue);
std::string TestCaption(std::string_view title, int entryMode, int limitKind, double limitValue);

}  // namespace kt
