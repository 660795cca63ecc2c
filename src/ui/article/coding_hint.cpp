/*
 * Computes a manuscript's best keying on a pool thread and answers questions about it from the
 * finished result. SetManuscript drops the old result and starts the work; when the watcher
 * reports the end, the result is stored and keyingReady sent. Until then the queries give a
 * waiting text or nothing.
 */
#include "ui/article/coding_hint.h"

#include <QtConcurrent/QtConcurrentRun>

#include "core/practice/practice_figures.h"
#include "core/text/gbk.h"

// Members are initialised in declaration order, so table and text must stay above best, which is
// built from both. One shared object keeps the three alive together.
struct CodingHint::Result {
  kt::KeyingTable table;
  kt::SharedText text;  // the document's text, kept while the keying reads it
  kt::BestKeying best;
  Result(kt::CodeEntryArray entries, kt::SharedText manuscript)
      : table(entries), text(std::move(manuscript)), best(table, *text) {}
};

CodingHint::CodingHint(QObject* parent) : QObject(parent) {
  connect(&watcher_, &QFutureWatcher<std::shared_ptr<const Result>>::finished, this, [this] {
    result_ = watcher_.result();
    emit keyingReady();
  });
}

CodingHint::~CodingHint() { WaitForKeying(); }

void CodingHint::SetManuscript(kt::SharedText manuscript, const kt::WorkFolder& folder) {
  // Dropped at once, so that no hint pairs the new text with the old keying.
  result_.reset();
  // The tables are read in the background too: nothing here waits on a file.
  watcher_.setFuture(QtConcurrent::run([manuscript = std::move(manuscript), folder]() -> std::shared_ptr<const Result> {
    return std::make_shared<const Result>(kt::ReadAvailableCodeTables(folder), manuscript);
  }));
}

void CodingHint::WaitForKeying() {
  watcher_.waitForFinished();
  // Stores the result directly, since the finished signal needs the event loop. The count is
  // checked because a watcher that was never given work has no result to read.
  if (watcher_.isFinished() && watcher_.future().resultCount() > 0) result_ = watcher_.result();
}

QString CodingHint::HintAt(std::size_t pos) const {
  if (!result_) return QStringLiteral("编码提示：正在计算……");
  if (result_->table.size() == 0) return QStringLiteral("编码提示：工作文件夹里没有码表");
  const std::optional<kt::KeyingStep> step = result_->best.StepAt(pos);
  if (!step) return QStringLiteral("编码提示：本遍已打完");
  return QString::fromStdString(kt::KeyingHint(result_->table, *result_->text, *step, pos));
}

std::optional<double> CodingHint::BestKeysPerChar(std::size_t typedBytes, bool passCompleted) const {
  if (!result_ || result_->table.size() == 0) return std::nullopt;
  // Without a whole character typed there is nothing to divide the keys by, unless a pass was
  // completed.
  if (!passCompleted && result_->best.CharactersBefore(typedBytes) == 0) return std::nullopt;
  return kt::BestKeysPerCharacter(result_->best, typedBytes, passCompleted);
}

QString CodingHint::AfterRunLine(int keystrokes, double typedChars, std::size_t typedBytes, bool passCompleted) const {
  const std::optional<double> best = BestKeysPerChar(typedBytes, passCompleted);
  // For example, 300 keystrokes over 120 characters show as 2.50 keys each.
  if (!best || typedChars <= 0) return {};
  return QStringLiteral("本次每字按键 %1，按码表最少每字 %2 键")
      .arg(QString::fromStdString(kt::FormatTwoDecimals(keystrokes / typedChars)))
      .arg(QString::fromStdString(kt::FormatTwoDecimals(*best)));
}

std::vector<kt::Overspend> CodingHint::Costliest(const std::vector<std::uint16_t>& keysAtByte,
                                                 std::size_t limit) const {
  if (!result_ || result_->table.size() == 0) return {};
  return kt::CostliestSteps(result_->table, result_->best, *result_->text, keysAtByte, limit);
}

QStringList CodingHint::CostliestEntries(const std::vector<std::uint16_t>& keysAtByte, std::size_t limit) const {
  QStringList lines;
  for (const kt::Overspend& o : Costliest(keysAtByte, limit)) {
    QString line = QString::fromStdString(kt::gbk::ToUtf8(o.text));
    // An entry without a code is listed by its text alone.
    if (!o.code.empty()) line += QLatin1Char(' ') + QString::fromStdString(o.code);
    lines << QStringLiteral("%1：%2 键，最少 %3 键").arg(line).arg(o.keysSpent).arg(o.keysBest);
  }
  return lines;
}
