#pragma once
// What the program's dialogs share: controls placed in dialog units of the
// dialog's font and found by id, exclusive radio groups, the click effects
// that enable, show or hide other controls, and reading the numbers typed
// into edits by the dialogs' common rules.

#include <QString>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <type_traits>

#include "core/setup/dialog_units.h"
#include "core/setup/param_dialog_rules.h"

class QAbstractButton;
class QButtonGroup;
class QDialog;
class QGroupBox;
class QWidget;

class DialogTemplate {
 public:
  // onClick is called with the id of each button the user clicks.
  DialogTemplate(QDialog* dialog, std::function<void(int)> onClick);

  // Places widget at (x, y, width, height) in dialog units; an id above 0
  // registers it. Controls are added in template order, which is the tab order.
  template <typename W>
  W* Add(int id, W* widget, int x, int y, int width, int height) {
    Place(id, widget, x, y, width, height);
    if constexpr (std::is_base_of_v<QAbstractButton, W>) Button(id, widget);
    if constexpr (std::is_base_of_v<QGroupBox, W>) Box(widget);
    return widget;
  }
  // The dialog's size in dialog units.
  void Size(int width, int height);
  // Radio buttons that exclude each other; their index counts in this order.
  // Tab reaches the group at its checked radio.
  QButtonGroup* Group(std::initializer_list<QAbstractButton*> buttons);
  // Gives the focus to the first control in tab order that can take it.
  void FocusFirstControl();
  // Group boxes stand behind the controls they surround.
  void LowerGroupBoxes();

  QWidget* Control(int id) const;
  void Apply(std::span<const kt::ControlEffect> effects, QGroupBox* titled = nullptr);

  QString Text(int id) const;
  void SetText(int id, const QString& text);
  bool Checked(int id) const;
  void SetChecked(int id, bool on);
  static int RadioIndex(QButtonGroup* group);  // -1 when none is checked
  static void SetRadioIndex(QButtonGroup* group, int index);

  // Reads edit id by the dialogs' number rules. On a refusal shows the
  // message, focuses the edit and returns nullopt.
  std::optional<int> ReadInteger(int id, int min, int max);
  std::optional<float> ReadNumber(int id, float min, float max);

 private:
  static void FollowCheckedRadio(QButtonGroup* group);
  void Place(int id, QWidget* widget, int x, int y, int width, int height);
  void Button(int id, QAbstractButton* button);
  void Box(QGroupBox* box);

  // The dialog font's base units, measured (a shaping of 52 letters) at the
  // first control placed, not again for each.
  kt::DialogBaseUnits Base();

  QDialog* dialog_;
  std::function<void(int)> onClick_;
  std::map<int, QWidget*> controls_;
  std::optional<kt::DialogBaseUnits> base_;
};
