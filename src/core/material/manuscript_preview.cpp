/*
 * Reads the start of a manuscript and decodes it to GBK for display.
 */
#include "core/material/manuscript_preview.h"

#include "core/material/manuscript_file.h"
#include "core/text/manuscript_encoding.h"

namespace kt {

ManuscriptPreview ReadManuscriptPreview(const std::string& path, std::size_t maxBytes) {
  ManuscriptPreview preview;
  std::string raw;
  if (!ReadFileStart(path, maxBytes, raw, preview.fileBytes)) return preview;
  preview.opened = true;
  preview.truncated = preview.fileBytes > raw.size();
  // A cut at maxBytes can split a multi-byte character, so a truncated text has its own decoder.
  const DecodedManuscript decoded = preview.truncated ? DecodeManuscriptStart(raw) : DecodeManuscript(raw);
  preview.notice = DecodingNotice(decoded);
  // Without a NUL, find gives npos and substr keeps everything.
  preview.gbk = decoded.gbk.substr(0, decoded.gbk.find('\0'));
  return preview;
}

}  // namespace kt
