#pragma once
// What the targets that make files from their input share: the input split
// at NUL bytes, a scratch folder of the target's own, and names that stay
// inside it.

#include <stdlib.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace fuzz {

// The input's parts between NUL bytes, at most maxParts of them.
inline std::vector<std::string_view> SplitAtNul(const uint8_t* data, size_t size, size_t maxParts) {
  std::vector<std::string_view> parts;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  for (size_t start = 0; start <= input.size() && parts.size() < maxParts;) {
    const size_t end = std::min(input.find('\0', start), input.size());
    parts.push_back(input.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

// A new folder under /tmp named from prefix; the target makes it once.
inline std::filesystem::path MakeScratchFolder(const std::string& prefix) {
  std::string name = "/tmp/" + prefix + ".XXXXXX";
  if (!mkdtemp(name.data())) abort();
  return name;
}

// A name of at most maxLength bytes with its bytes kept but "." made "_", so
// that no part of it climbs out of the folder it is made in.
inline std::string Tamed(std::string_view name, size_t maxLength) {
  std::string s(name.substr(0, maxLength));
  std::replace(s.begin(), s.end(), '.', '_');
  return s;
}

}  // namespace fuzz
