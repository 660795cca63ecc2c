#include "ui/common/class_link.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>
#include <string_view>
#include <utility>

#include "class/server_reply.h"

namespace kt::ui {
namespace {

// A reason without the words the notice says already.
std::string WithoutLead(const std::string& reason, std::string_view lead) {
  return reason.starts_with(lead) ? reason.substr(lead.size()) : reason;
}

int CountWaiting(const std::string& workFolder) {
  namespace fs = std::filesystem;
  int count = 0;
  std::error_code ec;
  for (fs::directory_iterator it(OutboxFolder(workFolder), ec), end; !ec && it != end; it.increment(ec))
    if (it->path().extension() == ".ktr") ++count;
  return count;
}

QString Text(const std::string& utf8) { return QString::fromStdString(utf8); }

}  // namespace

// What one send came to.
struct ClassLink::Sent {
  OutboxSend send;
  std::string connectError;      // no connection: why
  std::string needsPasswordFor;  // the server wants a password for this login
};

ClassLink::ClassLink(WorkFolder folder, QObject* parent)
    : QObject(parent), folder_(std::move(folder)), connection_(KeptClassConnection(folder_.path())) {
  pool_.setMaxThreadCount(1);
}

ClassLink::~ClassLink() { pool_.waitForDone(); }

void ClassLink::Join(ClassConnection conn, const TestTaken& test) {
  pool_.waitForDone();
  conn_ = std::move(conn);
  test_ = test;
  joined_ = true;
  connection_ = KeptClassConnection(folder_.path());
}

int ClassLink::Waiting() const { return CountWaiting(folder_.path()); }

void ClassLink::RunFinished(const RunRecord& run) {
  if (!test_ || !IsRunOfTest(run, *test_)) return;
  const std::string runId = NewRunId();
  if (runId.empty()) {
    emit noticeGiven(QStringLiteral("未能生成成绩的编号，这次测验的成绩没有上传，仍保存在 score.sco 中。"), QString());
    return;
  }
  std::string error;
  if (!PutInOutbox(folder_.path(), ResultOfRun(run, test_->id, runId), error)) {
    emit noticeGiven(QStringLiteral("未能把成绩存在本机，也没有上传，成绩仍保存在 score.sco 中。"), Text(error));
    return;
  }
  runsToTell_.push_back(runId);
  StartSend(true, false, std::nullopt);
}

void ClassLink::SendWaiting(bool quiet) { StartSend(false, quiet, std::nullopt); }

void ClassLink::StartSend(bool afterRun, bool quiet, std::optional<std::string> password) {
  if (busy_) {
    // The send under way may have missed the newest file: one more follows.
    again_ = true;
    againAfterRun_ = againAfterRun_ || afterRun;
    againQuiet_ = againQuiet_ && quiet;
    return;
  }
  busy_ = true;
  // What the server refused before goes again only when the learner asks.
  const bool refusedToo = !afterRun && !quiet;
  pool_.start([this, afterRun, quiet, refusedToo, password = std::move(password)]() mutable {
    Sent sent;
    if (!conn_) {
      std::string asked;
      conn_ = ConnectToClass(
          connection_,
          [&](const std::string& login) -> std::optional<std::string> {
            if (password) return password;
            asked = login;
            return std::nullopt;
          },
          sent.connectError);
      if (password) password->assign(password->size(), '\0');
      if (!conn_ && !asked.empty()) sent.needsPasswordFor = asked;
    } else if (PQstatus(conn_.get()) != CONNECTION_OK) {
      PQreset(conn_.get());
    }
    if (conn_) {
      sent.send = SendOutbox(conn_.get(), folder_.path(), refusedToo);
      // A server back since the last send breaks the old connection at its
      // first statement: once more on a new one.
      if (sent.send.waiting > 0 && PQstatus(conn_.get()) != CONNECTION_OK) {
        PQreset(conn_.get());
        if (PQstatus(conn_.get()) == CONNECTION_OK) {
          const OutboxSend more = SendOutbox(conn_.get(), folder_.path(), refusedToo);
          sent.send.sent += more.sent;
          sent.send.waiting = more.waiting;
          sent.send.problems = more.problems;
        }
      }
    } else {
      sent.send.waiting = CountWaiting(folder_.path());
    }
    QMetaObject::invokeMethod(
        this, [this, sent, afterRun, quiet] { Finished(sent, afterRun, quiet); }, Qt::QueuedConnection);
  });
}

void ClassLink::Finished(const Sent& sent, bool afterRun, bool quiet) {
  busy_ = false;
  if (!sent.needsPasswordFor.empty() && askPassword) {
    if (std::optional<std::string> password = askPassword(sent.needsPasswordFor)) {
      StartSend(afterRun, quiet, std::move(password));
      return;
    }
  }
  const OutboxSend& s = sent.send;
  std::string reason = !sent.connectError.empty()       ? sent.connectError
                       : !s.problems.empty()            ? s.problems.front()
                       : !sent.needsPasswordFor.empty() ? "没有输入密码"
                                                        : "";
  reason = FirstLine(reason);
  // The sentence fits the status bar of a small window; the server's or the
  // system's words go in its tooltip.
  QString notice;
  QString details = s.waiting > 0 ? Text(reason) : QString();
  // After a run the sentence is of that run's result (the newest), not of
  // whatever else waits in the outbox.
  const std::string run = runsToTell_.empty() ? std::string() : runsToTell_.back();
  const auto has = [&run](const std::vector<std::string>& ids) {
    return !run.empty() && std::find(ids.begin(), ids.end(), run) != ids.end();
  };
  const bool runStored = has(s.storedIds), runRefused = has(s.refusedIds);
  if (runStored || runRefused || afterRun) runsToTell_.clear();
  if (runRefused) {
    // Sending it again will not help: the teacher has to open the test again.
    notice = Text("班级服务器没有收下成绩（" + WithoutLead(FirstLine(s.refusedReason), kRefusedLead) +
                  "），成绩存在本机，请告诉老师。");
    details = Text(FirstLine(s.refusedReason));
  } else if (runStored) {
    notice = QStringLiteral("成绩已上传到班级服务器。");
    details.clear();
  } else if (afterRun) {
    notice = QStringLiteral("成绩已存在本机：班级服务器连不上，下次启动或选“文件 > 上传成绩”时再上传。");
  } else if (s.waiting > 0) {
    const char* why = !sent.needsPasswordFor.empty() ? "没有输入密码，可以再选“文件 > 上传成绩”。"
                      : s.refused == s.waiting       ? "班级服务器没有收下，请告诉老师。"
                                                     : "班级服务器连不上，请稍后再试。";
    notice = Text((s.sent > 0 ? "已上传 " + std::to_string(s.sent) + " 份，" : std::string()) + "还有 " +
                  std::to_string(s.waiting) + " 份成绩没有上传：" + why);
  } else if (s.sent > 0) {
    notice = Text((quiet ? "上次没有上传的 " : "已上传 ") + std::to_string(s.sent) + " 份成绩" +
                  (quiet ? "已上传到班级服务器。" : "到班级服务器。"));
  } else if (!quiet) {
    notice = QStringLiteral("没有等待上传的成绩。");
  }
  if (!notice.isEmpty()) emit noticeGiven(notice, details);
  emit sendFinished(s.waiting);
  if (again_) {
    again_ = false;
    StartSend(std::exchange(againAfterRun_, false), std::exchange(againQuiet_, true), std::nullopt);
  }
}

std::optional<std::string> AskClassPassword(QWidget* parent, const std::string& login) {
  QDialog dialog(parent);
  dialog.setWindowTitle(QStringLiteral("班级服务器"));
  auto* layout = new QVBoxLayout(&dialog);
  auto* label = new QLabel(QStringLiteral("登录名“%1”的密码：").arg(QString::fromStdString(login)), &dialog);
  auto* edit = new QLineEdit(&dialog);
  edit->setEchoMode(QLineEdit::Password);
  // Typed as keys, never through the input method: one switched on for
  // the practice would turn the password into its candidates.
  edit->setAttribute(Qt::WA_InputMethodEnabled, false);
  edit->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText | Qt::ImhPreferLatin);
  label->setBuddy(edit);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("确定"));
  buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("取消"));
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  layout->addWidget(label);
  layout->addWidget(edit);
  layout->addWidget(buttons);
  edit->setFocus();
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  std::string password = edit->text().toStdString();
  edit->clear();
  return password;
}

}  // namespace kt::ui
