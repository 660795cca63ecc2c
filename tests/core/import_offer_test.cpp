// The offer to import the installed table at start-up: which table is
// offered, and how the choice kept in the working folder decides whether the
// offer comes again.
#include "core/tables/import_offer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "core/text/gbk.h"
#include "temp_folder.h"

namespace kt {
namespace {

TEST(ImportOffer, PicksAWubiTableElseOneThatIsNotPinyin) {
  using T = TableFormat;
  const struct {
    const char* name;
    std::vector<FoundTable> tables;
    const char* offered;  // nullptr: none
  } cases[] = {
      {"a wubi table after others",
       {{"/usr/share/libime/cj.main.dict", T::Libime},
        {"/usr/share/libime/wbx.main.dict", T::Libime},
        {"/usr/share/ibus-table/tables/wubi-jidian86.db", T::IbusTable}},
       "/usr/share/libime/wbx.main.dict"},
      {"the user's own first",
       {{"/home/u/.local/share/ibus-table/tables/wubi-haifeng86.db", T::IbusTable},
        {"/usr/share/ibus-table/tables/wubi-jidian86.db", T::IbusTable}},
       "/home/u/.local/share/ibus-table/tables/wubi-haifeng86.db"},
      {"Rime's wubi",
       {{"/usr/share/rime-data/pinyin_simp.dict.yaml", T::Rime}, {"/usr/share/rime-data/wubi86.dict.yaml", T::Rime}},
       "/usr/share/rime-data/wubi86.dict.yaml"},
      {"no wubi: the first shape code",
       {{"/usr/share/libime/sc.dict", T::Libime},
        {"/usr/share/libime/zrm.main.dict", T::Libime},
        {"/usr/share/libime/cj.main.dict", T::Libime}},
       "/usr/share/libime/zrm.main.dict"},
      {"wubi mixed with pinyin is not wubi", {{"/usr/share/libime/wbpy.main.dict", T::Libime}}, nullptr},
      {"pinyin only", {{"/usr/share/rime-data/pinyin_simp.dict.yaml", T::Rime}}, nullptr},
      {"nothing installed", {}, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<FoundTable> offered = PickOfferedTable(c.tables);
    ASSERT_EQ(offered.has_value(), c.offered != nullptr);
    if (offered) EXPECT_EQ(offered->path, c.offered);
  }
}

// The framework the desktop runs decides between tables of the same method.
TEST(ImportOffer, PrefersTheTablesOfTheFrameworkInUse) {
  using T = TableFormat;
  const std::vector<FoundTable> installed = {{"/usr/share/libime/zrm.main.dict", T::Libime},
                                             {"/usr/share/libime/wbx.main.dict", T::Libime},
                                             {"/usr/share/ibus-table/tables/cangjie5.db", T::IbusTable},
                                             {"/usr/share/ibus-table/tables/wubi-jidian86.db", T::IbusTable}};
  const struct {
    const char *xmodifiers, *qt, *gtk;
    InputFramework framework;
    const char* offered;
  } cases[] = {
      {"@im=ibus", "", "", InputFramework::Ibus, "/usr/share/ibus-table/tables/wubi-jidian86.db"},
      {"", "IBus", "ibus", InputFramework::Ibus, "/usr/share/ibus-table/tables/wubi-jidian86.db"},
      {"@im=fcitx", "fcitx", "fcitx", InputFramework::Fcitx, "/usr/share/libime/wbx.main.dict"},
      {"", "", "", InputFramework::Unknown, "/usr/share/libime/wbx.main.dict"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.xmodifiers);
    EXPECT_EQ(InputFrameworkOf(c.xmodifiers, c.qt, c.gtk), c.framework);
    EXPECT_EQ(PickOfferedTable(installed, c.framework)->path, c.offered);
  }
  // No wubi table of IBus: another framework's wubi before IBus's cangjie.
  const std::vector<FoundTable> noIbusWubi(installed.begin(), installed.begin() + 3);
  EXPECT_EQ(PickOfferedTable(noIbusWubi, InputFramework::Ibus)->path, "/usr/share/libime/wbx.main.dict");
}

// Only a table that gives the drill a real set of characters is offered: not
// one of symbols or of another script, which would leave the drill empty.
TEST(ImportOffer, OnlyATableOfChineseCharactersIsWorthOffering) {
  // n distinct GB2312 characters from 啊 (B0A1) on, each with a code.
  auto hanzi = [](std::size_t n) {
    SourceTable t;
    for (std::size_t i = 0; i < n; ++i) {
      const char gbk[] = {static_cast<char>(0xB0 + i / 94), static_cast<char>(0xA1 + i % 94), 0};
      const std::string code = {static_cast<char>('a' + i % 26), static_cast<char>('a' + i / 26 % 26),
                                static_cast<char>('a' + i / 676 % 26), 'x'};
      t.entries.push_back({code, gbk::ToUtf8(gbk)});
    }
    return t;
  };
  EXPECT_TRUE(WorthOffering(hanzi(kOfferedFullCodesAtLeast)));
  EXPECT_FALSE(WorthOffering(hanzi(kOfferedFullCodesAtLeast - 1)));
  SourceTable symbols;
  for (int i = 0; i < 3000; ++i) symbols.entries.push_back({"zz" + std::to_string(i % 100), "§"});
  for (const char* s : {"α", "Ж", "の", "😀", "\\alpha"}) symbols.entries.push_back({"abcd", s});
  EXPECT_FALSE(WorthOffering(symbols));
  EXPECT_FALSE(WorthOffering(SourceTable{}));
}

class ImportOfferMemory : public InTempFolder {};

// The choice is kept in the working folder: 以后再说 waits for another day,
// 不再提示 and 导入 end the offer; a damaged file offers again.
TEST_F(ImportOfferMemory, TheChoiceDecidesWhetherTheOfferComesAgain) {
  const int today = 20800;
  EXPECT_TRUE(OfferDue(ReadOfferMemory(work()), today));  // nothing kept
  const struct {
    OfferMemory kept;
    bool dueToday, dueTomorrow;
  } cases[] = {
      {{OfferChoice::Later, today}, false, true},
      {{OfferChoice::Never, 0}, false, false},
      {{OfferChoice::Imported, 0}, false, false},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(RememberOffer(work(), c.kept));
    const OfferMemory read = ReadOfferMemory(work());
    EXPECT_EQ(read.choice, c.kept.choice);
    EXPECT_EQ(OfferDue(read, today), c.dueToday);
    EXPECT_EQ(OfferDue(read, today + 1), c.dueTomorrow);
  }
  for (const char* damaged : {"", "later", "later x", "sometimes 3", "\xFF\xFE"}) {
    Write(kImportOfferFile, damaged);
    EXPECT_TRUE(OfferDue(ReadOfferMemory(work()), today)) << damaged;
  }
}

// The file is the user's and may have become anything: a FIFO is not waited
// on, a folder is no choice, and of a huge file only the start is read.
TEST_F(ImportOfferMemory, AHostileFileIsNoChoiceAndIsNotWaitedOn) {
  ASSERT_EQ(::mkfifo(kImportOfferFile, 0600), 0);
  EXPECT_EQ(ReadOfferMemory(work()).choice, OfferChoice::None);
  std::filesystem::remove(kImportOfferFile);
  std::filesystem::create_directory(kImportOfferFile);
  EXPECT_EQ(ReadOfferMemory(work()).choice, OfferChoice::None);
  EXPECT_FALSE(RememberOffer(work(), {OfferChoice::Never, 0}));
  std::filesystem::remove(kImportOfferFile);
  Write(kImportOfferFile, "never" + std::string(8 << 20, 'x'));
  EXPECT_EQ(ReadOfferMemory(work()).choice, OfferChoice::None);  // one word, not "never"
  Write(kImportOfferFile, "never\n" + std::string(8 << 20, 'x'));
  EXPECT_EQ(ReadOfferMemory(work()).choice, OfferChoice::Never);
}

}  // namespace
}  // namespace kt
