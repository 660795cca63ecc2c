/*
 * Runs the start-up dialog that fills values with the practice parameters. Build creates the
 * controls, WriteControls copies values into them, and ReadControls copies them back for OK and
 * Browse. Clicks arrive at OnClicked, which applies the effects that ClickEffects gives for the
 * control. Meanwhile ReadNamedManuscript keeps telling readAhead_ which file the present choices
 * name, so its reading can begin before OK, and TakeReadAhead hands that work to the caller.
 */
#include "ui/app/practice_param_dlg.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "core/setup/number_field.h"
#include "ui/common/file_names.h"
#include "ui/common/manuscript_file_dlg.h"
#include "ui/common/message_box.h"
#include "ui/common/view_font.h"

using namespace kt;
namespace Id = kt::ParamId;

namespace {

QString Utf8(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

// The order matters: Build makes the controls that WriteControls fills, and textChanged is
// connected last, so the first fill sets off no handler.
CPracticeParamDlg::CPracticeParamDlg(const kt::WorkFolder& folder, QWidget* parent)
    : QDialog(parent), folder_(folder), controls_(this, [this](int id) { OnClicked(id); }) {
  setWindowTitle(QStringLiteral("Orvel打字练习-选择参数"));
  setAccessibleName(windowTitle());
  // The folder is captured by copy, so the chooser does not depend on the caller's object.
  browseForManuscript = [folder] { return CManuscriptFileDlg::Choose(folder); };
  Build();
  WriteControls();
  for (int id : DisabledAtOpening()) Control(id)->setEnabled(false);
  for (int id : {Id::CustomPath, Id::DefaultPath})
    connect(static_cast<QLineEdit*>(Control(id)), &QLineEdit::textChanged, this, [this] { ReadNamedManuscript(); });
}

CPracticeParamDlg::~CPracticeParamDlg() = default;

void CPracticeParamDlg::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The reading starts once the dialog is on the screen, not before it.
  QTimer::singleShot(0, this, [this] {
    // ReadNamedManuscript does nothing until this is set, so it has to come before the call.
    shown_ = true;
    ReadNamedManuscript();
  });
}

std::string CPracticeParamDlg::NamedManuscript() const {
  const DialogTemplate& t = controls_;
  // The present choices go into a copy, so looking up the file leaves values alone until
  // ReadControls stores them. Fields not set here keep what values holds.
  ParamDialogValues named = values;
  named.customManuscriptPath = kt::ui::FileSystemPath(t.Text(Id::CustomPath));
  named.defaultManuscriptPath = kt::ui::FileSystemPath(t.Text(Id::DefaultPath));
  named.manuscriptSource = DialogTemplate::RadioIndex(sourceGroup_);
  named.entryMode = DialogTemplate::RadioIndex(entryGroup_);
  named.practiceKind = DialogTemplate::RadioIndex(kindGroup_);
  return folder_.FileIn(ManuscriptToOpen(named));
}

void CPracticeParamDlg::ReadNamedManuscript() {
  // Until the dialog shows, and after OK gave the reads away, nothing is read.
  if (shown_ && readAhead_) readAhead_->Read(NamedManuscript());
}

// The move leaves readAhead_ null, which is what stops later changes from starting a read.
std::unique_ptr<kt::ui::ManuscriptReadAhead> CPracticeParamDlg::TakeReadAhead() { return std::move(readAhead_); }

void CPracticeParamDlg::Build() {
  setFont(kt::ui::DialogFont());
  auto radio = [this](const char* text) { return new QRadioButton(QString::fromUtf8(text), this); };
  auto check = [this](const char* text) { return new QCheckBox(QString::fromUtf8(text), this); };
  // The edit fields have no label widget tied to them, so each gets an accessible name for screen
  // readers.
  auto edit = [this](const char* name) {
    auto* e = new QLineEdit(this);
    e->setAccessibleName(QString::fromUtf8(name));
    return e;
  };
  auto box = [this](const char* text) { return new QGroupBox(QString::fromUtf8(text), this); };
  DialogTemplate& t = controls_;

  // Template order, which is also the tab order.
  auto* comparison = t.Add(Id::Comparison, radio("对照方式"), 31, 75, 46, 8);
  auto* manuscript = t.Add(Id::Manuscript, radio("文稿方式"), 31, 90, 46, 8);
  auto* freeMode = t.Add(Id::Free, radio("自由方式"), 31, 105, 46, 8);
  auto* timeLimit = t.Add(Id::TimeLimit, radio("时间限制(单位：分)"), 118, 90, 83, 8);
  auto* countLimit = t.Add(Id::CountLimit, radio("字数限制(单位：个)"), 118, 105, 83, 8);
  auto* noLimit = t.Add(Id::NoLimit, radio("不限制"), 118, 75, 83, 8);
  auto* ok = t.Add(Id::Ok, new QPushButton(QStringLiteral("确定"), this), 113, 194, 50, 14);
  t.Add(Id::Cancel, new QPushButton(QStringLiteral("取消"), this), 212, 194, 50, 14);
  auto* defaultSource = t.Add(Id::DefaultSource, radio("默认文稿"), 26, 142, 46, 8);
  auto* customSource = t.Add(Id::CustomSource, radio("自选文稿"), 26, 158, 46, 8);
  auto* defaultPath = t.Add(Id::DefaultPath, edit("默认文稿路径"), 80, 139, 86, 12);
  t.Add(Id::CustomPath, edit("自选文稿路径"), 80, 157, 86, 12);
  t.Add(Id::Browse, new QPushButton(QStringLiteral("浏览..."), this), 188, 156, 50, 14);
  t.Add(Id::ManuscriptGroup, box("选择对比文稿"), 22, 128, 229, 46);
  t.Add(Id::EntryGroup, box("录入方式"), 19, 62, 74, 55);
  t.Add(Id::Minutes, edit("时间限制(单位：分)"), 204, 87, 41, 12);
  t.Add(Id::Count, edit("字数限制(单位：个)"), 204, 102, 41, 12);
  t.Add(Id::LimitGroup, box("限制录入时间/字数"), 113, 62, 138, 55);
  auto* article = t.Add(Id::Article, radio("文章练习"), 26, 22, 87, 8);
  auto* drill = t.Add(Id::Drill, radio("简码、词组练习"), 129, 22, 87, 8);
  t.Add(0, box("练习方式"), 7, 7, 255, 32);
  optionsGroup_ = t.Add(Id::OptionsGroup, box("文章练习选项"), 7, 48, 255, 135);
  // The drill's controls share the space of the article's: this box at 23, 136 lies inside the
  // manuscript group, which starts at 22, 128. The two sets must not show together, so the drill's
  // are hidden at the end of Build.
  t.Add(Id::Level1, check("一级简码"), 23, 136, 58, 11);
  t.Add(Id::Level2, check("二级简码"), 110, 136, 58, 11);
  t.Add(Id::FullCode, check("全码字"), 197, 136, 58, 11);
  t.Add(Id::TwoChar, check("二字词组"), 23, 160, 58, 11);
  t.Add(Id::ThreeChar, check("三字词组"), 110, 160, 58, 11);
  t.Add(Id::MultiChar, check("多字词组"), 197, 160, 48, 11);
  auto* orvel = t.Add(Id::OrvelIme, radio("Orvel输入法"), 23, 78, 69, 10);
  auto* otherIme = t.Add(Id::OtherIme, radio("其他输入法"), 23, 96, 67, 10);
  t.Add(Id::ImeGroup, box("选择输入法"), 18, 62, 85, 55);
  // The size fits the outer boxes: they start at 7 and are 255 wide, which leaves 7 at the right
  // of 269.
  t.Size(269, 215);

  defaultPath->setReadOnly(true);
  ok->setDefault(true);
  ok->setAutoDefault(true);

  // The order within each list, not the place on the screen, numbers the choices kept in values.
  // 不限制 stands at the top of its box but comes last in limitGroup_. Reordering a list changes what
  // a stored number means.
  entryGroup_ = t.Group({comparison, manuscript, freeMode});
  limitGroup_ = t.Group({timeLimit, countLimit, noLimit});
  sourceGroup_ = t.Group({defaultSource, customSource});
  kindGroup_ = t.Group({article, drill});
  imeGroup_ = t.Group({orvel, otherIme});
  // The group boxes are siblings of the controls they frame, and many are created after them. Left
  // on top, they would cover those controls and take their clicks.
  t.LowerGroupBoxes();

  // The dialog starts with the article's controls; the drill's are both hidden and disabled, and
  // later changes come from ClickEffects.
  for (int id : {Id::Level1, Id::Level2, Id::FullCode, Id::TwoChar, Id::ThreeChar, Id::MultiChar, Id::OrvelIme,
                 Id::OtherIme, Id::ImeGroup}) {
    Control(id)->setVisible(false);
    Control(id)->setEnabled(false);
  }
  // OnClicked has no case that closes the dialog for Cancel, so this connection does it.
  connect(static_cast<QPushButton*>(Control(Id::Cancel)), &QPushButton::clicked, this, &QDialog::reject);
}

void CPracticeParamDlg::OnClicked(int id) {
  if (id == Id::Ok) return accept();
  if (id == Id::Browse) return Browse();
  // A click may also change which manuscript is named, for example from the default to the
  // learner's own, so the read-ahead is asked again after the effects.
  controls_.Apply(ClickEffects(id), optionsGroup_);
  ReadNamedManuscript();
}

void CPracticeParamDlg::WriteControls() {
  DialogTemplate& t = controls_;
  t.SetText(Id::CustomPath, kt::ui::PathFromFileSystem(values.customManuscriptPath));
  t.SetText(Id::DefaultPath, kt::ui::PathFromFileSystem(values.defaultManuscriptPath));
  DialogTemplate::SetRadioIndex(sourceGroup_, values.manuscriptSource);
  DialogTemplate::SetRadioIndex(entryGroup_, values.entryMode);
  t.SetText(Id::Minutes, Utf8(FormatIntegerField(values.timeLimitMinutes)));
  DialogTemplate::SetRadioIndex(limitGroup_, values.limitKind);
  t.SetText(Id::Count, Utf8(FormatNumberField(values.countLimit)));
  DialogTemplate::SetRadioIndex(kindGroup_, values.practiceKind);
  t.SetChecked(Id::FullCode, values.fullCode);
  DialogTemplate::SetRadioIndex(imeGroup_, values.imeChoice);
  t.SetChecked(Id::MultiChar, values.multiChar);
  t.SetChecked(Id::Level1, values.level1);
  t.SetChecked(Id::ThreeChar, values.threeChar);
  t.SetChecked(Id::Level2, values.level2);
  t.SetChecked(Id::TwoChar, values.twoChar);
}

bool CPracticeParamDlg::ReadControls() {
  DialogTemplate& t = controls_;
  values.customManuscriptPath = kt::ui::FileSystemPath(t.Text(Id::CustomPath));
  values.defaultManuscriptPath = kt::ui::FileSystemPath(t.Text(Id::DefaultPath));
  values.manuscriptSource = DialogTemplate::RadioIndex(sourceGroup_);
  values.entryMode = DialogTemplate::RadioIndex(entryGroup_);
  const std::optional<int> minutes = t.ReadInteger(Id::Minutes, kLimitMin, kLimitMax);
  // Values are stored one by one as they are read, so a refused number leaves the earlier ones
  // stored and the later ones as they were. Callers must go by the result before treating values
  // as complete.
  if (!minutes) return false;
  values.timeLimitMinutes = *minutes;
  values.limitKind = DialogTemplate::RadioIndex(limitGroup_);
  const std::optional<float> count = t.ReadNumber(Id::Count, kLimitMin, kLimitMax);
  if (!count) return false;
  values.countLimit = *count;
  values.practiceKind = DialogTemplate::RadioIndex(kindGroup_);
  values.fullCode = t.Checked(Id::FullCode);
  values.imeChoice = DialogTemplate::RadioIndex(imeGroup_);
  values.multiChar = t.Checked(Id::MultiChar);
  values.level1 = t.Checked(Id::Level1);
  values.threeChar = t.Checked(Id::ThreeChar);
  values.level2 = t.Checked(Id::Level2);
  values.twoChar = t.Checked(Id::TwoChar);
  return true;
}

void CPracticeParamDlg::Browse() {
  ReadControls();  // a refused number shows its message; the browse goes on
  std::optional<QString> chosen = browseForManuscript();
  // No choice means the chooser was closed without a file, and the path in the field stays.
  if (!chosen) return;
  values.customManuscriptPath = kt::ui::FileSystemPath(*chosen);
  // Writing a changed path fires textChanged, so the read-ahead turns to the newly named
  // manuscript without a further call here.
  WriteControls();
}

void CPracticeParamDlg::accept() {
  // After a refused number the dialog stays open for the learner to correct it.
  if (!ReadControls()) return;
  // The note only informs: once it is closed, the dialog is accepted with the same values.
  if (NeedsLowerCaseNote(values))
    kt::ui::ShowCaptionedMessage(this, QString::fromUtf8(kNoteCaption), QString::fromUtf8(kLowerCaseNote));
  QDialog::accept();
}
