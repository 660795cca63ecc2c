#pragma once
// The mark of each manuscript position: whether the character typed there
// was right or wrong. One byte a position, so that the marks of a manuscript
// take no more room than its text; they become colours only for painting.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <utility>
#include <vector>

namespace kt {

enum class CharMark : std::uint8_t {
  None,  // nothing typed there yet in this manuscript
  Right,
  Wrong,
};

// Memory that reads as zero and that the system supplies only where it is
// written: calloc takes fresh pages as they are, and value-initialising an
// element leaves it alone. So the marks of a large manuscript cost neither
// time nor memory until its characters are typed. A vector with it must be
// sized anew, not shrunk and grown again within its capacity, where the old
// values would stay.
template <typename T>
struct ZeroedAllocator {
  using value_type = T;
  ZeroedAllocator() = default;
  template <typename U>
  ZeroedAllocator(const ZeroedAllocator<U>&) {}
  T* allocate(std::size_t n) {
    if (void* p = std::calloc(n, sizeof(T))) return static_cast<T*>(p);
    throw std::bad_alloc();
  }
  void deallocate(T* p, std::size_t) { std::free(p); }
  template <typename U>
  void construct(U* p) {
    ::new (static_cast<void*>(p)) U;
  }
  template <typename U, typename... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
  friend bool operator==(const ZeroedAllocator&, const ZeroedAllocator&) { return true; }
};

// One slot per manuscript byte, plus one; CharMarks(n) holds n unmarked slots.
using CharMarks = std::vector<CharMark, ZeroedAllocator<CharMark>>;

// Colours in the platform's 0x00BBGGRR layout.
constexpr std::uint32_t Rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  return static_cast<std::uint32_t>(r) | (static_cast<std::uint32_t>(g) << 8) | (static_cast<std::uint32_t>(b) << 16);
}
inline constexpr std::uint32_t kRightColour = Rgb(191, 191, 191);
inline constexpr std::uint32_t kWrongColour = Rgb(255, 0, 0);

// The background a typed character is painted on: red when wrong, else the
// view's grey.
constexpr std::uint32_t MarkColour(CharMark mark) { return mark == CharMark::Wrong ? kWrongColour : kRightColour; }

}  // namespace kt
