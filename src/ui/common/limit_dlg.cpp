/*
 * Lays out three radio buttons and two edits from template coordinates and passes the values
 * entered to the store callback. DoModal fills the fields afresh from limits_, so one dialog
 * object can be shown repeatedly with the values then in force. Clicks that reach OnClicked either
 * accept the dialog or apply the effects listed for that control.
 */
#include "ui/common/limit_dlg.h"

#include <QApplication>
#include <QButtonGroup>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "core/setup/number_field.h"

using namespace kt;
namespace Id = kt::LimitId;

// limits is kept by reference, not copied, so it must outlive the dialog.
CLimitDlg::CLimitDlg(const PracticeLimits& limits, Store store, QWidget* parent)
    : QDialog(parent), limits_(limits), store_(std::move(store)), controls_(this, [this](int id) { OnClicked(id); }) {
  setWindowTitle(QStringLiteral("时间字数设置"));
  setAccessibleName(windowTitle());
  QFont font = QApplication::font();
  font.setFamilies({QStringLiteral("System"), font.family()});
  font.setPointSize(10);
  setFont(font);

  DialogTemplate& t = controls_;
  auto* ok = t.Add(Id::Ok, new QPushButton(QStringLiteral("确定"), this), 36, 55, 39, 13);
  t.Add(Id::Cancel, new QPushButton(QStringLiteral("取消"), this), 93, 55, 39, 13);
  auto* time = t.Add(Id::TimeLimit, new QRadioButton(QStringLiteral("时间限制（单位:分）"), this), 7, 7, 87, 10);
  auto* count = t.Add(Id::CountLimit, new QRadioButton(QStringLiteral("字数限制（单位: 个）"), this), 7, 24, 87, 10);
  auto* none = t.Add(Id::NoLimit, new QRadioButton(QStringLiteral("都不限制"), this), 7, 39, 46, 11);
  auto* minutes = t.Add(Id::Minutes, new QLineEdit(this), 95, 7, 34, 13);
  auto* characters = t.Add(Id::Count, new QLineEdit(this), 95, 23, 34, 13);
  minutes->setAccessibleName(time->text());
  characters->setAccessibleName(count->text());
  t.Size(139, 75);
  // limitKind is passed to and from this group directly as a radio index, so the order here and
  // the numbering of the kinds must change together.
  kindGroup_ = t.Group({time, count, none});
  ok->setDefault(true);
  ok->setAutoDefault(true);
  connect(static_cast<QPushButton*>(Control(Id::Cancel)), &QPushButton::clicked, this, &QDialog::reject);
}

int CLimitDlg::DoModal() {
  controls_.SetText(Id::Minutes, QString::fromStdString(FormatIntegerField(limits_.timeLimitMinutes)));
  controls_.SetText(Id::Count, QString::fromStdString(FormatNumberField(limits_.countLimit)));
  DialogTemplate::SetRadioIndex(kindGroup_, limits_.limitKind);
  // Both edits start disabled, whichever radio is checked.
  for (int id : LimitDialogDisabledAtOpening()) Control(id)->setEnabled(false);
  controls_.FocusFirstControl();
  return exec();
}

void CLimitDlg::OnClicked(int id) {
  if (id == Id::Ok) return accept();
  controls_.Apply(LimitDialogClickEffects(id));
}

void CLimitDlg::accept() {
  // Both numbers are read whichever radio is checked. The first that yields no value ends the
  // attempt with the dialog still open and nothing stored.
  const std::optional<int> minutes = controls_.ReadInteger(Id::Minutes, kLimitMin, kLimitMax);
  if (!minutes) return;
  const std::optional<float> count = controls_.ReadNumber(Id::Count, kLimitMin, kLimitMax);
  if (!count) return;
  const int kind = DialogTemplate::RadioIndex(kindGroup_);
  // A negative index means no radio is checked and is stored as kNoLimit.
  store_({*minutes, *count, kind < 0 ? kNoLimit : kind});
  QDialog::accept();
}
