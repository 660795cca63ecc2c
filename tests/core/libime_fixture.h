#pragma once
// libime binary tables made at test time from a made-up text table, with
// libime's own library, whole or damaged as the import meets them.

#include <libime/table/tablebaseddictionary.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace kt {

// The text form of a table of (code, UTF-8 text) pairs.
inline std::string LibimeTableText(const std::vector<std::pair<std::string, std::string>>& pairs) {
  std::string data = "KeyCode=abcdefghijklmnopqrstuvwxy\nLength=4\nPinyin=@\n[Data]\n";
  for (const auto& [code, text] : pairs) data += code + " " + text + "\n";
  return data;
}

// Writes the binary table of pairs at path; returns path.
inline std::string WriteLibimeBinary(const std::string& path,
                                     const std::vector<std::pair<std::string, std::string>>& pairs) {
  libime::TableBasedDictionary dict;
  std::istringstream in(LibimeTableText(pairs));
  dict.load(in, libime::TableFormat::Text);
  dict.save(path.c_str(), libime::TableFormat::Binary);
  return path;
}

// A made-up table of a few hundred entries: two-letter codes, one of a few
// characters or a phrase of two each.
inline std::vector<std::pair<std::string, std::string>> MadeUpLibimePairs() {
  const char* texts[] = {"工", "了", "式", "你好", "中国", "人民", "我们", "花"};
  std::vector<std::pair<std::string, std::string>> pairs;
  for (char first = 'a'; first <= 'y'; ++first)
    for (char second = 'a'; second <= 'h'; ++second)
      pairs.push_back({std::string{first, second}, texts[(first + second) % 8]});
  return pairs;
}

// Damages the binary table at path as libime's reader crashes on: its
// second half overwritten.
inline void DamageLibimeBinary(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  in.close();
  std::fill(bytes.begin() + static_cast<std::ptrdiff_t>(bytes.size() / 2), bytes.end(), '0');
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

}  // namespace kt
