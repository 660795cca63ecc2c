#include "app/practice_param_dlg.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "app/message_box.h"
#include "article/view_font.h"
#include "setup/dialog_units.h"
#include "setup/number_field.h"

using namespace kt;
namespace Id = kt::ParamId;

namespace {

QString Utf8(const std::string& s) { return QString::fromStdString(s); }

void SetRadioIndex(QButtonGroup* group, int index) {
  const auto buttons = group->buttons();
  for (int i = 0; i < buttons.size(); ++i) buttons[i]->setChecked(i == index);
}

// The index of the checked radio button of a group, -1 when none is.
int RadioIndex(QButtonGroup* group) {
  const auto buttons = group->buttons();
  for (int i = 0; i < buttons.size(); ++i)
    if (buttons[i]->isChecked()) return i;
  return -1;
}

}  // namespace

CPracticeParamDlg::CPracticeParamDlg(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Orvel打字练习-选择参数"));
  setAccessibleName(windowTitle());
  browseForManuscript = [this]() -> std::optional<QString> {
    QString path = QFileDialog::getOpenFileName(nullptr, QString(), QStringLiteral("*.txt"),
                                                QStringLiteral("文本文件 (*.txt)"));
    if (path.isEmpty()) return std::nullopt;
    return path;
  };
  Build();
  WriteControls();
  for (int id : DisabledAtOpening()) Control(id)->setEnabled(false);
}

QWidget* CPracticeParamDlg::Control(int id) const {
  auto it = controls_.find(id);
  return it == controls_.end() ? nullptr : it->second;
}

template <typename W>
W* CPracticeParamDlg::Add(int id, W* widget, int x, int y, int width, int height) {
  widget->setGeometry(kt::ui::DialogRect(x, y, width, height, kt::ui::BaseUnitsOf(font())));
  if (id > 0) {
    controls_[id] = widget;
    widget->setObjectName(QStringLiteral("control%1").arg(id));
  }
  if constexpr (std::is_base_of_v<QAbstractButton, W>) {
    widget->setAccessibleName(widget->text().remove(QLatin1Char('&')));
    if (id > 0) {
      QObject::connect(widget, &QAbstractButton::clicked, this, [this, id] { OnClicked(id); });
    }
  }
  if constexpr (std::is_base_of_v<QGroupBox, W>) {
    widget->setAccessibleName(widget->title());
    widget->setFocusPolicy(Qt::NoFocus);
  }
  return widget;
}

QButtonGroup* CPracticeParamDlg::NewGroup(std::initializer_list<QAbstractButton*> buttons) {
  auto* group = new QButtonGroup(this);
  group->setExclusive(true);
  for (QAbstractButton* b : buttons) {
    b->setAutoExclusive(false);
    group->addButton(b);
  }
  return group;
}

