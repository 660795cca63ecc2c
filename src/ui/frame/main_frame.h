#pragma once
// The main window: the practice view in the middle, the document behind it.

#include <QMainWindow>
#include <memory>

#include "material/kt_doc.h"
#include "setup/practice_settings.h"

class PracticeView;

class CMainFrame : public QMainWindow, private kt::DocumentHost {
  Q_OBJECT

 public:
  explicit CMainFrame(const kt::PracticeSettings& settings, QWidget* parent = nullptr);
  ~CMainFrame() override;

  // The new-document step: default title, load the material, let the view
  // take it. False when the material could not be put in place.
  bool OnFileNew();

  kt::CKtDoc& document() { return *doc_; }
  PracticeView* view() const { return view_; }

 private:
  // DocumentHost
  void ShowMessage(const std::string& text) override;
  std::optional<std::string> AskForManuscriptFile() override;
  std::optional<std::string> ChooseManuscriptFile() override;
  void UpdateAllViews() override;
  void TitleChanged(const std::string& title) override;

  void BuildMenu();

  std::unique_ptr<kt::CKtDoc> doc_;
  PracticeView* view_ = nullptr;
};
