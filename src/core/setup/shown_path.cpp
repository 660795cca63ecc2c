/*
 * Copies each decodable character through whole and spells any other byte in hex.
 */
#include "core/setup/shown_path.h"

#include "core/text/gbk.h"

namespace kt {

std::string ShownPath(std::string_view path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string shown;
  shown.reserve(path.size());
  for (std::size_t i = 0; i < path.size();) {
    char32_t ignored;
    if (const std::size_t length = gbk::DecodeUtf8(path, i, ignored)) {
      shown.append(path.substr(i, length));
      i += length;
      continue;
    }
    // Just one byte is consumed, so decoding resumes right after it: a lone FF gives \xFF.
    const auto b = static_cast<unsigned char>(path[i++]);
    shown += "\\x";
    shown += kHex[b >> 4];
    shown += kHex[b & 0xF];
  }
  return shown;
}

}  // namespace kt
