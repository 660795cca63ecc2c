/*
 * Sorts the entries of a source table into the drill's six tables and words the reports about it.
 * ClassifyEntries passes each entry through CheckCode and ToDrillText, drops repeats, files
 * phrases by length and holds single characters back until all their codes are known. Whatever is
 * left out is counted in excluded, indexed by Exclusion. The report functions read only these
 * counts and the table sizes, while FormatCodeTable produces the bytes of one table.
 */
#include "core/tables/table_import.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "core/text/gbk.h"

namespace kt {
namespace {

// These values index ImportedTables::tables, kTableCaptions and kCodeTableFiles alike, so the
// order must stay the same in all of them.
enum TableIndex { kLevel1, kLevel2, kFullCode, kTwoChar, kThreeChar, kMultiChar };

constexpr const char* kTableCaptions[6] = {"一级简码", "二级简码", "全码字", "二字词组", "三字词组", "多字词组"};

// The first failed check gives the reason, so a code that is both too long and holds a space
// counts as BadCode, not LongCode.
bool CheckCode(const std::string& code, Exclusion& why) {
  if (code.empty()) {
    why = Exclusion::NoCode;
    return false;
  }
  for (char c : code) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x21 || b > 0x7E) {
      why = Exclusion::BadCode;
      return false;
    }
  }
  if (code.size() > kDrillCodeLength) {
    why = Exclusion::LongCode;
    return false;
  }
  return true;
}

}  // namespace

// On failure gbkText and characters may hold part of the text, so callers use them only when the
// result is true.
bool ToDrillText(const std::string& utf8, std::string& gbkText, size_t& characters, Exclusion& why) {
  gbkText.clear();
  characters = 0;
  if (utf8.empty()) {
    why = Exclusion::NoText;
    return false;
  }
  // The whole text is walked and the first reason in Exclusion's order is
  // kept, so that "孫、" and "、孫" count alike. A symbol the reader would also
  // lose (a second byte below 0x80) counts as not Chinese: that is what the
  // learner sees in it.
  Exclusion fault = Exclusion::Count;
  auto note = [&fault](Exclusion reason) { fault = std::min(fault, reason); };
  for (size_t i = 0; i < utf8.size();) {
    char32_t u;
    const size_t length = gbk::DecodeUtf8(utf8, i, u);
    // Bytes that are not valid UTF-8 are counted here too. Returning is also necessary because a
    // length of 0 would never move i forward.
    if (length == 0) {
      why = Exclusion::NotInGbk;
      return false;
    }
    i += length;
    if (u < 0x80) {
      note(Exclusion::HalfWidth);
      continue;
    }
    const std::uint16_t cell = gbk::CellOf(u);
    if (cell == 0) {
      // No later character can change this reason: the only text fault before it in the order is
      // NoText, and the text is not empty.
      why = Exclusion::NotInGbk;
      return false;
    }
    // A cell holds the lead byte high and the second byte low: 啊 is 0xB0A1, so lead is 0xB0 and
    // trail 0xA1.
    const auto lead = static_cast<unsigned char>(cell >> 8), trail = static_cast<unsigned char>(cell & 0xFF);
    if (!gbk::IsHanzi(lead, trail))
      note(Exclusion::NotChinese);
    else if (trail < 0x80)
      note(Exclusion::LowSecondByte);
    gbkText += static_cast<char>(lead);
    gbkText += static_cast<char>(trail);
    ++characters;
  }
  if (fault != Exclusion::Count) {
    why = fault;
    return false;
  }
  return true;
}

// A new Exclusion needs a case here and in ExclusionDetail; otherwise the reports show an empty
// string for it.
const char* ExclusionText(Exclusion reason) {
  switch (reason) {
    case Exclusion::NoCode: return "没有写出编码的词条";
    case Exclusion::BadCode: return "编码不全是键盘上的字母、数字或符号的词条";
    case Exclusion::LongCode: return "编码超过四个字母的词条";
    case Exclusion::NoText: return "没有文字的词条";
    case Exclusion::NotInGbk: return "含练习码表存不下的生僻字或表情符号的词条";
    case Exclusion::HalfWidth: return "含半角字母、数字或符号的词条";
    case Exclusion::LowSecondByte: return "含练习码表读不回的繁体字或生僻字的词条";
    case Exclusion::NotChinese: return "含标点、符号、外文字母等非汉字的词条";
    case Exclusion::OtherCode: return "单字的其他编码（练习只取简码和全码）";
    case Exclusion::Duplicate: return "重复的词条";
    case Exclusion::NotCodeEntry: return "不是编码词条的条目（拼音、提示等）";
    case Exclusion::Count: break;
  }
  return "";
}

