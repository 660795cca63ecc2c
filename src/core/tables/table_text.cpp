/*
 * Walks the text once, line by line, with a section state that "[Rule]" and "[Data]" switch.
 * Header lines set the code length and the marks; data lines become entries or, when their code
 * starts with a mark, are only counted. The marks are kept as the header gives them, so they have
 * to come before the data lines they apply to. Lines that fit no known form are passed over.
 */
#include "core/tables/table_text.h"

#include <charconv>

namespace kt {

void ParseTableText(std::string_view data, SourceTable& table) {
  if (data.substr(0, 3) == "\xEF\xBB\xBF") data.remove_prefix(3);
  enum { kHeader, kRule, kData } section = kHeader;
  std::string pinyinMark, promptMark, phraseMark;
  while (!data.empty()) {
    const size_t end = data.find('\n');
    std::string_view line = data.substr(0, end);
    // The last line may lack a line break: find then gives npos, and taking away all that is left
    // ends the loop.
    data.remove_prefix(end == std::string_view::npos ? data.size() : end + 1);
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
    if (line == "[Rule]") {
      section = kRule;
      continue;
    }
    if (line == "[Data]") {
      section = kData;
      continue;
    }
    if (section == kHeader) {
      const size_t eq = line.find('=');
      if (eq == std::string_view::npos) continue;
      const std::string_view key = line.substr(0, eq), value = line.substr(eq + 1);
      if (key == "Length") {
        size_t length = 0;
        if (std::from_chars(value.data(), value.data() + value.size(), length).ec == std::errc())
          table.codeLength = length;
      } else if (key == "Pinyin") {
        pinyinMark = value;
      } else if (key == "Prompt") {
        promptMark = value;
      } else if (key == "ConstructPhrase") {
        phraseMark = value;
      }
      continue;
    }
    if (section != kData || line.empty()) continue;
    const size_t blank = line.find_first_of(" \t");
    if (blank == std::string_view::npos) continue;
    const std::string_view code = line.substr(0, blank);
    std::string_view text = line.substr(blank + 1);
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    // An empty mark is a prefix of every code, so a mark the header does not set must match
    // nothing.
    auto startsWith = [&](const std::string& mark) { return !mark.empty() && code.substr(0, mark.size()) == mark; };
    if (startsWith(pinyinMark) || startsWith(promptMark) || startsWith(phraseMark)) {
      ++table.otherEntries;
      continue;
    }
    if (text.empty()) continue;
    table.entries.push_back({std::string(code), std::string(text)});
  }
}

}  // namespace kt
