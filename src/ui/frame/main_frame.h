#pragma once
// The main window: menu, toolbar, status bar, the two figure panels and the
// practice view in the middle, with the document behind it.

#include <QMainWindow>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "core/material/kt_doc.h"
#include "core/setup/practice_settings.h"
#include "ui/frame/panels.h"

namespace kt {
class HistoryRecorder;
class HistoryStore;
class RunObserver;
}  // namespace kt
class PracticeView;
namespace kt::ui {
class ClassLink;
class ManuscriptReadAhead;
}  // namespace kt::ui
class QAction;
class QDockWidget;
class QLabel;
class QToolBar;
class StatusLine;

class CMainFrame : public QMainWindow, private kt::DocumentHost {
  Q_OBJECT

 public:
  // The practice works in folder: its material, score file and dialogs.
  CMainFrame(const kt::PracticeSettings& settings, const kt::WorkFolder& folder, QWidget* parent = nullptr);
  ~CMainFrame() override;

  // The new-document step: default title, load the material, let the view
  // take it. False when the material could not be put in place. The
  // manuscript is taken from readAhead where it read it, and still current.
  bool OnFileNew();
  bool OnFileNew(std::unique_ptr<kt::ui::ManuscriptReadAhead> readAhead);

  kt::CKtDoc& document() { return *doc_; }
  PracticeView* view() const { return view_; }
  kt::HistoryRecorder* recorder() const { return recorder_.get(); }
  // The link to the class's server: results of a class test go through it.
  kt::ui::ClassLink& classLink() const { return *classLink_; }
  CFigurePanel* statsPanel() const { return statsPanel_; }
  CFigurePanel* remainPanel() const { return remainPanel_; }
  QDockWidget* statsDock() const { return statsDock_; }
  QDockWidget* remainDock() const { return remainDock_; }
  QToolBar* toolBar() const { return toolBar_; }
  // The status bar's message pane.
  QLabel* messagePane() const;
  // The action of a command id (menu item, toolbar button or accelerator).
  QAction* Action(int id) const;

  // Asks the view for the enable and check state of every command.
  void UpdateCommandUI();

  // The plain file dialog for a manuscript; nullopt on Cancel.
  std::function<std::optional<QString>()> askForManuscriptFile;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  // 退出, Ctrl+Q and the window's close button: a run going on is ended
  // first, or the window stays.
  void closeEvent(QCloseEvent* event) override;

 private:
  // DocumentHost
  void ShowMessage(const std::string& text) override;
  void ShowFileError(const std::string& text) override;
  std::optional<std::string> AskForManuscriptFile() override;
  std::optional<std::string> ChooseManuscriptFile() override;
  void UpdateAllViews() override;
  void TitleChanged(const std::string& title) override;
  void ShowNotice(const std::string& text) override;
  kt::PreparedManuscript RunManuscriptLoad(const kt::ManuscriptLoad& load) override;
  std::optional<kt::PreparedManuscript> TakeReadAhead(const std::string& file,
                                                      const std::atomic<bool>& cancel) override;

  void BuildActions();
  void BuildMenu();
  void BuildToolBar();
  void BuildStatusBar();
  void BuildPanels();
  void BuildAccelerators();
  void UpdateLockIndicators();
  void OnCommand(int id);
  // Calls then once every run queued so far is recorded: at once when none
  // waits, else when the recorder has written them.
  void AfterRecording(std::function<void()> then);

  std::unique_ptr<kt::CKtDoc> doc_;
  // Only while the first document is made.
  std::unique_ptr<kt::ui::ManuscriptReadAhead> readAhead_;
  std::unique_ptr<FramePanels> panels_;
  PracticeView* view_ = nullptr;
  // Every finished run goes into the history; its troubles show in the status bar.
  std::unique_ptr<kt::HistoryStore> history_;
  // Records the finished runs off the window's thread; its destruction
  // (when kt quits) waits for the runs still queued.
  std::unique_ptr<kt::HistoryRecorder> recorder_;
  // A class test's results go to the class's server as well as the history.
  std::unique_ptr<kt::ui::ClassLink> classLink_;
  std::unique_ptr<kt::RunObserver> runs_;
  CFigurePanel* statsPanel_ = nullptr;
  CFigurePanel* remainPanel_ = nullptr;
  QDockWidget* statsDock_ = nullptr;
  QDockWidget* remainDock_ = nullptr;
  QToolBar* toolBar_ = nullptr;
  std::unique_ptr<StatusLine> statusLine_;
  QLabel* capsLabel_ = nullptr;
  QLabel* numLabel_ = nullptr;
  QLabel* scrollLabel_ = nullptr;
  int practiceKind_ = kt::kArticlePractice;
  // 练习易错字词 was chosen and waits for the recorder.
  bool weakAsked_ = false;
  std::map<int, QAction*> actions_;
  // Menu items whose key an accelerator takes while the item is disabled.
  std::vector<std::pair<QAction*, QAction*>> keyTakers_;
};