const char* ExclusionDetail(Exclusion reason) {
  switch (reason) {
    case Exclusion::NoCode: return "码表没有给出编码（Rime 码表的词组多由构词规则生成编码），练习需要写明的编码。";
    case Exclusion::BadCode:
      return "编码含 0x21–0x7E（可打印的 ASCII 字符）以外的字节，如空格、制表符或非 ASCII 字符。";
    // The 4 here and the 四 in ExclusionText are written out, so they must follow kDrillCodeLength
    // if that changes.
    case Exclusion::LongCode: return "编码长于 4 个字符：练习在第四个键处判定编码。";
    case Exclusion::NoText: return "文字为空。";
    case Exclusion::NotInGbk:
      return "文字含 GBK 中没有的字符（如 CJK 扩展 A、B 区的汉字、表情符号），练习码表以 GBK 存储。";
    case Exclusion::HalfWidth:
      return "文字含 0x80 以下的单字节字符（ASCII）；练习读码表时只取 0x80 及以上的字节，读不回这些字符。";
    case Exclusion::LowSecondByte:
      return "文字含 GBK 第二字节小于 0x80 的汉字（GBK/3 区首字节 0x81–0xA0、GBK/4 区首字节 0xAA–0xFE，第二字节 "
             "0x40–0x7E）；练习读码表时只取 0x80 及以上的字节，读不回这些字。";
    case Exclusion::NotChinese:
      return "文字含 GBK 汉字区以外的字符：汉字区是 GB2312 汉字（首字节 0xB0–0xF7，第二字节 0xA1–0xFE）、GBK/3（首字节 "
             "0x81–0xA0）和 GBK/4（首字节 0xAA–0xFE，第二字节 0x40–0xA0），另算上 〇（0xA9 0x96）；如全角标点、全角字母"
             "和数字、希腊和俄文字母、假名、制表符。";
    case Exclusion::OtherCode:
      return "单字的编码既不是一、二级简码，也不是该字在码表码长（最多 4）以内最长的编码（全码）。";
    case Exclusion::Duplicate: return "编码和文字都与前面的一个词条相同。";
    case Exclusion::NotCodeEntry:
      return "码表中标为拼音、提示或构词规则的条目（libime 码表的 Pinyin、Prompt、ConstructPhrase 标记）。";
    case Exclusion::Count: break;
  }
  return "";
}

// Includes the source's otherEntries, which ClassifyEntries puts under NotCodeEntry.
std::size_t ImportedTables::ExcludedTotal() const {
  std::size_t total = 0;
  for (std::size_t n : excluded) total += n;
  return total;
}

bool ImportedTables::Empty() const {
  return std::all_of(tables.begin(), tables.end(), [](const CodeEntryArray& t) { return t.empty(); });
}

