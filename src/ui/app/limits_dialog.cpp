/*
 * Edits a running practice's limits through a reference, so the caller's object must outlive the
 * dialog. The constructor copies the limits into the radios and fields, and accept checks both
 * numbers before it stores anything. A refused number or a cancel therefore leaves the limits as
 * they were.
 */
#include "app/limits_dialog.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/message_box.h"
#include "article/view_font.h"
#include "setup/number_field.h"
#include "setup/param_dialog_rules.h"

CLimitsDialog::CLimitsDialog(kt::PracticeLimits& limits, QWidget* parent) : QDialog(parent), limits_(limits) {
  setWindowTitle(QStringLiteral("时间字数设置"));
  setAccessibleName(windowTitle());
  setFont(kt::ui::DialogFont());
  kind_ = new QButtonGroup(this);
  auto* layout = new QVBoxLayout(this);
  const char* kinds[] = {"时间限制(单位：分)", "字数限制(单位：个)", "都不限制"};
  for (int i = 0; i < 3; ++i) {
    auto* radio = new QRadioButton(QString::fromUtf8(kinds[i]), this);
    radio->setAccessibleName(radio->text());
    // The button's id is its index in kinds and is stored directly as limitKind, so the order of
    // the texts must match the numbers of the kinds: 字数限制 is 1.
    kind_->addButton(radio, i);
    layout->addWidget(radio);
  }
  // A kind outside 0 to 2 has no button, and the dialog then opens with none checked.
  if (auto* b = kind_->button(limits.limitKind)) b->setChecked(true);
  minutes_ = new QLineEdit(QString::fromStdString(kt::FormatIntegerField(limits.timeLimitMinutes)), this);
  count_ = new QLineEdit(QString::fromStdString(kt::FormatNumberField(limits.countLimit)), this);
  minutes_->setAccessibleName(QStringLiteral("分钟"));
  count_->setAccessibleName(QStringLiteral("字数"));
  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("分钟："), minutes_);
  form->addRow(QStringLiteral("字数："), count_);
  layout->addLayout(form);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("确定"));
  buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("取消"));
  connect(buttons, &QDialogButtonBox::accepted, this, &CLimitsDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
}

void CLimitsDialog::accept() {
  auto minutes = kt::ReadIntegerField(minutes_->text().toStdString(), kt::kLimitMin, kt::kLimitMax);
  // The minutes are checked even when another kind of limit is selected, as is the count below. A
  // refusal returns before QDialog::accept, so the dialog stays open.
  if (!minutes.value) return kt::ui::RefuseField(this, minutes_, minutes.message);
  auto count = kt::ReadNumberField(count_->text().toStdString(), kt::kLimitMin, kt::kLimitMax);
  if (!count.value) return kt::ui::RefuseField(this, count_, count.message);
  limits_.timeLimitMinutes = *minutes.value;
  limits_.countLimit = *count.value;
  // checkedId gives -1 when no radio is checked, and that is stored as kNoLimit.
  limits_.limitKind = kind_->checkedId() < 0 ? kt::kNoLimit : kind_->checkedId();
  QDialog::accept();
}
