/*
 * Composes the document title from the practice settings, and the window caption from that title.
 */
#include "core/material/title.h"

namespace kt {

std::string ComposeTitle(const PracticeSettings& s, std::string_view name) {
  std::string title = "Orvel打字练习-";
  if (s.practiceKind == kArticlePractice) {
    title += name;
    return title;
  }
  // Array order is title order. Each name ends in a blank, a hyphen and a blank; level1 with
  // fullCode gives "一级简码 - 全码字 " once the last two bytes are dropped.
  const std::pair<bool, const char*> tables[] = {
      {s.level1, "一级简码 - "},  {s.level2, "二级简码 - "},    {s.fullCode, "全码字 - "},
      {s.twoChar, "二字词组 - "}, {s.threeChar, "三字词组 - "}, {s.multiChar, "多字词组 - "},
  };
  std::string names;
  for (auto [set, text] : tables)
    if (set) names += text;
  // Drop the hyphen and the blank after the last name; one blank stays.
  if (!names.empty()) names.resize(names.size() - 2);
  return title + names;
}

std::string FrameCaption(std::string_view documentTitle) {
  std::string caption(documentTitle);
  caption += " - ";
  caption += kAppTitle;
  return caption;
}

}  // namespace kt
