// Any bytes in the working folder's file that keeps the answer to the import
// offer: read without a crash, and a choice read is written back as a text
// that reads the same.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/tables/import_offer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const kt::OfferMemory memory = kt::ParseOfferMemory(text);
  if (memory.choice == kt::OfferChoice::None) return 0;
  const kt::OfferMemory again = kt::ParseOfferMemory(kt::FormatOfferMemory(memory));
  if (again.choice != memory.choice || again.day != memory.day) abort();
  return 0;
}
