#pragma once
// The start-up dialog that asks for the practice parameters.

#include <QDialog>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "core/setup/param_dialog_rules.h"
#include "core/setup/work_folder.h"
#include "ui/common/dialog_template.h"
#include "ui/common/manuscript_read_ahead.h"

class QButtonGroup;
class QGroupBox;

class CPracticeParamDlg : public QDialog {
  Q_OBJECT

 public:
  // The browse button's chooser opens in the working folder.
  explicit CPracticeParamDlg(const kt::WorkFolder& folder, QWidget* parent = nullptr);
  ~CPracticeParamDlg() override;

  // The values as the last exchange left them; read after the dialog
  // ended with OK.
  kt::ParamDialogValues values;

  // Picks a manuscript for the browse button; nullopt on Cancel.
  std::function<std::optional<QString>()> browseForManuscript;

  QWidget* Control(int id) const { return controls_.Control(id); }

  // Moves the values into the controls, or the controls into the values in
  // exchange order. Reading stops at the first edit whose number is
  // refused, after showing its message and focusing it; it returns false.
  void WriteControls();
  bool ReadControls();

  void accept() override;

  // Reads the manuscript the dialog names from its first showing on, anew
  // whenever the name changes; its reads stop when the dialog goes, unless
  // OK's caller took it for the main window.
  kt::ui::ManuscriptReadAhead& readAhead() { return *readAhead_; }
  std::unique_ptr<kt::ui::ManuscriptReadAhead> TakeReadAhead();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void Build();
  void OnClicked(int id);
  void Browse();
  // The manuscript the controls name now (as OK would take it), in the
  // working folder; empty for none.
  std::string NamedManuscript() const;
  void ReadNamedManuscript();

  const kt::WorkFolder folder_;
  DialogTemplate controls_;
  std::unique_ptr<kt::ui::ManuscriptReadAhead> readAhead_ = std::make_unique<kt::ui::ManuscriptReadAhead>();
  bool shown_ = false;
  QButtonGroup* sourceGroup_ = nullptr;
  QButtonGroup* entryGroup_ = nullptr;
  QButtonGroup* limitGroup_ = nullptr;
  QButtonGroup* kindGroup_ = nullptr;
  QButtonGroup* imeGroup_ = nullptr;
  QGroupBox* optionsGroup_ = nullptr;
};
