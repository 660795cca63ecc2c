// Writes the binary libime tables that the table file target starts from
// into the folder named on its command line. They are made at build time
// from made-up text tables with libime's own library (an installed table is
// never copied): one of a few hundred entries and one of a handful, so that
// the target's mutations start from files libime takes for tables.
#include <string>

#include "libime_fixture.h"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const std::string folder = argv[1];
  kt::WriteLibimeBinary(folder + "/made-up.main.dict", kt::MadeUpLibimePairs());
  kt::WriteLibimeBinary(folder + "/few.main.dict", {{"a", "工"}, {"ab", "了"}, {"abc", "式"}, {"abcd", "你好"}});
  return 0;
}
