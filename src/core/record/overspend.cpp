/*
 * Walks the GBK text, one byte per half-width space and two per full-width one; only non-empty,
 * all-space text becomes 空格.
 */
#include "core/record/overspend.h"

#include "core/text/gbk.h"

namespace kt {

std::string OverspendName(const Overspend& entry) {
  const std::string& t = entry.text;
  bool blank = !t.empty();
  for (std::size_t i = 0; blank && i < t.size();) {
    if (t[i] == ' ') {
      i += 1;
    } else if (t.compare(i, 2, "\xA1\xA1") == 0) {
      i += 2;
    } else {
      blank = false;
    }
  }
  return blank ? "空格" : gbk::ToUtf8(t);
}

}  // namespace kt
