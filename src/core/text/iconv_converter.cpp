#include "core/text/iconv_converter.h"

#include <algorithm>
#include <cerrno>

namespace kt {

IconvConverter::IconvConverter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}

IconvConverter::~IconvConverter() {
  if (ok()) iconv_close(cd_);
}

void IconvConverter::Convert(std::string_view in, std::string& out, std::string_view standIn, std::size_t& replaced,
                             std::size_t badStep) {
  if (!ok()) return;
  iconv(cd_, nullptr, nullptr, nullptr, nullptr);
  // iconv takes its input through a pointer to non-const, but never writes to it.
  char* inPtr = const_cast<char*>(in.data());
  std::size_t inLeft = in.size();
  char buffer[64 * 1024];
  while (inLeft > 0) {
    char* outPtr = buffer;
    std::size_t outLeft = sizeof buffer;
    const std::size_t rc = iconv(cd_, &inPtr, &inLeft, &outPtr, &outLeft);
    out.append(buffer, outPtr);
    // E2BIG only says that the buffer is full; any other error marks input to be skipped, a
    // sequence cut short at the end included.
    if (rc != static_cast<std::size_t>(-1) || errno == E2BIG) continue;
    // The min keeps the skip inside the input: with 1 byte left and a badStep of 2 it skips 1, and
    // the loop ends.
    const std::size_t skip = std::min(inLeft, std::max<std::size_t>(1, badStep));
    inPtr += skip;
    inLeft -= skip;
    out += standIn;
    ++replaced;
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
  }
}

bool IconvConverter::ConvertExactly(std::string_view in, std::string& out) {
  out.clear();
  if (!ok()) return false;
  iconv(cd_, nullptr, nullptr, nullptr, nullptr);
  char* inPtr = const_cast<char*>(in.data());
  std::size_t inLeft = in.size();
  char buffer[256];
  while (inLeft > 0) {
    char* outPtr = buffer;
    std::size_t outLeft = sizeof buffer;
    const std::size_t rc = iconv(cd_, &inPtr, &inLeft, &outPtr, &outLeft);
    out.append(buffer, outPtr);
    if (rc == static_cast<std::size_t>(-1) && errno != E2BIG) return false;
  }
  return true;
}

}  // namespace kt
