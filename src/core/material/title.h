#pragma once
// The document title: "Orvel打字练习-" and the manuscript's name, or the
// names of the drilled code tables.

#include <string>
#include <string_view>

#include "core/setup/practice_settings.h"

namespace kt {

// The title the platform gives a new document before it is loaded.
inline constexpr std::string_view kUntitled = "无标题";
inline constexpr std::string_view kAppTitle = "kt";

std::string ComposeTitle(const PracticeSettings& settings, std::string_view name);

// The main window caption: the document title, " - " and "kt".
std::string FrameCaption(std::string_view documentTitle);

}  // namespace kt
