#include "ui/common/dialog_template.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

#include "core/setup/number_field.h"
#include "ui/common/message_box.h"
#include "ui/common/view_font.h"

DialogTemplate::DialogTemplate(QDialog* dialog, std::function<void(int)> onClick)
    : dialog_(dialog), onClick_(std::move(onClick)) {}

void DialogTemplate::Place(int id, QWidget* widget, int x, int y, int width, int height) {
  widget->setGeometry(kt::ui::DialogRect(x, y, width, height, Base()));
  if (id > 0) {
    controls_[id] = widget;
    widget->setObjectName(QStringLiteral("control%1").arg(id));
  }
}

void DialogTemplate::Button(int id, QAbstractButton* button) {
  button->setAccessibleName(button->text().remove(QLatin1Char('&')));
  // Captions are sized for the platform's small check marks: keep the gap
  // to the mark narrow so that they fit their places.
  if (!qobject_cast<QPushButton*>(button)) button->setStyleSheet(QStringLiteral("spacing: 2px;"));
  if (id > 0) QObject::connect(button, &QAbstractButton::clicked, dialog_, [this, id] { onClick_(id); });
}

void DialogTemplate::Box(QGroupBox* box) {
  box->setAccessibleName(box->title());
  box->setFocusPolicy(Qt::NoFocus);
}

void DialogTemplate::Size(int width, int height) {
  dialog_->setFixedSize(kt::ui::DialogRect(0, 0, width, height, Base()).size());
}

kt::DialogBaseUnits DialogTemplate::Base() {
  if (!base_) base_ = kt::ui::BaseUnitsOf(dialog_->font());
  return *base_;
}

QButtonGroup* DialogTemplate::Group(std::initializer_list<QAbstractButton*> buttons) {
  // The buttons stay auto-exclusive, so that they are radio buttons to a
  // screen reader and the arrow keys move the choice within the group; the
  // group, not the common parent, decides which exclude each other.
  auto* group = new QButtonGroup(dialog_);
  group->setExclusive(true);
  for (QAbstractButton* b : buttons) {
    group->addButton(b);
    QObject::connect(b, &QAbstractButton::toggled, dialog_, [group] { FollowCheckedRadio(group); });
  }
  FollowCheckedRadio(group);
  return group;
}

void DialogTemplate::FollowCheckedRadio(QButtonGroup* group) {
  // Tab enters a group on its checked radio, never on another one, where
  // Space would change the choice; a click still focuses any of them.
  const QAbstractButton* checked = group->checkedButton();
  for (QAbstractButton* b : group->buttons())
    b->setFocusPolicy(!checked || b == checked ? Qt::StrongFocus : Qt::ClickFocus);
}

void DialogTemplate::LowerGroupBoxes() {
  for (QGroupBox* g : dialog_->findChildren<QGroupBox*>(Qt::FindDirectChildrenOnly)) g->lower();
}

QWidget* DialogTemplate::Control(int id) const {
  auto it = controls_.find(id);
  return it == controls_.end() ? nullptr : it->second;
}

void DialogTemplate::Apply(std::span<const kt::ControlEffect> effects, QGroupBox* titled) {
  using kt::ControlOp;
  for (const kt::ControlEffect& effect : effects) {
    if (effect.op == ControlOp::SetOptionsTitle) {
      if (titled) {
        titled->setTitle(QString::fromUtf8(effect.text));
        titled->setAccessibleName(titled->title());
      }
      continue;
    }
    for (int target : effect.ids) {
      QWidget* w = Control(target);
      if (!w) continue;
      switch (effect.op) {
        case ControlOp::ShowEnable:
          w->setVisible(true);
          w->setEnabled(true);
          break;
        case ControlOp::HideDisable:
          w->setVisible(false);
          w->setEnabled(false);
          break;
        case ControlOp::Hide: w->setVisible(false); break;
        case ControlOp::Enable: w->setEnabled(true); break;
        case ControlOp::Disable: w->setEnabled(false); break;
        case ControlOp::SetOptionsTitle: break;
      }
    }
  }
}

QString DialogTemplate::Text(int id) const { return static_cast<QLineEdit*>(Control(id))->text(); }

void DialogTemplate::SetText(int id, const QString& text) { static_cast<QLineEdit*>(Control(id))->setText(text); }

bool DialogTemplate::Checked(int id) const { return static_cast<QAbstractButton*>(Control(id))->isChecked(); }

void DialogTemplate::SetChecked(int id, bool on) { static_cast<QAbstractButton*>(Control(id))->setChecked(on); }

int DialogTemplate::RadioIndex(QButtonGroup* group) {
  const auto buttons = group->buttons();
  for (int i = 0; i < buttons.size(); ++i)
    if (buttons[i]->isChecked()) return i;
  return -1;
}

void DialogTemplate::SetRadioIndex(QButtonGroup* group, int index) {
  const auto buttons = group->buttons();
  if (index >= 0 && index < buttons.size()) buttons[index]->setChecked(true);
}

void DialogTemplate::FocusFirstControl() {
  // Where the platform puts the focus when a dialog opens: the first control
  // in tab order that can take it.
  for (QWidget* w = dialog_->nextInFocusChain(); w && w != dialog_; w = w->nextInFocusChain()) {
    if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(dialog_)) {
      w->setFocus(Qt::TabFocusReason);
      return;
    }
  }
}

std::optional<int> DialogTemplate::ReadInteger(int id, int min, int max) {
  kt::FieldRead<int> read = kt::ReadIntegerField(Text(id).toStdString(), min, max);
  if (!read.value) kt::ui::RefuseField(dialog_, static_cast<QLineEdit*>(Control(id)), read.message);
  return read.value;
}

std::optional<float> DialogTemplate::ReadNumber(int id, float min, float max) {
  kt::FieldRead<float> read = kt::ReadNumberField(Text(id).toStdString(), min, max);
  if (!read.value) kt::ui::RefuseField(dialog_, static_cast<QLineEdit*>(Control(id)), read.message);
  return read.value;
}