ImportedTables ClassifyEntries(const SourceTable& source) {
  ImportedTables result;
  result.excluded[static_cast<size_t>(Exclusion::NotCodeEntry)] = source.otherEntries;
  // The longest code that may be a full code: a source that gives no length has 4, one that gives
  // 3 has 3, and one that gives 6 is held to 4.
  const size_t fullCodeLength =
      source.codeLength == 0 ? kDrillCodeLength : std::min(source.codeLength, kDrillCodeLength);

  struct Single {
    // Points into source.entries, which stays unchanged while this function runs, so the code need
    // not be copied.
    const std::string* code;
    std::string text;
  };
  std::vector<Single> singles;
  std::unordered_map<std::string, size_t> fullCodeOf;  // character -> index in singles of its longest code
  std::unordered_set<std::string> seen;
  std::string gbkText;
  for (const SourceEntry& entry : source.entries) {
    Exclusion why{};
    size_t characters = 0;
    if (!CheckCode(entry.code, why) || !ToDrillText(entry.text, gbkText, characters, why)) {
      ++result.excluded[static_cast<size_t>(why)];
      continue;
    }
    // CheckCode has refused tabs in codes, so the separator keeps different pairs from making the
    // same key. Refused entries never get here: a faulty entry that is repeated counts under its
    // fault each time.
    if (!seen.insert(entry.code + '\t' + gbkText).second) {
      ++result.excluded[static_cast<size_t>(Exclusion::Duplicate)];
      continue;
    }
    if (characters >= 2) {
      const int table = characters == 2 ? kTwoChar : characters == 3 ? kThreeChar : kMultiChar;
      result.tables[table].push_back({entry.code, gbkText});
      continue;
    }
    singles.push_back({&entry.code, gbkText});
    // A code longer than the source's own limit cannot be the full code, but the character stays
    // in singles so that the second loop files or counts it.
    if (entry.code.size() > fullCodeLength) continue;
    auto [it, inserted] = fullCodeOf.try_emplace(gbkText, singles.size() - 1);
    // Only a strictly longer code takes over, so among codes of equal length the first in the
    // source is the full code.
    if (!inserted && singles[it->second].code->size() < entry.code.size()) it->second = singles.size() - 1;
  }
  // A second loop, because the longest code is known only after the last entry. A character with
  // "a", "ab", "abcd" and "abce" goes to level 1, level 2 and the full codes, and "abce" counts as
  // OtherCode. If "ab" were its longest code, that entry would go into both level 2 and the full
  // codes, so table sizes can add up to more than the entries read.
  for (size_t k = 0; k < singles.size(); ++k) {
    const Single& s = singles[k];
    bool used = false;
    if (s.code->size() == 1) result.tables[kLevel1].push_back({*s.code, s.text}), used = true;
    if (s.code->size() == 2) result.tables[kLevel2].push_back({*s.code, s.text}), used = true;
    auto it = fullCodeOf.find(s.text);
    if (it != fullCodeOf.end() && it->second == k) result.tables[kFullCode].push_back({*s.code, s.text}), used = true;
    if (!used) ++result.excluded[static_cast<size_t>(Exclusion::OtherCode)];
  }
  // The stable sort keeps entries with the same code in the source's order; frequency plays no
  // part.
  for (CodeEntryArray& table : result.tables)
    std::stable_sort(table.begin(), table.end(),
                     [](const CodeEntry& a, const CodeEntry& b) { return a.code < b.code; });
  return result;
}

std::string FormatCodeTable(CodeTableKind kind, const CodeEntryArray& entries) {
  std::string out;
  size_t bytes = 0;
  // The 6 covers the most an entry can add, four spaces and CR LF, so the reserved size is never
  // too small.
  for (const CodeEntry& e : entries) bytes += e.code.size() + e.text.size() + 6;
  out.reserve(bytes);
  // In the short-code layouts "a" gets three spaces, "ab" two, and codes of three or four letters
  // one. In the free layout the text follows the code directly: codes from ClassifyEntries stay
  // below 0x80 and its texts at or above it, so the boundary can still be found.
  for (const CodeEntry& e : entries) {
    out += e.code;
    // The short-code layouts keep the text four bytes after the code's start.
    if (kind != CodeTableKind::FreeLength) out.append(4 - std::min<size_t>(e.code.size(), 3), ' ');
    out += e.text;
    out += "\r\n";
  }
  return out;
}

std::string ImportReport(const ImportedTables& imported) {
  std::string report;
  for (size_t t = 0; t < 6; ++t)
    report += std::string(kCodeTableFiles[t].name) + "（" + kTableCaptions[t] + "）：" +
              std::to_string(imported.tables[t].size()) + " 条\n";
  return report + LeftOutReport(imported);
}

// The total is printed even when it is 0, while reasons with no entries are skipped; the lines
// shown add up to the total.
std::string LeftOutReport(const ImportedTables& imported) {
  std::string report = "未收入：" + std::to_string(imported.ExcludedTotal()) + " 条\n";
  for (size_t r = 0; r < kExclusionCount; ++r)
    if (imported.excluded[r] != 0)
      report += "  " + std::string(ExclusionText(static_cast<Exclusion>(r))) + "：" +
                std::to_string(imported.excluded[r]) + " 条\n";
  return report;
}

// Uses the same order and the same zero test as LeftOutReport, so each rule matches a line there.
std::string ImportReportDetails(const ImportedTables& imported) {
  std::string details;
  for (size_t r = 0; r < kExclusionCount; ++r)
    if (imported.excluded[r] != 0)
      details += std::string(ExclusionText(static_cast<Exclusion>(r))) + "：" +
                 ExclusionDetail(static_cast<Exclusion>(r)) + "\n";
  return details;
}

}  // namespace kt
