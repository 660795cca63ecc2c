// Any bytes as the table reader's reply, read as the parent reads it: a
// reply taken is exactly the bytes its table and outcome encode to, and one
// refused leaves nothing behind.
#include <cstdint>
#include <string_view>

#include "core/tables/table_reply.h"
#include "fuzz_support.h"

using fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  kt::SourceRead read;
  kt::SourceTable table;
  if (!kt::DecodeTableReply(bytes, read, table)) {
    Check(!read.ok && read.error.empty() && table.entries.empty() && table.name.empty(), "refused reply left data");
    return 0;
  }
  Check(kt::EncodeTableReply(read, table) == bytes, "reply read back as another");
  Check(read.ok || (!read.error.empty() && table.entries.empty()), "failed reply with a table");
  return 0;
}
