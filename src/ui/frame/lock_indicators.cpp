/*
 * Asks the X server through Xkb for the three named lock indicators; built without the Xkb header,
 * or run without an X11 display, it returns the defaults: known false, all lights off.
 */
#include "ui/frame/lock_indicators.h"

#include <QGuiApplication>

#if __has_include(<X11/XKBlib.h>)
#include <X11/XKBlib.h>
#define KT_HAVE_XKB 1
#endif

LockState ReadLockState() {
  LockState state;
#ifdef KT_HAVE_XKB
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  Display* display = x11 ? x11->display() : nullptr;
  if (!display) return state;
  // The indicator names are interned once for the display.
  static Display* internedFor = nullptr;
  static Atom caps = None, num = None, scroll = None;
  if (internedFor != display) {
    // True only looks up an existing atom; a missing name gives None, which lit() reports as off.
    caps = XInternAtom(display, "Caps Lock", True);
    num = XInternAtom(display, "Num Lock", True);
    scroll = XInternAtom(display, "Scroll Lock", True);
    internedFor = display;
  }
  auto lit = [display](Atom atom) {
    Bool on = False;
    if (atom != None) XkbGetNamedIndicator(display, atom, nullptr, &on, nullptr, nullptr);
    return on == True;
  };
  // Means a display was there to ask, not that each indicator was found.
  state.known = true;
  state.caps = lit(caps);
  state.num = lit(num);
  state.scroll = lit(scroll);
#endif
  return state;
}
