#pragma once
// Turns key presses into the key-downs the counting filter takes: a
// virtual-key code and key flags whose low byte is the scan code, with 229
// for a key the input method took.
//
// Keys an X11 input method takes never reach a widget as key events. The
// watcher sees every raw key press before the input method does; a press
// whose key event reaches the application is counted by the widget as
// usual, and one that does not arrive soon after was taken by the input
// method: it is handed to the focused counting widget as 229.

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QTimer>
#include <deque>

class QKeyEvent;

namespace kt::ui {

struct KeyDown {
  unsigned vk = 0;
  unsigned flags = 0;  // scan code in the low byte; bit 14 for a repeat
  // How long before now the key was pressed: the wait of a press an input
  // method took, which comes after its key events had their chance.
  int ageMs = 0;
};

// The virtual-key code and flags of a key event: letters as their upper-case
// code, digits as their digit, the scan code from the hardware key code.
KeyDown KeyDownFromEvent(const QKeyEvent& event);

// Whether a key event is one the key count leaves out: the Alt key, a key
// pressed with Alt, and F10, the keys that open and walk the menus. (Keys an
// accelerator takes, such as Ctrl+O, never reach a widget and are not
// counted either; the Ctrl or Shift key-down itself is.)
bool IsMenuKey(const QKeyEvent& event);

// Scan code of an X11 hardware key code (evdev code plus 8).
unsigned ScanCodeFromNative(unsigned nativeScanCode);

// A widget that counts key-downs.
class KeyDownTarget {
 public:
  virtual ~KeyDownTarget() = default;
  virtual void OnKeyDown(const KeyDown& key) = 0;
};

class ImeKeyWatcher : public QObject, public QAbstractNativeEventFilter {
  Q_OBJECT

 public:
  // How long a raw press may wait for its key event.
  static constexpr int kWaitMilliseconds = 150;

  // Installs the watcher when the application runs on X11.
  static void InstallIfX11();

  ImeKeyWatcher();
  ~ImeKeyWatcher() override;
  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

  // A raw key press with its X11 key code and server time, as the native
  // filter sees it.
  void NoteRawKeyPress(unsigned keycode, unsigned long time = 0);
  // Hands on the presses that waited too long by now (milliseconds since
  // the epoch; the current time when left out).
  void Flush(qint64 now = -1);
  // Hands on every press still waiting, at once: before a run stops, a key
  // the input method took just before is the run's, not the stop
  // question's, which would have the focus when its wait ran out. Nothing
  // without the watcher.
  static void HandOnWaitingPresses();
  void HandOnWaiting();

 private:
  struct Pending {
    unsigned keycode;
    unsigned long time;
    qint64 noted;  // when the native filter saw it
    qint64 deadline;
  };
  // One press reaches the application as a ShortcutOverride and then, unless
  // a shortcut took it, a KeyPress: both stand for the same raw press.
  void MatchKeyEvent(const QKeyEvent& event);
  std::deque<Pending> pending_;
  bool overrideOpen_ = false;  // a ShortcutOverride waits for its KeyPress
  unsigned overrideKeycode_ = 0;
  unsigned long overrideTime_ = 0;
  QTimer timer_;
  static ImeKeyWatcher* installed_;
};

}  // namespace kt::ui
