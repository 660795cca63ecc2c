#pragma once
// The main window's link to the class's server: a run of the class test is
// put in the working folder's outbox at once (before anything is sent), then
// sent on a thread of its own, so that a slow or lost server never holds up
// the window; results left waiting are sent at the next start and by
// 文件 > 上传成绩. Each send ends in one sentence for the status bar.

#include <QObject>
#include <QString>
#include <QThreadPool>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QWidget;

#include "class/class_connection.h"
#include "class/class_results.h"
#include "core/classroom/class_test_run.h"
#include "core/setup/work_folder.h"

namespace kt::ui {

class ClassLink : public QObject {
  Q_OBJECT

 public:
  // The link of the class kept in folder, if any.
  explicit ClassLink(WorkFolder folder, QObject* parent = nullptr);
  // Waits for a send under way.
  ~ClassLink() override;

  // The learner takes test on conn, the connection kt made at start.
  void Join(ClassConnection conn, const TestTaken& test);
  // Whether a class is known (joined, or kept from an earlier start).
  bool known() const { return !connection_.empty() || joined_; }
  // How many results wait in the outbox.
  int Waiting() const;

  // A finished run: the class test's result goes to the outbox and then
  // to the server; any other run is not the test's and is left alone.
  void RunFinished(const RunRecord& run);
  // Sends what waits in the outbox; quiet tells nothing when nothing waits
  // (the send at start).
  void SendWaiting(bool quiet = false);
  // Whether a send is under way.
  bool busy() const { return busy_; }

  // Asks the user for the password of a login, on the window's thread;
  // nullopt on Cancel. Set by the window; none: no password is asked.
  std::function<std::optional<std::string>(const std::string& login)> askPassword;

 signals:
  // The sentence a send ended in, or why a result could not be kept, with
  // the reason in the server's or the system's words (its tooltip).
  void noticeGiven(const QString& text, const QString& details);
  // After each send: how many still wait.
  void sendFinished(int waiting);

 private:
  struct Sent;
  // Connects if need be (password given: the one the user typed) and sends
  // the outbox, on the link's thread.
  void StartSend(bool afterRun, bool quiet, std::optional<std::string> password);
  void Finished(const Sent& sent, bool afterRun, bool quiet);

  const WorkFolder folder_;
  std::string connection_;  // kept: no password in it
  bool joined_ = false;
  std::optional<TestTaken> test_;
  // Used on the pool's one thread only, once the link is made.
  ClassConnection conn_{nullptr, &PQfinish};
  QThreadPool pool_;
  bool busy_ = false;
  // The run ids of the class test's results not yet told of, the newest last.
  std::vector<std::string> runsToTell_;
  bool again_ = false;          // a send was asked for while one was under way
  bool againAfterRun_ = false;  // ... and after a run
  bool againQuiet_ = true;      // ... by the start alone, not by the learner
};

// The password dialog of the class's server, over parent; nullopt on Cancel.
std::optional<std::string> AskClassPassword(QWidget* parent, const std::string& login);

}  // namespace kt::ui
