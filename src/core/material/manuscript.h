#pragma once
// The manuscript rule: a file becomes one line of GBK text in which every
// space and comma is full-width.

#include <string>
#include <string_view>

namespace kt {

// Takes raw up to its first NUL: CR and LF are dropped, a space becomes
// A1 A1, a comma A3 AC, every other byte is copied. Works byte by byte: the
// second byte of a GBK character is never one of those four.
std::string NormaliseManuscript(std::string_view raw);

}  // namespace kt
