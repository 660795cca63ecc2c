#pragma once
// The offer at start-up to import the input method's table in place of the
// sample tables: which installed table to offer, and what the user chose,
// kept in the working folder so that the offer is not made again and again.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/setup/work_folder.h"
#include "core/tables/source_table.h"
#include "core/tables/table_discovery.h"

namespace kt {

// The file in the working folder that keeps the choice.
inline constexpr const char* kImportOfferFile = ".kt-import-offer";

enum class OfferChoice {
  None,      // never offered here
  Later,     // 以后再说: offered again on a later day
  Never,     // 不再提示
  Imported,  // 导入
};

struct OfferMemory {
  OfferChoice choice = OfferChoice::None;
  int day = 0;  // the day of a Later (days since the epoch)
};

// The bytes of the file that are read: the longest choice it holds is "later"
// and a day.
inline constexpr std::size_t kOfferFileBytesRead = 64;

// The choice a file's text holds; None for a text that holds none.
OfferMemory ParseOfferMemory(std::string_view text);
// The text that keeps a choice, which ParseOfferMemory reads back.
std::string FormatOfferMemory(const OfferMemory& memory);

// What the working folder keeps; None when it keeps nothing readable (no
// file, not a regular file, no choice in its first kOfferFileBytesRead).
OfferMemory ReadOfferMemory(const WorkFolder& folder);
// Keeps the choice; false when it could not be written (the offer then
// comes again, which is harmless).
bool RememberOffer(const WorkFolder& folder, const OfferMemory& memory);

// Whether the offer is due on day today, after what was chosen before.
bool OfferDue(const OfferMemory& memory, int today);

// The framework the desktop's input method runs on, from the variables that
// name it to programs (XMODIFIERS, QT_IM_MODULE, GTK_IM_MODULE); none when
// they name neither IBus nor Fcitx.
enum class InputFramework { Unknown, Ibus, Fcitx };
InputFramework InputFrameworkOf(const std::string& xmodifiers, const std::string& qtModule,
                                const std::string& gtkModule);

// The table to offer from those installed, as the discovery lists them (the
// user's own folders first): a wubi table (the shape code kt is made for)
// of the framework in use, else any wubi table, else a table of the
// framework in use, else any, never a pinyin table; none when there is no
// such table.
std::optional<FoundTable> PickOfferedTable(const std::vector<FoundTable>& tables,
                                           InputFramework framework = InputFramework::Unknown);

// The fewest characters with a full code a table must give the drill to be
// offered: an input method for Chinese gives thousands; a table of symbols,
// emoji or another language gives none, and would leave the drill empty.
inline constexpr std::size_t kOfferedFullCodesAtLeast = 1000;

// Whether the table read is one to offer in place of the samples.
bool WorthOffering(const SourceTable& source);

}  // namespace kt
