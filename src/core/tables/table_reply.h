#pragma once
// What the table reader's child process sends back: the outcome of its read
// and the table it read, in a length-checked binary form. The parent reads
// these bytes as it reads any outside data: every length and count is
// checked against what is left, and anything but one whole reply is refused.

#include <string>
#include <string_view>

#include "core/tables/source_table.h"

namespace kt {

// The reply for a read: its outcome and, when ok, the table.
std::string EncodeTableReply(const SourceRead& read, const SourceTable& table);

// Reads a reply back; false, with read and table left empty, unless bytes
// are exactly one reply as EncodeTableReply writes them.
bool DecodeTableReply(std::string_view bytes, SourceRead& read, SourceTable& table);

}  // namespace kt
