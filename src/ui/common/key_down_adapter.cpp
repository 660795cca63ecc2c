/*
 * Maps Qt key events to virtual-key codes with scan-code flags and, under X11, finds the raw
 * presses that never become key events. The native filter queues each raw press with a deadline,
 * and the application-wide event filter strikes a press off once its ShortcutOverride or KeyPress
 * turns up. Flush, run by a single-shot timer, sends what is still queued at its deadline to the
 * nearest KeyDownTarget at or above the focus widget. HandOnWaitingPresses forces the same path
 * early through the static pointer to the installed watcher.
 */
#include "ui/common/key_down_adapter.h"

#include <QApplication>
#include <QDateTime>
#include <QKeyEvent>
#include <QWidget>
#include <algorithm>

#include "core/practice/key_down_filter.h"

#if __has_include(<xcb/xcb.h>)
#include <xcb/xcb.h>
#define KT_HAVE_XCB 1
#endif

namespace kt::ui {
namespace {

unsigned VirtualKey(int key) {
  if (key >= Qt::Key_A && key <= Qt::Key_Z) return static_cast<unsigned>(key);  // 'A'..'Z'
  if (key >= Qt::Key_0 && key <= Qt::Key_9) return static_cast<unsigned>(key);  // '0'..'9'
  // Qt numbers the function keys consecutively, as the virtual-key codes do: F10 is 0x70 + 9 =
  // 0x79.
  if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return 0x70 + static_cast<unsigned>(key - Qt::Key_F1);
  switch (key) {
    case Qt::Key_Backspace: return 0x08;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return 0x09;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 0x0D;
    case Qt::Key_Shift: return 0x10;
    case Qt::Key_Control: return 0x11;
    case Qt::Key_Alt: return 0x12;
    case Qt::Key_Pause: return 0x13;
    case Qt::Key_CapsLock: return 0x14;
    case Qt::Key_Escape: return 0x1B;
    case Qt::Key_Space: return 0x20;
    case Qt::Key_PageUp: return 0x21;
    case Qt::Key_PageDown: return 0x22;
    case Qt::Key_End: return 0x23;
    case Qt::Key_Home: return 0x24;
    case Qt::Key_Left: return 0x25;
    case Qt::Key_Up: return 0x26;
    case Qt::Key_Right: return 0x27;
    case Qt::Key_Down: return 0x28;
    case Qt::Key_Insert: return 0x2D;
    case Qt::Key_Delete: return 0x2E;
    case Qt::Key_Meta: return 0x5B;
    case Qt::Key_NumLock: return 0x90;
    case Qt::Key_ScrollLock: return 0x91;
    // Qt names a key by the symbol typed, so both symbols of a US-layout key lead to one code: ';'
    // and ':' both give 0xBA.
    case Qt::Key_Semicolon:
    case Qt::Key_Colon: return 0xBA;
    case Qt::Key_Equal:
    case Qt::Key_Plus: return 0xBB;
    case Qt::Key_Comma:
    case Qt::Key_Less: return 0xBC;
    case Qt::Key_Minus:
    case Qt::Key_Underscore: return 0xBD;
    case Qt::Key_Period:
    case Qt::Key_Greater: return 0xBE;
    case Qt::Key_Slash:
    case Qt::Key_Question: return 0xBF;
    case Qt::Key_QuoteLeft:
    case Qt::Key_AsciiTilde: return 0xC0;
    case Qt::Key_BracketLeft:
    case Qt::Key_BraceLeft: return 0xDB;
    case Qt::Key_Backslash:
    case Qt::Key_Bar: return 0xDC;
    case Qt::Key_BracketRight:
    case Qt::Key_BraceRight: return 0xDD;
    case Qt::Key_Apostrophe:
    case Qt::Key_QuoteDbl: return 0xDE;
    default: return 0;
  }
}

KeyDownTarget* FocusedTarget() {
  // The search climbs from the focus widget, so focus in a child of a counting widget still finds
  // that widget.
  for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget())
    if (auto* target = dynamic_cast<KeyDownTarget*>(w)) return target;
  return nullptr;
}

}  // namespace

unsigned ScanCodeFromNative(unsigned nativeScanCode) {
  // X11 key codes are the kernel's key codes plus 8, and those follow the
  // PC keyboard's scan codes for the keys of the main block.
  return nativeScanCode >= 8 ? (nativeScanCode - 8) & 0xFF : 0;
}

KeyDown KeyDownFromEvent(const QKeyEvent& event) {
  KeyDown key;
  key.vk = VirtualKey(event.key());
  // Native code 38 gives scan code 30, so the flags are 0x1E for a first press and 0x401E for a
  // repeat.
  key.flags = ScanCodeFromNative(event.nativeScanCode()) | (event.isAutoRepeat() ? 0x4000u : 0u);
  return key;
}

bool IsMenuKey(const QKeyEvent& event) {
  return event.key() == Qt::Key_Alt || event.key() == Qt::Key_F10 || event.modifiers().testFlag(Qt::AltModifier);
}

ImeKeyWatcher* ImeKeyWatcher::installed_ = nullptr;

