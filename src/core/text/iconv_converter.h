#pragma once
// The one wrapper around the C library's iconv: a converter between two
// encodings, closed with its owner, that converts a whole text at once.

#include <iconv.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace kt {

class IconvConverter {
 public:
  // Encoding names as iconv knows them ("GBK", "UTF-8", "UTF-32LE", ...).
  IconvConverter(const char* to, const char* from);
  ~IconvConverter();
  IconvConverter(const IconvConverter&) = delete;
  IconvConverter& operator=(const IconvConverter&) = delete;

  // False when iconv does not know one of the encodings.
  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

  // Converts the whole of in, appending to out. A sequence that cannot be
  // converted is skipped, badStep bytes at a time (at least one), and
  // standIn is appended for it and counted in replaced.
  void Convert(std::string_view in, std::string& out, std::string_view standIn, std::size_t& replaced,
               std::size_t badStep);
  // Converts in on its own into out (replacing out); false when any of it
  // cannot be converted.
  bool ConvertExactly(std::string_view in, std::string& out);

 private:
  iconv_t cd_;
};

}  // namespace kt
