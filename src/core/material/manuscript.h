#pragma once
// The manuscript rule: a file becomes one line of GBK text in which every
// space and comma is full-width.

#include <memory>
#include <string>
#include <string_view>

namespace kt {

// A manuscript text shared by those who read it (the document, the typing
// state, the coding coach in the background): never changed, only replaced
// whole, so that none of them needs a copy of its own.
using SharedText = std::shared_ptr<const std::string>;
inline SharedText ShareText(std::string text) { return std::make_shared<const std::string>(std::move(text)); }

// Cuts text at its first NUL: CR and LF are dropped, a space becomes A1 A1,
// a comma A3 AC, every other byte is kept. Works byte by byte (the second
// byte of a GBK character is never one of those four) where the text
// stands: no copy of it is made unless the full-width forms need more room
// than it has.
void NormaliseManuscriptInPlace(std::string& text);

}  // namespace kt