void CPracticeParamDlg::Build() {
  setFont(kt::ui::DialogFont());
  auto radio = [this](const char* text) { return new QRadioButton(QString::fromUtf8(text), this); };
  auto check = [this](const char* text) { return new QCheckBox(QString::fromUtf8(text), this); };
  auto edit = [this](const char* name) {
    auto* e = new QLineEdit(this);
    e->setAccessibleName(QString::fromUtf8(name));
    return e;
  };
  auto box = [this](const char* text) { return new QGroupBox(QString::fromUtf8(text), this); };

  // Template order, which is also the tab order.
  auto* comparison = Add(Id::Comparison, radio("对照方式"), 31, 75, 46, 8);
  auto* manuscript = Add(Id::Manuscript, radio("文稿方式"), 31, 90, 46, 8);
  auto* freeMode = Add(Id::Free, radio("自由方式"), 31, 105, 46, 8);
  auto* timeLimit = Add(Id::TimeLimit, radio("时间限制(单位：分)"), 118, 90, 83, 8);
  auto* countLimit = Add(Id::CountLimit, radio("字数限制(单位：个)"), 118, 105, 83, 8);
  auto* noLimit = Add(Id::NoLimit, radio("不限制"), 118, 75, 83, 8);
  auto* ok = Add(Id::Ok, new QPushButton(QStringLiteral("确定"), this), 113, 194, 50, 14);
  Add(Id::Cancel, new QPushButton(QStringLiteral("取消"), this), 212, 194, 50, 14);
  auto* defaultSource = Add(Id::DefaultSource, radio("默认文稿"), 26, 142, 46, 8);
  auto* customSource = Add(Id::CustomSource, radio("自选文稿"), 26, 158, 46, 8);
  auto* defaultPath = Add(Id::DefaultPath, edit("默认文稿路径"), 80, 139, 86, 12);
  Add(Id::CustomPath, edit("自选文稿路径"), 80, 157, 86, 12);
  Add(Id::Browse, new QPushButton(QStringLiteral("浏览..."), this), 188, 156, 50, 14);
  Add(Id::ManuscriptGroup, box("选择对比文稿"), 22, 128, 229, 46);
  Add(Id::EntryGroup, box("录入方式"), 19, 62, 74, 55);
  Add(Id::Minutes, edit("时间限制(单位：分)"), 204, 87, 41, 12);
  Add(Id::Count, edit("字数限制(单位：个)"), 204, 102, 41, 12);
  Add(Id::LimitGroup, box("限制录入时间/字数"), 113, 62, 138, 55);
  auto* article = Add(Id::Article, radio("文章练习"), 26, 22, 87, 8);
  auto* drill = Add(Id::Drill, radio("简码、词组练习"), 129, 22, 87, 8);
  Add(0, box("练习方式"), 7, 7, 255, 32);
  optionsGroup_ = Add(Id::OptionsGroup, box("文章练习选项"), 7, 48, 255, 135);
  Add(Id::Level1, check("一级简码"), 23, 136, 58, 11);
  Add(Id::Level2, check("二级简码"), 110, 136, 58, 11);
  Add(Id::FullCode, check("全码字"), 197, 136, 58, 11);
  Add(Id::TwoChar, check("二字词组"), 23, 160, 58, 11);
  Add(Id::ThreeChar, check("三字词组"), 110, 160, 58, 11);
  Add(Id::MultiChar, check("多字词组"), 197, 160, 48, 11);
  auto* orvel = Add(Id::OrvelIme, radio("Orvel输入法"), 23, 78, 69, 10);
  auto* otherIme = Add(Id::OtherIme, radio("其他输入法"), 23, 96, 67, 10);
  Add(Id::ImeGroup, box("选择输入法"), 18, 62, 85, 55);

  defaultPath->setReadOnly(true);
  ok->setDefault(true);
  ok->setAutoDefault(true);

  entryGroup_ = NewGroup({comparison, manuscript, freeMode});
  limitGroup_ = NewGroup({timeLimit, countLimit, noLimit});
  sourceGroup_ = NewGroup({defaultSource, customSource});
  kindGroup_ = NewGroup({article, drill});
  imeGroup_ = NewGroup({orvel, otherIme});

  // Group boxes are frames behind the controls they surround.
  for (QGroupBox* g : findChildren<QGroupBox*>(Qt::FindDirectChildrenOnly)) g->lower();

  for (int id : {Id::Level1, Id::Level2, Id::FullCode, Id::TwoChar, Id::ThreeChar, Id::MultiChar, Id::OrvelIme,
                 Id::OtherIme, Id::ImeGroup}) {
    Control(id)->setVisible(false);
    Control(id)->setEnabled(false);
  }

  setFixedSize(kt::ui::DialogRect(0, 0, 269, 215, kt::ui::BaseUnitsOf(font())).size());

  connect(static_cast<QPushButton*>(Control(Id::Cancel)), &QPushButton::clicked, this, &QDialog::reject);
}

