#pragma once
// The start-up dialog that asks for the practice parameters.

#include <QDialog>
#include <QString>
#include <functional>
#include <optional>

#include "core/setup/param_dialog_rules.h"
#include "core/setup/work_folder.h"
#include "ui/common/dialog_template.h"

class QButtonGroup;
class QGroupBox;

class CPracticeParamDlg : public QDialog {
  Q_OBJECT

 public:
  // The browse button's chooser opens in the working folder.
  explicit CPracticeParamDlg(const kt::WorkFolder& folder, QWidget* parent = nullptr);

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

 private:
  void Build();
  void OnClicked(int id);
  void Browse();

  DialogTemplate controls_;
  QButtonGroup* sourceGroup_ = nullptr;
  QButtonGroup* entryGroup_ = nullptr;
  QButtonGroup* limitGroup_ = nullptr;
  QButtonGroup* kindGroup_ = nullptr;
  QButtonGroup* imeGroup_ = nullptr;
  QGroupBox* optionsGroup_ = nullptr;
};
