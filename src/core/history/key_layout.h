#pragma once
// Where the keyboard picture draws the keys the codes are typed with: the
// three letter rows of a QWERTY keyboard (q..p, a..;, z../), each row set
// right of the one above as on a real keyboard (a quarter of a key under
// q..p, three quarters under a..;), so that a learner finds a key where the
// fingers know it.

#include <string_view>
#include <vector>

namespace kt {

inline constexpr std::u32string_view kKeyboardRows[] = {U"qwertyuiop", U"asdfghjkl;", U"zxcvbnm,./"};

struct KeyPlace {
  char32_t key = 0;
  int x = 0, y = 0;  // the key's top left, from the picture's
  int size = 0;      // keys are square
};

// The keys, row by row from the top and left to right, of keySize pixels
// with gap pixels between them.
std::vector<KeyPlace> KeyboardPlaces(int keySize, int gap);

// The width and height the keys take.
int KeyboardWidth(int keySize, int gap);
int KeyboardHeight(int keySize, int gap);

}  // namespace kt
