#pragma once
// The ranking of a class test as the teacher reads it: each student's best
// result, fastest first, and the two forms it leaves kt in, a CSV file and
// aligned text for a terminal.

#include <array>
#include <cstddef>
#include <string>
#include <vector>

namespace kt {

// One student's line of a test's ranking: their fastest result.
struct RankingRow {
  std::string name;
  std::string number;
  double scoredChars = 0;  // 有效字数
  double averageSpeed = 0;
  double accuracy = 0;  // percent of the characters typed that were right
  int elapsedSeconds = 0;
  std::string submittedAt;     // the server's "YYYY-MM-DD HH:MM:SS", in its time zone
  std::string typedText;       // GBK, as typed; read only for the teacher's window
  std::size_t typedBytes = 0;  // of the whole typed text, of which typedText may be the start
};

// The ranking's columns: 名次, 姓名, 学号, 有效字数, 速度（字/分）,
// 正确率（%）, 用时（秒）, 提交时间; the cells of the row at that place
// (from 1), figures with one decimal and a point whatever the locale, "—"
// for one that is no number. Every form of the ranking shows these.
inline constexpr std::size_t kRankingColumns = 8;
using RankingCells = std::array<std::string, kRankingColumns>;
const RankingCells& RankingHeader();
RankingCells CellsOfRanking(const RankingRow& row, std::size_t place);
// Whether a column holds figures (right-aligned).
bool IsFigureColumn(std::size_t column);

// UTF-8 with a byte-order mark, the header line and a line a row in its
// order, CRLF-ended.
std::string RankingCsv(const std::vector<RankingRow>& rows);

// The same as columns of plain text, each padded to its widest cell by
// display width (a CJK character takes two columns), figures right-aligned.
std::string RankingText(const std::vector<RankingRow>& rows);

}  // namespace kt
