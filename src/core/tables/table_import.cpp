#include "core/tables/table_import.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "core/text/gbk.h"

namespace kt {
namespace {

enum TableIndex { kLevel1, kLevel2, kFullCode, kTwoChar, kThreeChar, kMultiChar };

constexpr const char* kTableCaptions[6] = {"一级简码", "二级简码", "全码字", "二字词组", "三字词组", "多字词组"};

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

bool ToDrillText(const std::string& utf8, std::string& gbkText, size_t& characters, Exclusion& why) {
  gbkText.clear();
  characters = 0;
  for (size_t i = 0; i < utf8.size();) {
    char32_t u;
    const size_t length = gbk::DecodeUtf8(utf8, i, u);
    if (length == 0) {
      why = Exclusion::NotInGbk;
      return false;
    }
    i += length;
    if (u < 0x80) {
      why = Exclusion::Unreadable;
      return false;
    }
    const std::uint16_t cell = gbk::CellOf(u);
    if (cell == 0) {
      why = Exclusion::NotInGbk;
      return false;
    }
    if ((cell & 0xFF) < 0x80) {
      why = Exclusion::Unreadable;
      return false;
    }
    gbkText += static_cast<char>(cell >> 8);
    gbkText += static_cast<char>(cell & 0xFF);
    ++characters;
  }
  return true;
}

const char* ExclusionText(Exclusion reason) {
  switch (reason) {
    case Exclusion::NoCode: return "没有写出编码";
    case Exclusion::BadCode: return "编码含 0x21–0x7E 以外的字节";
    case Exclusion::LongCode: return "编码超过四个字母";
    case Exclusion::NotInGbk: return "文字含 GBK 中没有的字符";
    case Exclusion::Unreadable: return "文字含码表读不回的字符（半角字符或第二字节小于 0x80）";
    case Exclusion::OtherCode: return "单字的其他编码（只取简码和全码）";
    case Exclusion::Duplicate: return "重复的词条";
    case Exclusion::NotCodeEntry: return "不是编码词条（拼音、提示等）";
    case Exclusion::Count: break;
  }
  return "";
}

std::size_t ImportedTables::ExcludedTotal() const {
  std::size_t total = 0;
  for (std::size_t n : excluded) total += n;
  return total;
}

ImportedTables ClassifyEntries(const SourceTable& source) {
  ImportedTables result;
  result.excluded[static_cast<size_t>(Exclusion::NotCodeEntry)] = source.otherEntries;
  const size_t fullCodeLength =
      source.codeLength == 0 ? kDrillCodeLength : std::min(source.codeLength, kDrillCodeLength);

  struct Single {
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
    bool ok = CheckCode(entry.code, why) && ToDrillText(entry.text, gbkText, characters, why);
    if (ok && characters == 0) ok = false, why = Exclusion::Unreadable;  // an empty text
    if (!ok) {
      ++result.excluded[static_cast<size_t>(why)];
      continue;
    }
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
    if (entry.code.size() > fullCodeLength) continue;
    auto [it, inserted] = fullCodeOf.try_emplace(gbkText, singles.size() - 1);
    if (!inserted && singles[it->second].code->size() < entry.code.size()) it->second = singles.size() - 1;
  }
  for (size_t k = 0; k < singles.size(); ++k) {
    const Single& s = singles[k];
    bool used = false;
    if (s.code->size() == 1) result.tables[kLevel1].push_back({*s.code, s.text}), used = true;
    if (s.code->size() == 2) result.tables[kLevel2].push_back({*s.code, s.text}), used = true;
    auto it = fullCodeOf.find(s.text);
    if (it != fullCodeOf.end() && it->second == k) result.tables[kFullCode].push_back({*s.code, s.text}), used = true;
    if (!used) ++result.excluded[static_cast<size_t>(Exclusion::OtherCode)];
  }
  for (CodeEntryArray& table : result.tables)
    std::stable_sort(table.begin(), table.end(),
                     [](const CodeEntry& a, const CodeEntry& b) { return a.code < b.code; });
  return result;
}

std::string FormatCodeTable(CodeTableKind kind, const CodeEntryArray& entries) {
  std::string out;
  size_t bytes = 0;
  for (const CodeEntry& e : entries) bytes += e.code.size() + e.text.size() + 6;
  out.reserve(bytes);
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
  report += "未收入：" + std::to_string(imported.ExcludedTotal()) + " 条\n";
  for (size_t r = 0; r < kExclusionCount; ++r)
    if (imported.excluded[r] != 0)
      report += "  " + std::string(ExclusionText(static_cast<Exclusion>(r))) + "：" +
                std::to_string(imported.excluded[r]) + " 条\n";
  return report;
}

}  // namespace kt
