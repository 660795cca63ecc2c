#include "frame/lock_indicators.h"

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
  auto lit = [display](const char* name) {
    Atom atom = XInternAtom(display, name, True);
    Bool on = False;
    if (atom != None) XkbGetNamedIndicator(display, atom, nullptr, &on, nullptr, nullptr);
    return on == True;
  };
  state.known = true;
  state.caps = lit("Caps Lock");
  state.num = lit("Num Lock");
  state.scroll = lit("Scroll Lock");
#endif
  return state;
}