void CPracticeParamDlg::OnClicked(int id) {
  if (id == Id::Ok) {
    accept();
    return;
  }
  if (id == Id::Browse) {
    Browse();
    return;
  }
  for (const ControlEffect& effect : ClickEffects(id)) {
    if (effect.op == ControlOp::SetOptionsTitle) {
      optionsGroup_->setTitle(QString::fromUtf8(effect.text));
      optionsGroup_->setAccessibleName(optionsGroup_->title());
      continue;
    }
    for (int target : effect.ids) {
      QWidget* w = Control(target);
      switch (effect.op) {
        case ControlOp::ShowEnable: w->setVisible(true); w->setEnabled(true); break;
        case ControlOp::HideDisable: w->setVisible(false); w->setEnabled(false); break;
        case ControlOp::Hide: w->setVisible(false); break;
        case ControlOp::Enable: w->setEnabled(true); break;
        case ControlOp::Disable: w->setEnabled(false); break;
        case ControlOp::SetOptionsTitle: break;
      }
    }
  }
}

void CPracticeParamDlg::WriteControls() {
  auto text = [this](int id, const QString& t) { static_cast<QLineEdit*>(Control(id))->setText(t); };
  auto checked = [this](int id, bool on) { static_cast<QAbstractButton*>(Control(id))->setChecked(on); };
  text(Id::CustomPath, Utf8(values.customManuscriptPath));
  text(Id::DefaultPath, Utf8(values.defaultManuscriptPath));
  SetRadioIndex(sourceGroup_, values.manuscriptSource);
  SetRadioIndex(entryGroup_, values.entryMode);
  text(Id::Minutes, Utf8(FormatIntegerField(values.timeLimitMinutes)));
  SetRadioIndex(limitGroup_, values.limitKind);
  text(Id::Count, Utf8(FormatNumberField(values.countLimit)));
  SetRadioIndex(kindGroup_, values.practiceKind);
  checked(Id::FullCode, values.fullCode);
  SetRadioIndex(imeGroup_, values.imeChoice);
  checked(Id::MultiChar, values.multiChar);
  checked(Id::Level1, values.level1);
  checked(Id::ThreeChar, values.threeChar);
  checked(Id::Level2, values.level2);
  checked(Id::TwoChar, values.twoChar);
}

bool CPracticeParamDlg::ReadControls() {
  auto text = [this](int id) { return static_cast<QLineEdit*>(Control(id))->text().toStdString(); };
  auto checked = [this](int id) { return static_cast<QAbstractButton*>(Control(id))->isChecked(); };
  auto refuse = [this](int id, const std::string& message) {
    kt::ui::RefuseField(this, static_cast<QLineEdit*>(Control(id)), message);
    return false;
  };
  values.customManuscriptPath = text(Id::CustomPath);
  values.defaultManuscriptPath = text(Id::DefaultPath);
  values.manuscriptSource = RadioIndex(sourceGroup_);
  values.entryMode = RadioIndex(entryGroup_);
  FieldRead<int> minutes = ReadIntegerField(text(Id::Minutes), kLimitMin, kLimitMax);
  if (!minutes.value) return refuse(Id::Minutes, minutes.message);
  values.timeLimitMinutes = *minutes.value;
  values.limitKind = RadioIndex(limitGroup_);
  FieldRead<float> count = ReadNumberField(text(Id::Count), kLimitMin, kLimitMax);
  if (!count.value) return refuse(Id::Count, count.message);
  values.countLimit = *count.value;
  values.practiceKind = RadioIndex(kindGroup_);
  values.fullCode = checked(Id::FullCode);
  values.imeChoice = RadioIndex(imeGroup_);
  values.multiChar = checked(Id::MultiChar);
  values.level1 = checked(Id::Level1);
  values.threeChar = checked(Id::ThreeChar);
  values.level2 = checked(Id::Level2);
  values.twoChar = checked(Id::TwoChar);
  return true;
}

void CPracticeParamDlg::Browse() {
  ReadControls();  // a refused number shows its message; the browse goes on
  std::optional<QString> chosen = browseForManuscript();
  if (!chosen) return;
  values.customManuscriptPath = chosen->toStdString();
  WriteControls();
}

void CPracticeParamDlg::accept() {
  if (!ReadControls()) return;
  if (NeedsLowerCaseNote(values))
    kt::ui::ShowCaptionedMessage(this, QString::fromUtf8(kNoteCaption), QString::fromUtf8(kLowerCaseNote));
  QDialog::accept();
}
