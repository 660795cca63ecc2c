#pragma once
// Turns what the platform delivers as typed text into the character bytes
// the typing engines take: committed text is encoded to GBK and handed on one
// byte at a time, as a double-byte character arrives as two messages.

#include <QString>
#include <functional>
#include <string>

class QKeyEvent;

namespace kt::ui {

// The character bytes of a key press: Backspace 8, Enter 13, Tab 9,
// otherwise the key's text in GBK. Empty for a key that types nothing.
std::string CharBytesForKey(const QKeyEvent& event);

// Hands the character bytes of a key press to onChar one at a time. False
// when the key types nothing.
bool FeedKeyPress(const QKeyEvent& event, const std::function<void(unsigned char)>& onChar);

// The character bytes of text committed by an input method.
std::string CharBytesForCommit(const QString& text);

}  // namespace kt::ui
