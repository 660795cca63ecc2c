#pragma once
// The text typed in one pass of article practice, aligned byte for byte with
// the manuscript. Besides the bytes it keeps the width of every character it
// holds, so that taking the last character back costs the same at the end of
// a long text as at its start.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kt {

class TypedText {
 public:
  const std::string& bytes() const { return bytes_; }
  std::size_t size() const { return bytes_.size(); }
  bool empty() const { return bytes_.empty(); }
  unsigned char operator[](std::size_t i) const { return static_cast<unsigned char>(bytes_[i]); }

  void AppendSingle(unsigned char c);
  void AppendDouble(unsigned char lead, unsigned char trail);
  // The first byte of a double-byte character whose second byte is due.
  void AppendPendingLead(unsigned char lead);
  bool HasPendingLead() const { return pendingLead_; }
  // Completes the pending lead with its second byte.
  void CompletePendingLead(unsigned char trail);
  // Replaces the pending lead with one single-byte character.
  void ReplacePendingLead(unsigned char single);
  // Drops the pending lead byte.
  void DropPendingLead();

  // Whether the last whole character is double-byte: the same answer as
  // walking the bytes from the first one, without the walk.
  bool EndsWithDoubleByte() const;
  // Removes the last whole character (1 or 2 bytes).
  void RemoveLastCharacter();
  void Clear();

 private:
  std::string bytes_;
  std::vector<std::uint8_t> widths_;  // one entry per whole character
  bool pendingLead_ = false;
};

}  // namespace kt
