// Any bytes as a manuscript file: the encoding is recognised and the text
// converted to GBK without a crash; valid UTF-8 is always read as UTF-8, GBK
// and files that are not text pass unchanged, the notice says what was
// replaced, and no conversion writes much more than it read. The manuscript
// rule normalises the bytes as it reads, one byte at a time.
#include <iconv.h>

#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <string>
#include <string_view>

#include "core/material/manuscript.h"
#include "core/text/gbk.h"
#include "core/text/manuscript_encoding.h"
#include "fuzz_support.h"

using fuzz::Check;

namespace {

std::size_t Count(std::string_view text, char c) {
  std::size_t n = 0;
  for (char x : text) n += x == c;
  return n;
}

// GBK takes at most two bytes for a character; a source character takes at
// least one byte, and only Big5-HKSCS has two-byte sequences that stand for
// two characters.
bool Overlong(std::size_t out, std::size_t in) { return out > in + in / 2 + 1; }

constexpr const char* kSources[] = {"UTF-16LE", "UTF-16BE", "GB18030", "BIG5-HKSCS", "UTF-8"};

// The C library loads a converter when one is opened and unloads it when the
// last one closes: held open while the fuzzer runs, each is loaded once,
// not at every input.
iconv_t heldConverters[std::size(kSources)];

void CloseConverters() {
  for (iconv_t cd : heldConverters) ::iconv_close(cd);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  for (std::size_t i = 0; i < std::size(kSources); ++i) heldConverters[i] = ::iconv_open("UTF-8", kSources[i]);
  std::atexit(CloseConverters);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view raw(reinterpret_cast<const char*>(data), size);
  const kt::DecodedManuscript decoded = kt::DecodeManuscript(raw);
  Check(!Overlong(decoded.gbk.size(), size), "manuscript grew in GBK");
  Check(decoded.replaced <= Count(decoded.gbk, '?'), "more replacements than '?'");
  const bool hasBom = raw.starts_with("\xEF\xBB\xBF") || raw.starts_with("\xFF\xFE") || raw.starts_with("\xFE\xFF");
  const bool nulEarly = raw.substr(0, 1024).find('\0') != std::string_view::npos;
  if (!hasBom && !nulEarly && kt::gbk::IsValidUtf8(raw)) {
    std::size_t replaced = 0;
    Check(decoded.gbk == kt::gbk::FromUtf8(raw, &replaced) && decoded.replaced == replaced, "UTF-8 not read as UTF-8");
  }
  if (raw.starts_with("\xEF\xBB\xBF")) {
    std::size_t replaced = 0;
    Check(decoded.gbk == kt::gbk::FromUtf8(raw.substr(3), &replaced) && decoded.replaced == replaced, "UTF-8 with BOM");
  }
  if (decoded.encoding == kt::ManuscriptEncoding::Gbk || decoded.encoding == kt::ManuscriptEncoding::NotText)
    Check(decoded.gbk == raw && decoded.replaced == 0, "GBK text changed");
  Check(kt::DecodingNotice(decoded).empty() ==
            (decoded.replaced == 0 && decoded.encoding != kt::ManuscriptEncoding::NotText),
        "notice");
  Check(kt::gbk::IsValidUtf8(kt::DecodingNotice(decoded)), "notice is not UTF-8");
  const kt::DecodedManuscript taken = kt::DecodeManuscriptBytes(std::string(raw));
  Check(taken.encoding == decoded.encoding && taken.gbk == decoded.gbk && taken.replaced == decoded.replaced,
        "a file's bytes taken decode otherwise than read");

  // The manuscript rule, which moves eight bytes at a time, as it reads
  // byte by byte.
  std::string rule;
  for (const char ch : raw.substr(0, raw.find('\0'))) {
    if (ch == ' ' || ch == ',')
      rule += ch == ' ' ? "\xA1\xA1" : "\xA3\xAC";
    else if (ch != '\r' && ch != '\n')
      rule += ch;
  }
  std::string normalised(raw);
  kt::NormaliseManuscriptInPlace(normalised);
  Check(normalised == rule, "normalised otherwise than by the rule");

  for (const char* from : kSources) {
    std::size_t replaced = 0;
    const std::string gbk = kt::ConvertToGbk(raw, from, replaced);
    Check(!Overlong(gbk.size(), size), "conversion grew");
    Check(replaced <= Count(gbk, '?'), "more replacements than '?'");
  }
  return 0;
}
