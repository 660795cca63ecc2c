#pragma once
// The chooser's preview of a manuscript: the beginning of the file, read in
// its own encoding and shown as the program will load it.

#include <cstdint>
#include <string>

namespace kt {

struct ManuscriptPreview {
  bool opened = false;     // false for a folder or a file that cannot be read
  std::string gbk;         // the text up to its first NUL, in GBK
  bool truncated = false;  // the file goes on past the bytes read
  std::uint64_t fileBytes = 0;
  std::string notice;  // what the load would say about the encoding
};

// Reads at most maxBytes from the start of path.
ManuscriptPreview ReadManuscriptPreview(const std::string& path, std::size_t maxBytes);

}  // namespace kt
