// The offer to import the installed table at start-up: which table is
// offered, and how the choice kept in the working folder decides whether the
// offer comes again.
#include "core/tables/import_offer.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace kt
