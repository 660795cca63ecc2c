#pragma once
// A manuscript file in any common encoding becomes the GBK bytes the engines
// work on: UTF-8 (with or without BOM), UTF-16 with BOM, GB18030/GBK, Big5.

#include <cstddef>
#include <string>
#include <string_view>

namespace kt {

enum class ManuscriptEncoding { Gbk, Utf8, Utf16LE, Utf16BE, Gb18030, Big5, NotText };

struct DecodedManuscript {
  ManuscriptEncoding encoding = ManuscriptEncoding::Gbk;
  std::string gbk;           // the text as GBK bytes, ready for normalisation
  std::size_t replaced = 0;  // characters GBK cannot hold, each now a '?'
};

// Recognises the encoding of raw (a valid UTF-8 file is always taken as
// UTF-8, before any guessing) and converts it to GBK once. Bytes that are
// not text (a NUL in the first KiB, or an encoding nothing recognises) are
// passed on unchanged as GBK, as a file was always read.
DecodedManuscript DecodeManuscript(std::string_view raw);
// The same for the bytes of a whole file, which it takes: a text kept as it
// is becomes the result without a copy.
DecodedManuscript DecodeManuscriptBytes(std::string bytes);

// The same for the first bytes of a longer file: a character that the cut
// splits at the end is left out instead of counted as malformed.
DecodedManuscript DecodeManuscriptStart(std::string_view start);

// The one-line notice for the status bar (UTF-8), empty when the load has
// nothing to tell.
std::string DecodingNotice(const DecodedManuscript& decoded);

// The name shown for an encoding ("UTF-8", "GBK", ...).
const char* EncodingName(ManuscriptEncoding encoding);

// Converts text from the iconv encoding `from` to GBK. Every character that
// GBK lacks, and every malformed byte sequence, becomes one '?' and is
// counted in replaced.
std::string ConvertToGbk(std::string_view text, const char* from, std::size_t& replaced);

}  // namespace kt
