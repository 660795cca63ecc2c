#pragma once
// Reads the keyboard's lock lights, where the window system tells them.

struct LockState {
  bool known = false;
  bool caps = false, num = false, scroll = false;
};

LockState ReadLockState();
