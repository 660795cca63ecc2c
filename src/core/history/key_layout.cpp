/*
 * Computes the place of each key in the keyboard picture, and the picture's size, from one key
 * size and gap.
 */
#include "core/history/key_layout.h"

namespace kt {
namespace {

// Each row's start right of the top row's, in quarters of a key's pitch.
constexpr int kRowQuarters[] = {0, 1, 3};

// Adding 2 rounds to the nearest pixel: at a pitch of 42, row 1 starts at 11 and row 2 at 32.
int RowOffset(int row, int pitch) { return (kRowQuarters[row] * pitch + 2) / 4; }

}  // namespace

std::vector<KeyPlace> KeyboardPlaces(int keySize, int gap) {
  const int pitch = keySize + gap;
  std::vector<KeyPlace> places;
  for (int row = 0; row < 3; ++row) {
    const std::u32string_view keys = kKeyboardRows[row];
    for (std::size_t i = 0; i < keys.size(); ++i)
      places.push_back({keys[i], RowOffset(row, pitch) + static_cast<int>(i) * pitch, row * pitch, keySize});
  }
  return places;
}

int KeyboardWidth(int keySize, int gap) {
  const int pitch = keySize + gap;
  // The last row starts furthest right and the rows are equally long, so its last key sets the
  // width.
  return RowOffset(2, pitch) + static_cast<int>(kKeyboardRows[2].size() - 1) * pitch + keySize;
}

int KeyboardHeight(int keySize, int gap) { return 2 * (keySize + gap) + keySize; }

}  // namespace kt
