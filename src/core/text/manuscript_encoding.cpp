/*
 * Turns raw bytes into GBK by a fixed order of tests: a byte order mark, a NUL near the start,
 * valid UTF-8, and last uchardet's guess weighed against GBK validity. The public decoders all go
 * through that one sequence and differ in who owns the bytes and whether a cut end is trimmed
 * first. Text to be converted passes through ConvertToGbk, whose count of replacements travels in
 * the result to DecodingNotice.
 */
#include "core/text/manuscript_encoding.h"

#include <uchardet.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <memory>

#include "core/text/gbk.h"
#include "core/text/iconv_converter.h"

namespace kt {
namespace {

// The detector needs only the beginning of a file to decide.
constexpr std::size_t kDetectBytes = 1024 * 1024;
constexpr std::size_t kNulWindow = 1024;
constexpr char kReplacementUtf8[] = "\xEF\xBF\xBD";

bool IsAscii(std::string_view text) {
  return std::none_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

std::string Detect(std::string_view raw) {
  std::unique_ptr<uchardet, void (*)(uchardet_t)> ud(uchardet_new(), uchardet_delete);
  if (!ud) return {};
  const std::size_t n = std::min(raw.size(), kDetectBytes);
  uchardet_handle_data(ud.get(), raw.data(), n);
  uchardet_data_end(ud.get());
  std::string name = uchardet_get_charset(ud.get());
  // Upper case lets Decode compare prefixes without regard to how the detector spells a name.
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return name;
}

// substr stops at the end of s, so a text shorter than the prefix simply compares unequal.
bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

DecodedManuscript Converted(ManuscriptEncoding encoding, std::string_view text, const char* from) {
  DecodedManuscript result;
  result.encoding = encoding;
  result.gbk = ConvertToGbk(text, from, result.replaced);
  return result;
}

DecodedManuscript Unchanged(ManuscriptEncoding encoding, std::string text) {
  DecodedManuscript result;
  result.encoding = encoding;
  result.gbk = std::move(text);
  return result;
}

// Recognises and converts raw; keep() gives raw's bytes for a text that
// stays as it is.
template <typename Keep>
DecodedManuscript Decode(std::string_view raw, Keep keep) {
  // The marks are tested before the NUL search because UTF-16 is full of NULs: "a" in UTF-16LE is
  // 61 00. The mark itself is cut off and does not reach the converted text.
  if (StartsWith(raw, "\xEF\xBB\xBF")) return Converted(ManuscriptEncoding::Utf8, raw.substr(3), "UTF-8");
  if (StartsWith(raw, "\xFF\xFE")) return Converted(ManuscriptEncoding::Utf16LE, raw.substr(2), "UTF-16LE");
  if (StartsWith(raw, "\xFE\xFF")) return Converted(ManuscriptEncoding::Utf16BE, raw.substr(2), "UTF-16BE");
  if (raw.substr(0, kNulWindow).find('\0') != std::string_view::npos)
    return Unchanged(ManuscriptEncoding::NotText, keep());
  if (gbk::IsValidUtf8(raw)) {
    // Plain ASCII reads the same in GBK.
    if (IsAscii(raw)) return Unchanged(ManuscriptEncoding::Gbk, keep());
    return Converted(ManuscriptEncoding::Utf8, raw, "UTF-8");
  }
  const std::string guess = Detect(raw);
  // Big5 text is mostly well-formed GBK too, so the detector decides first.
  if (StartsWith(guess, "BIG5")) return Converted(ManuscriptEncoding::Big5, raw, "BIG5-HKSCS");
  // Reached only by bytes that are not valid UTF-8 and not guessed as Big5; well-formed GBK then
  // outweighs any other guess.
  if (gbk::IsValidGbk(raw)) return Unchanged(ManuscriptEncoding::Gbk, keep());
  if (StartsWith(guess, "GB") || guess == "HZ-GB-2312") return Converted(ManuscriptEncoding::Gb18030, raw, "GB18030");
  return Unchanged(ManuscriptEncoding::NotText, keep());
}

}  // namespace

std::string ConvertToGbk(std::string_view text, const char* from, std::size_t& replaced) {
  if (std::strcmp(from, "UTF-8") == 0) return gbk::FromUtf8(text, &replaced);
  // Other encodings go by way of UTF-8, where every malformed sequence of
  // the source is one replacement character that GBK then lacks.
  IconvConverter toUtf8("UTF-8", from);
  if (!toUtf8.ok()) return std::string(text);
  const bool utf16 = std::strncmp(from, "UTF-16", 6) == 0;
  std::string utf8;
  // A two-byte character usually takes three bytes in UTF-8, so 1000 bytes reserve 1500.
  utf8.reserve(text.size() * 3 / 2);
  std::size_t ignored = 0;
  // UTF-16 is skipped by whole two-byte units; a step of one byte would leave all the following
  // units misaligned.
  toUtf8.Convert(text, utf8, kReplacementUtf8, ignored, utf16 ? 2 : 1);
  return gbk::FromUtf8(utf8, &replaced);
}

DecodedManuscript DecodeManuscript(std::string_view raw) {
  return Decode(raw, [raw] { return std::string(raw); });
}

DecodedManuscript DecodeManuscriptBytes(std::string bytes) {
  const std::string_view raw = bytes;
  // raw views bytes, so the move may happen only once Decode has finished reading raw; it calls
  // keep() in its return statements alone.
  return Decode(raw, [&bytes] { return std::move(bytes); });
}

DecodedManuscript DecodeManuscriptStart(std::string_view start) {
  // An odd length after a UTF-16 mark means the cut went through a two-byte unit, whose first half
  // is dropped.
  if ((StartsWith(start, "\xFF\xFE") || StartsWith(start, "\xFE\xFF")) && start.size() % 2 == 1) start.remove_suffix(1);
  // A UTF-8 sequence is at most four bytes: try cutting up to three, also
  // when that leaves nothing.
  for (std::size_t cut = 1; cut <= 3 && cut <= start.size(); ++cut) {
    if (gbk::IsValidUtf8(start)) break;
    const std::string_view shorter = start.substr(0, start.size() - cut);
    // Cuts only at a lead byte. With "中" (E4 B8 AD) cut after B8, a cut of 1 meets B8 and goes on,
    // and a cut of 2 meets E4 and keeps what precedes it if that is valid. When no cut fits, as
    // with GBK text, start stays whole.
    if (static_cast<unsigned char>(start[start.size() - cut]) >= 0xC0 && gbk::IsValidUtf8(shorter)) {
      start = shorter;
      break;
    }
  }
  return DecodeManuscript(start);
}

const char* EncodingName(ManuscriptEncoding encoding) {
  switch (encoding) {
    case ManuscriptEncoding::Gbk: return "GBK";
    case ManuscriptEncoding::Utf8: return "UTF-8";
    case ManuscriptEncoding::Utf16LE: return "UTF-16LE";
    case ManuscriptEncoding::Utf16BE: return "UTF-16BE";
    case ManuscriptEncoding::Gb18030: return "GB18030";
    case ManuscriptEncoding::Big5: return "Big5";
    case ManuscriptEncoding::NotText: return "GBK";
  }
  return "GBK";
}

std::string DecodingNotice(const DecodedManuscript& decoded) {
  if (decoded.encoding == ManuscriptEncoding::NotText) return "这个文件可能不是文本文件，已按 GBK 原样读入。";
  if (decoded.replaced == 0) return {};
  return std::string("文稿按 ") + EncodingName(decoded.encoding) + " 读入，其中 " + std::to_string(decoded.replaced) +
         " 个字符 GBK 中没有，已换成“?”。";
}

}  // namespace kt
