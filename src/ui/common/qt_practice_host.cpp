/*
 * Gives a practice run its timer, questions, messages and clock through Qt. The run starts and
 * stops one repeating timer, and each timeout calls the onTick function handed to the constructor.
 * The questions block until answered, but their boxes run an event loop of their own, so a timer
 * still active goes on ticking behind them. Text arrives as UTF-8 std::string and is turned into
 * QString here.
 */
#include "ui/common/qt_practice_host.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <chrono>
#include <ctime>

#include "core/material/title.h"
#include "core/practice/practice_clock.h"
#include "core/practice/score_report.h"
#include "ui/common/file_names.h"
#include "ui/common/message_box.h"

QtPracticeHost::QtPracticeHost(QWidget* view, const kt::WorkFolder& folder, std::function<void()> onTick)
    : view_(view), folder_(folder) {
  tick_.setInterval(kt::kTickMilliseconds);
  // Qt's default coarse timer may be off by 5%, about 50 ms on a 990 ms tick.
  tick_.setTimerType(Qt::PreciseTimer);
  connect(&tick_, &QTimer::timeout, this, std::move(onTick));
}

// Starting a timer that already runs begins its interval again.
void QtPracticeHost::SetTickTimer() { tick_.start(); }

void QtPracticeHost::KillTickTimer() { tick_.stop(); }

bool QtPracticeHost::AskYesNo(const std::string& text, const std::string& caption) {
  QMessageBox box(QMessageBox::NoIcon, QString::fromStdString(caption), QString::fromStdString(text),
                  QMessageBox::Yes | QMessageBox::No, view_);
  box.button(QMessageBox::Yes)->setText(QStringLiteral("是"));
  box.button(QMessageBox::No)->setText(QStringLiteral("否"));
  // Plain text shows a "<" in the message as it is instead of reading it as markup.
  box.setTextFormat(Qt::PlainText);
  box.setAccessibleName(box.windowTitle());
  // Escape presses No, the one button with that role, so leaving the box counts as No.
  return box.exec() == QMessageBox::Yes;
}

void QtPracticeHost::ShowReport(const std::string& text, const std::string& caption) {
  kt::ui::ShowCaptionedMessage(view_, QString::fromStdString(caption), QString::fromStdString(text));
}

void QtPracticeHost::ShowFileError(const std::string& text) {
  kt::ui::ShowAppMessage(view_, QString::fromStdString(text), QMessageBox::Critical);
}

kt::PracticeHost::FailedWriteChoice QtPracticeHost::AskAfterFailedWrite(const std::string& text) {
  const QString caption = QString::fromUtf8(kt::kAppTitle.data(), kt::kAppTitle.size());
  QMessageBox box(QMessageBox::Critical, caption, QString::fromStdString(text), QMessageBox::NoButton, view_);
  box.setTextFormat(Qt::PlainText);
  box.setInformativeText(QStringLiteral("这次练习的成绩和文字还没有保存。"));
  QPushButton* retry = box.addButton(QStringLiteral("重试"), QMessageBox::AcceptRole);
  QPushButton* elsewhere = box.addButton(QStringLiteral("另存为..."), QMessageBox::ActionRole);
  QPushButton* discard = box.addButton(QStringLiteral("放弃"), QMessageBox::RejectRole);
  box.setDefaultButton(elsewhere);
  // Escape or closing the window now counts as a click on discard and ends in the last return
  // below.
  box.setEscapeButton(discard);
  box.setAccessibleName(caption);
  box.exec();
  if (box.clickedButton() == retry) return FailedWriteChoice::Retry;
  if (box.clickedButton() == elsewhere) return FailedWriteChoice::SaveElsewhere;
  return FailedWriteChoice::Discard;
}

std::optional<std::string> QtPracticeHost::AskWhereToSave() {
  QFileDialog dialog(view_, QStringLiteral("成绩另存为"));
  // Set first, as Qt wants this option in place before the dialog's other properties.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setNameFilter(QStringLiteral("成绩文件 (*.sco)"));
  dialog.setDirectory(kt::ui::PathFromFileSystem(folder_.path()));
  dialog.selectFile(QString::fromUtf8(kt::kScoreFileName));
  // Past this check the list has at least one entry, which first() needs.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return kt::ui::FileSystemPath(dialog.selectedFiles().first());
}

std::time_t QtPracticeHost::Now() { return std::time(nullptr); }

// Counts from an arbitrary start, so only differences mean anything; setting the system clock does
// not move it, unlike Now().
std::int64_t QtPracticeHost::SteadyMilliseconds() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

std::tm QtPracticeHost::LocalTime(std::time_t t) {
  std::tm tm{};
  localtime_r(&t, &tm);
  return tm;
}
