/*
 * Packs the outcome of a read and its table into one byte string and unpacks it again. Both
 * directions share one layout: the magic, one byte for ok, then either the error text or the
 * table's name, three 8-byte numbers and the entries. Numbers are little-endian, and a text
 * carries a 4-byte length in front. Decoding goes through one ReplyReader that consumes its view
 * from the front, so fields have to be taken in the order they were put, and a change to the
 * layout has to be made on both sides.
 */
#include "core/tables/table_reply.h"

#include <bit>
#include <cstdint>

namespace kt {
namespace {

// The first bytes of every reply: the form and its version.
constexpr std::string_view kMagic = "kt-tbl-1";
// A code, a text and a frequency take at least this many bytes, so that an
// entry count larger than the bytes left can hold is refused before any
// memory is set aside for it.
constexpr std::size_t kLeastEntryBytes = 4 + 4 + 8;

void PutNumber(std::string& out, std::uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

void PutText(std::string& out, std::string_view text) {
  PutNumber(out, text.size(), 4);
  out.append(text);
}

// A cursor over bytes it does not own, which must outlive it. Text may have consumed the length
// when it returns false, so a caller has to give up at the first failure.
class ReplyReader {
 public:
  explicit ReplyReader(std::string_view bytes) : rest_(bytes) {}

  bool Number(std::uint64_t& value, int bytes) {
    if (rest_.size() < static_cast<std::size_t>(bytes)) return false;
    value = 0;
    for (int i = 0; i < bytes; ++i) value |= std::uint64_t(static_cast<unsigned char>(rest_[i])) << (8 * i);
    rest_.remove_prefix(static_cast<std::size_t>(bytes));
    return true;
  }
  bool Text(std::string& text) {
    std::uint64_t length = 0;
    if (!Number(length, 4) || length > rest_.size()) return false;
    text.assign(rest_.substr(0, length));
    rest_.remove_prefix(length);
    return true;
  }
  bool Literal(std::string_view literal) {
    if (rest_.substr(0, literal.size()) != literal) return false;
    rest_.remove_prefix(literal.size());
    return true;
  }
  std::size_t left() const { return rest_.size(); }

 private:
  std::string_view rest_;
};

bool DecodeTable(ReplyReader& in, SourceTable& table) {
  std::uint64_t codeLength = 0, otherEntries = 0, count = 0;
  if (!in.Text(table.name) || !in.Number(codeLength, 8) || !in.Number(otherEntries, 8) || !in.Number(count, 8))
    return false;
  // Dividing the bytes left avoids the overflow that multiplying count could cause: with 160 bytes
  // left, 160 / 16 is 10, so a count of 11 is refused.
  if (count > in.left() / kLeastEntryBytes) return false;
  table.codeLength = static_cast<std::size_t>(codeLength);
  table.otherEntries = static_cast<std::size_t>(otherEntries);
  table.entries.reserve(static_cast<std::size_t>(count));
  for (std::uint64_t i = 0; i < count; ++i) {
    SourceEntry entry;
    std::uint64_t frequency = 0;
    if (!in.Text(entry.code) || !in.Text(entry.text) || !in.Number(frequency, 8)) return false;
    // The bits of the double travel unchanged, so no precision is lost on the way.
    entry.frequency = std::bit_cast<double>(frequency);
    table.entries.push_back(std::move(entry));
  }
  return true;
}

}  // namespace

std::string EncodeTableReply(const SourceRead& read, const SourceTable& table) {
  std::string out(kMagic);
  out.push_back(read.ok ? 1 : 0);
  if (!read.ok) {
    PutText(out, read.error);
    return out;
  }
  PutText(out, table.name);
  PutNumber(out, table.codeLength, 8);
  PutNumber(out, table.otherEntries, 8);
  PutNumber(out, table.entries.size(), 8);
  for (const SourceEntry& entry : table.entries) {
    PutText(out, entry.code);
    PutText(out, entry.text);
    PutNumber(out, std::bit_cast<std::uint64_t>(entry.frequency), 8);
  }
  return out;
}

bool DecodeTableReply(std::string_view bytes, SourceRead& read, SourceTable& table) {
  read = SourceRead{};
  table = SourceTable{};
  ReplyReader in(bytes);
  std::uint64_t ok = 0;
  bool whole = in.Literal(kMagic) && in.Number(ok, 1) && ok <= 1;
  // A failed read has to say why: an empty error text makes the reply malformed.
  if (whole) whole = ok ? DecodeTable(in, table) : in.Text(read.error) && !read.error.empty();
  if (!whole || in.left() != 0) {
    read = SourceRead{};
    table = SourceTable{};
    return false;
  }
  read.ok = ok == 1;
  return true;
}

}  // namespace kt
