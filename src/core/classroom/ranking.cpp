/*
 * Lays out ranking rows as CSV or as aligned plain text. Both start from the same header and the
 * same cells for a row, so columns change in one place. The rows are taken in the order given and
 * numbered from 1: the caller sorts them, and equal results still get different places.
 */
#include "core/classroom/ranking.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "core/history/record_figures.h"
#include "core/text/csv_field.h"
#include "core/text/display_width.h"

namespace kt {
namespace {

constexpr std::size_t kColumns = kRankingColumns;
using Cells = RankingCells;

// One entry for each header column, in the same order; true columns are aligned right in the text
// table.
constexpr std::array<bool, kColumns> kFigure = {true, false, false, true, true, true, true, false};

// A control character of a name would move a terminal's cursor or colours.
std::string Printable(std::string text) {
  // The cast matters where char is signed: bytes of 0x80 and up would be negative, count as below
  // 0x20, and Chinese names would turn into blanks.
  for (char& c : text)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
  return text;
}

}  // namespace

const RankingCells& RankingHeader() {
  static const RankingCells header = {"名次",          "姓名",        "学号",       "有效字数",
                                      "速度（字/分）", "正确率（%）", "用时（秒）", "提交时间"};
  return header;
}

RankingCells CellsOfRanking(const RankingRow& row, std::size_t place) {
  return {std::to_string(place),
          row.name,
          row.number,
          FigureText(row.scoredChars, 1),
          FigureText(row.averageSpeed, 1),
          FigureText(row.accuracy, 1),
          std::to_string(row.elapsedSeconds),
          row.submittedAt};
}

// The bound is tested first, so a column past the end is simply no figure.
bool IsFigureColumn(std::size_t column) { return column < kColumns && kFigure[column]; }

std::string RankingCsv(const std::vector<RankingRow>& rows) {
  // The UTF-8 byte order mark, by which spreadsheet programs recognise the encoding.
  std::string csv = "\xEF\xBB\xBF";
  const auto line = [&csv](const Cells& cells) {
    for (std::size_t c = 0; c < kColumns; ++c) csv += (c ? "," : "") + CsvField(cells[c]);
    csv += "\r\n";
  };
  line(RankingHeader());
  for (std::size_t i = 0; i < rows.size(); ++i) line(CellsOfRanking(rows[i], i + 1));
  return csv;
}

std::string RankingText(const std::vector<RankingRow>& rows) {
  std::vector<Cells> lines = {RankingHeader()};
  for (std::size_t i = 0; i < rows.size(); ++i) {
    lines.push_back(CellsOfRanking(rows[i], i + 1));
    // Cleaned before the widths are measured, so that the padding fits the text really printed.
    for (std::string& cell : lines.back()) cell = Printable(std::move(cell));
  }
  std::array<std::size_t, kColumns> widths{};
  for (const Cells& cells : lines)
    for (std::size_t c = 0; c < kColumns; ++c) widths[c] = std::max(widths[c], DisplayWidth(cells[c]));
  std::string text;
  for (const Cells& cells : lines) {
    std::string line;
    for (std::size_t c = 0; c < kColumns; ++c) {
      // The width is the largest of the column over these same lines, so the subtraction can't go
      // below zero. A cell 4 wide in a column of 8 gets 4 blanks, before a figure and after other
      // text.
      const std::string pad(widths[c] - DisplayWidth(cells[c]), ' ');
      if (c) line += "  ";
      line += IsFigureColumn(c) ? pad + cells[c] : cells[c] + pad;
    }
    // No blanks after the last column.
    line.erase(line.find_last_not_of(' ') + 1);
    text += line + "\n";
  }
  return text;
}

}  // namespace kt
