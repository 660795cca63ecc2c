/*
 * Parses a Rime dictionary in two passes over its lines. The first looks for a header and takes
 * the table's name, the column order and the place where entries start; the second splits each
 * entry line at its tabs and stores the fields by that order. Lines are views into data, and only
 * what goes into table is copied.
 */
#include "core/tables/rime_dict.h"

#include <array>
#include <charconv>

namespace kt {
namespace {

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

std::string_view Unquote(std::string_view s) {
  // The length check keeps a lone quote from being taken for both ends of a pair. Escapes inside
  // the quotes are left as written.
  if (s.size() >= 2 && (s.front() == '"' || s.front() == '\'') && s.back() == s.front())
    return s.substr(1, s.size() - 2);
  return s;
}

// Splits data into lines (LF, CR LF) and hands each to f until f says stop.
template <typename F>
void ForEachLine(std::string_view data, F f) {
  // Data that ends in a newline gives no extra empty line, because nothing is left after the last
  // one.
  while (!data.empty()) {
    const size_t end = data.find('\n');
    std::string_view line = data.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (!f(line)) return;
    if (end == std::string_view::npos) return;
    data.remove_prefix(end + 1);
  }
}

enum Column { kText, kCode, kWeight, kOther };

// A weight as Rime writes it: a number, or a percentage ("10%"); negative
// when it is neither.
double ParseWeight(std::string_view value) {
  // The percent sign is dropped without scaling, so "10%" gives 10. The number must fill the rest
  // of the value: "1.5x" and "-5" both give -1.
  value = Trim(value);
  if (!value.empty() && value.back() == '%') value.remove_suffix(1);
  if (value.empty()) return -1;
  double weight = 0;
  const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), weight);
  return ec == std::errc() && end == value.data() + value.size() && weight >= 0 ? weight : -1;
}

}  // namespace

void ParseRimeDict(std::string_view data, SourceTable& table) {
  // A byte order mark left in place would keep a first line "---" from matching, and the header
  // would be missed.
  if (data.substr(0, 3) == "\xEF\xBB\xBF") data.remove_prefix(3);
  // The header, when there is one: the first line that is "---" opens it.
  std::array<Column, 8> columns = {kText, kCode, kWeight, kOther, kOther, kOther, kOther, kOther};
  size_t columnCount = 0;
  bool inColumns = false;
  bool inHeader = false, sawHeader = false;
  size_t bodyStart = 0, offset = 0;
  ForEachLine(data, [&](std::string_view line) {
    offset += line.size() + 1;
    const std::string_view trimmed = Trim(line);
    if (!inHeader) {
      if (trimmed == "---") {
        inHeader = sawHeader = true;
        return true;
      }
      // Comments and blank lines may come before the header.
      if (trimmed.empty() || trimmed.front() == '#') return true;
      // Stopping here leaves bodyStart at 0 and sawHeader false, so the second pass starts at this
      // file's first byte.
      return false;  // entries without a header
    }
    if (trimmed == "...") {
      bodyStart = std::min(offset, data.size());
      return false;
    }
    if (inColumns) {
      if (trimmed.substr(0, 2) == "- ") {
        const std::string_view name = Unquote(Trim(trimmed.substr(2)));
        // Columns past the eighth are ignored, as are their fields in the entry lines.
        if (columnCount < columns.size())
          columns[columnCount++] = name == "text"     ? kText
                                   : name == "code"   ? kCode
                                   : name == "weight" ? kWeight
                                                      : kOther;
        return true;
      }
      // The line that ends the list may itself be a key, so it goes on to the checks below.
      inColumns = false;
    }
    // The untrimmed line is compared, so only a key at the start of a line counts; an indented
    // "name:" belongs to something else.
    if (line.substr(0, 5) == "name:") {
      table.name = std::string(Unquote(Trim(line.substr(5))));
    } else if (line.substr(0, 8) == "columns:") {
      inColumns = true;
      columnCount = 0;
      // A list replaces the default order completely: when it names only text and weight, every
      // entry keeps an empty code.
      columns.fill(kOther);
    }
    return true;
  });
  if (sawHeader && bodyStart == 0) return;  // a header that never ends: no entries
  // Reached with no columns list, or with one that had no "- " items, where fill had cleared the
  // default order.
  if (columnCount == 0) columns = {kText, kCode, kWeight, kOther, kOther, kOther, kOther, kOther};

  ForEachLine(data.substr(bodyStart), [&](std::string_view line) {
    if (line.empty() || line.front() == '#') return true;
    SourceEntry entry;
    size_t field = 0;
    bool any = false;
    // With the default order, "好", "hao" and "10%" between tabs give that text, that code and
    // frequency 10. A shorter line leaves the missing fields at their defaults, so a text alone
    // has an empty code and frequency -1.
    while (true) {
      const size_t tab = line.find('\t');
      const std::string_view value = line.substr(0, tab);
      if (field < columns.size()) {
        if (columns[field] == kText) entry.text = std::string(value), any = true;
        if (columns[field] == kCode) entry.code = std::string(value);
        if (columns[field] == kWeight) entry.frequency = ParseWeight(value);
      }
      ++field;
      if (tab == std::string_view::npos) break;
      line.remove_prefix(tab + 1);
    }
    if (any && !entry.text.empty()) table.entries.push_back(std::move(entry));
    return true;
  });
}

}  // namespace kt
