#include "material/manuscript.h"

namespace kt {

std::string NormaliseManuscript(std::string_view raw) {
  std::string out;
  out.reserve(raw.size() + raw.size() / 8);
  for (char ch : raw) {
    switch (ch) {
      case '\0': return out;
      case '\r':
      case '\n': break;
      case ' ': out += "\xA1\xA1"; break;
      case ',': out += "\xA3\xAC"; break;
      default: out += ch;
    }
  }
  return out;
}

}  // namespace kt