void ImeKeyWatcher::InstallIfX11() {
  // On other platforms installed_ stays null, which makes HandOnWaitingPresses do nothing.
  if (QGuiApplication::platformName() != QLatin1String("xcb")) return;
  auto* watcher = new ImeKeyWatcher;
  installed_ = watcher;
  watcher->setParent(qApp);
  qApp->installNativeEventFilter(watcher);
  qApp->installEventFilter(watcher);
}

ImeKeyWatcher::~ImeKeyWatcher() {
  // The test keeps a watcher made outside InstallIfX11 from clearing the pointer to the installed
  // one.
  if (installed_ == this) installed_ = nullptr;
}

ImeKeyWatcher::ImeKeyWatcher() {
  timer_.setSingleShot(true);
  connect(&timer_, &QTimer::timeout, this, [this] { Flush(); });
}

bool ImeKeyWatcher::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
#ifdef KT_HAVE_XCB
  if (eventType == "xcb_generic_event_t") {
    auto* event = static_cast<xcb_generic_event_t*>(message);
    // The top bit only marks an event sent with SendEvent, so it is masked off before the type is
    // compared.
    if ((event->response_type & ~0x80) == XCB_KEY_PRESS) {
      const auto* press = reinterpret_cast<xcb_key_press_event_t*>(event);
      NoteRawKeyPress(press->detail, press->time);
    }
  }
#else
  Q_UNUSED(eventType);
  Q_UNUSED(message);
#endif
  // False lets the event go on to Qt and the input method; the watcher only looks on.
  return false;
}

void ImeKeyWatcher::NoteRawKeyPress(unsigned keycode, unsigned long time) {
  const qint64 now = QDateTime::currentMSecsSinceEpoch();
  pending_.push_back({keycode, time, now, now + kWaitMilliseconds});
  // A running timer was set for an older press and fires no later than this one is due; Flush then
  // re-arms it for what remains.
  if (!timer_.isActive()) timer_.start(kWaitMilliseconds);
}

bool ImeKeyWatcher::eventFilter(QObject*, QEvent* event) {
  // The key event of a raw press reached the application: its widget
  // counts it.
  if (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress)
    MatchKeyEvent(*static_cast<QKeyEvent*>(event));
  return false;
}

void ImeKeyWatcher::MatchKeyEvent(const QKeyEvent& event) {
  const unsigned keycode = event.nativeScanCode();
  const unsigned long time = event.timestamp();
  // An event made inside the application (Qt's own ShortcutOverride for a
  // synthesized key press) has no hardware key and stands for no press.
  if (keycode == 0) return;
  // A ShortcutOverride for key 38 at time 5000 has already removed the raw press, so the KeyPress
  // with the same pair must remove nothing. Otherwise the search by key code alone could take a
  // later press of key 38 off the queue.
  if (event.type() == QEvent::KeyPress && overrideOpen_ && overrideKeycode_ == keycode && overrideTime_ == time) {
    overrideOpen_ = false;  // the press its ShortcutOverride already matched
    return;
  }
  overrideOpen_ = event.type() == QEvent::ShortcutOverride;
  overrideKeycode_ = keycode;
  overrideTime_ = time;
  // The press of the same key and time, else the oldest press of that key:
  // a second quick press of it is left for the input method's count.
  auto match = std::find_if(pending_.begin(), pending_.end(),
                            [&](const Pending& p) { return p.keycode == keycode && p.time == time; });
  if (match == pending_.end())
    match = std::find_if(pending_.begin(), pending_.end(), [&](const Pending& p) { return p.keycode == keycode; });
  if (match != pending_.end()) pending_.erase(match);
}

void ImeKeyWatcher::HandOnWaitingPresses() {
  if (installed_) installed_->HandOnWaiting();
}

void ImeKeyWatcher::HandOnWaiting() {
  const qint64 now = QDateTime::currentMSecsSinceEpoch();
  // Pulling the deadlines up to now makes Flush treat every press as due: one noted at 1000 and
  // due at 1150 goes out at 1040 with an age of 40.
  for (Pending& p : pending_) p.deadline = std::min(p.deadline, now);
  Flush(now);
}

void ImeKeyWatcher::Flush(qint64 now) {
  if (now < 0) now = QDateTime::currentMSecsSinceEpoch();
  while (!pending_.empty() && pending_.front().deadline <= now) {
    const unsigned keycode = pending_.front().keycode;
    const auto age = static_cast<int>(now - pending_.front().noted);
    // The entry is copied and removed before OnKeyDown runs, so a nested Flush cannot hand the
    // same press on twice. With no target in focus the press is dropped.
    pending_.pop_front();
    if (KeyDownTarget* target = FocusedTarget())
      target->OnKeyDown({kProcessKey, ScanCodeFromNative(keycode), std::max(0, age)});
  }
  // Each press gets the same wait, so the front one is due first and one timer serves the whole
  // queue.
  if (!pending_.empty()) timer_.start(static_cast<int>(std::max<qint64>(1, pending_.front().deadline - now)));
}

}  // namespace kt::ui
