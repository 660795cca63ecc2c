// Any bytes as a file on disk: the whole-file reader gives them back, and the
// chooser's preview of a UTF-8 file shows the whole characters before the
// cut, as the full load would, and never a NUL.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "core/material/manuscript_file.h"
#include "core/material/manuscript_preview.h"
#include "core/text/gbk.h"
#include "core/text/manuscript_encoding.h"
#include "fuzz_support.h"

using fuzz::Check;

namespace {

// An in-memory file that every input is written into.
const std::string& FilePath() {
  static const std::string path = [] {
    const int fd = ::memfd_create("kt_fuzz_file", 0);
    Check(fd >= 0, "memfd_create");
    return "/proc/self/fd/" + std::to_string(fd);
  }();
  return path;
}

void WriteFile(std::string_view bytes) {
  const int fd = std::stoi(FilePath().substr(14));
  Check(::ftruncate(fd, 0) == 0 && ::pwrite(fd, bytes.data(), bytes.size(), 0) == static_cast<ssize_t>(bytes.size()),
        "writing the file");
}

// The longest start of text, at most n bytes, that ends between characters
// of UTF-8.
std::string_view Utf8Start(std::string_view text, std::size_t n) {
  std::size_t end = 0;
  while (end < text.size()) {
    char32_t u;
    const std::size_t length = kt::gbk::DecodeUtf8(text, end, u);
    if (end + length > n) break;
    end += length;
  }
  return text.substr(0, end);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  // The first two bytes choose how much the previews read.
  const std::size_t maxBytes = (data[0] << 8 | data[1]) % (size + 8);
  const std::string_view bytes(reinterpret_cast<const char*>(data + 2), size - 2);
  WriteFile(bytes);

  const kt::FileRead read = kt::ReadMaterialFile(FilePath());
  Check(read.status == kt::FileRead::Ok && read.bytes == bytes, "whole file");

  const std::size_t nul = bytes.find('\0');
  const kt::ManuscriptPreview manuscript = kt::ReadManuscriptPreview(FilePath(), maxBytes);
  Check(manuscript.opened && manuscript.fileBytes == bytes.size(), "manuscript preview opened");
  Check(manuscript.truncated == (bytes.size() > maxBytes), "manuscript preview truncated");
  Check(manuscript.gbk.find('\0') == std::string::npos, "NUL in the manuscript preview");
  const bool bom = bytes.starts_with("\xEF\xBB\xBF");
  if (!bytes.starts_with("\xFF\xFE") && !bytes.starts_with("\xFE\xFF") && nul == std::string_view::npos &&
      kt::gbk::IsValidUtf8(bytes)) {
    const std::string_view start = Utf8Start(bytes, maxBytes).substr(bom && maxBytes >= 3 ? 3 : 0);
    if (!bom || maxBytes >= 3)
      Check(manuscript.gbk == kt::gbk::FromUtf8(start), "UTF-8 preview differs from the characters before the cut");
  }
  return 0;
}
