/*
 * Decides whether a table should be offered at start-up and which one. The earlier choice travels
 * as one line of text between the working folder and OfferMemory, and OfferDue weighs it against
 * today. Choosing a table works on file names and formats alone, without opening the files;
 * WorthOffering needs a table that has been read and judges its contents.
 */
#include "core/tables/import_offer.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <sstream>

#include "core/material/manuscript_file.h"
#include "core/practice/score_report.h"
#include "core/tables/table_import.h"

namespace kt {

namespace {

std::string Lower(std::string s) {
  // tolower is undefined for negative values, so the lambda takes each byte as unsigned char.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

// The file's own name, without its folder, in lower case.
std::string BaseName(const std::string& path) { return Lower(std::filesystem::path(path).filename().string()); }

bool Contains(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }

// Expects a name already in lower case. A find with rfind at position 0 tests for a prefix:
// "wbx.mb" matches, "mywbx.mb" does not.
bool IsWubi(const std::string& name) {
  return Contains(name, "wubi") || name.rfind("wbx.", 0) == 0 || name.rfind("wb86", 0) == 0 ||
         name.rfind("wb98", 0) == 0;
}

bool IsPinyin(const std::string& name) {
  return Contains(name, "pinyin") || Contains(name, "wbpy") || name.rfind("py.", 0) == 0 || name.rfind("sc.", 0) == 0 ||
         name.rfind("extb.", 0) == 0;
}

const char* ChoiceWord(OfferChoice choice) {
  switch (choice) {
    case OfferChoice::Later: return "later";
    case OfferChoice::Never: return "never";
    case OfferChoice::Imported: return "imported";
    case OfferChoice::None: break;
  }
  return "";
}

}  // namespace

OfferMemory ParseOfferMemory(std::string_view text) {
  std::istringstream in{std::string(text)};
  std::string word;
  OfferMemory memory;
  if (!(in >> word)) return memory;
  if (word == "later") {
    int day = 0;
    // "later" without a readable day leaves the choice at None, so the offer is due again.
    if (in >> day) memory = {OfferChoice::Later, day};
  } else if (word == "never") {
    memory.choice = OfferChoice::Never;
  } else if (word == "imported") {
    memory.choice = OfferChoice::Imported;
  }
  return memory;
}

std::string FormatOfferMemory(const OfferMemory& memory) {
  std::string text = ChoiceWord(memory.choice);
  // Only Later carries a day: day 19000 gives "later 19000" and a line end, the other choices just
  // their word.
  if (memory.choice == OfferChoice::Later) text += ' ' + std::to_string(memory.day);
  return text + '\n';
}

OfferMemory ReadOfferMemory(const WorkFolder& folder) {
  // Only the start of a regular file: the file is the user's, and may have
  // become anything (a folder, a FIFO, something huge).
  std::string bytes;
  std::uint64_t fileBytes = 0;
  if (!ReadFileStart(folder.FileIn(kImportOfferFile), kOfferFileBytesRead, bytes, fileBytes)) return {};
  return ParseOfferMemory(bytes);
}

bool RememberOffer(const WorkFolder& folder, const OfferMemory& memory) {
  return !ReplaceFile(folder.FileIn(kImportOfferFile), FormatOfferMemory(memory));
}

bool OfferDue(const OfferMemory& memory, int today) {
  switch (memory.choice) {
    case OfferChoice::None: return true;
    // Any other day will do, even an earlier one, so a clock that was set back does not hold the
    // offer off.
    case OfferChoice::Later: return today != memory.day;
    case OfferChoice::Never:
    case OfferChoice::Imported: return false;
  }
  return true;
}

InputFramework InputFrameworkOf(const std::string& xmodifiers, const std::string& qtModule,
                                const std::string& gtkModule) {
  // The first variable that names a framework wins: "@im=fcitx" in XMODIFIERS settles it even when
  // QT_IM_MODULE says "ibus".
  for (const std::string& named : {Lower(xmodifiers), Lower(qtModule), Lower(gtkModule)}) {
    if (Contains(named, "ibus")) return InputFramework::Ibus;
    if (Contains(named, "fcitx")) return InputFramework::Fcitx;
  }
  return InputFramework::Unknown;
}

std::optional<FoundTable> PickOfferedTable(const std::vector<FoundTable>& tables, InputFramework framework) {
  // IBus reads ibus-table databases (and Rime through ibus-rime); Fcitx 5
  // reads libime tables (and Rime through fcitx5-rime).
  auto ofFramework = [framework](const FoundTable& t) {
    if (framework == InputFramework::Ibus) return t.format == TableFormat::IbusTable;
    if (framework == InputFramework::Fcitx) return t.format == TableFormat::Libime;
    return true;
  };
  // Ordered from best to last resort. With an Unknown framework ofFramework accepts every table,
  // so the first two conditions coincide, as do the last two.
  const std::function<bool(const FoundTable&)> choices[] = {
      [&](const FoundTable& t) { return IsWubi(BaseName(t.path)) && ofFramework(t); },
      [&](const FoundTable& t) { return IsWubi(BaseName(t.path)); },
      [&](const FoundTable& t) { return !IsPinyin(BaseName(t.path)) && ofFramework(t); },
      [&](const FoundTable& t) { return !IsPinyin(BaseName(t.path)); },
  };
  // The choices form the outer loop, so the order of the tables matters only within one choice.
  // Under Fcitx, a wubi table in IBus format listed last still beats a libime table for another
  // method.
  for (const auto& choice : choices)
    for (const FoundTable& t : tables)
      if (choice(t)) return t;
  return std::nullopt;
}

// Classifies the whole table just to count: 1000 entries in the third table are enough, 999 are
// not.
bool WorthOffering(const SourceTable& source) {
  const ImportedTables drill = ClassifyEntries(source);
  return drill.tables[2].size() >= kOfferedFullCodesAtLeast;  // Qmz.uuu, the full codes
}

}  // namespace kt
