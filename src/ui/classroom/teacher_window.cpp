/*
 * Runs the teacher's window on one libpq connection. Data goes down a chain: ReadTestList fills
 * the chooser, ShowChosenTest fetches the manuscript, ReadRanking the rows, ShowRanking the table
 * and chart, and ShowChosenLearner the marked text. Notices of new results enter at OnResultsTold,
 * which restarts the chain at the list or at the ranking. Failed reads go through ReadFailed,
 * which tells a lost connection from a refused statement. Reconnect steps through libpq's
 * non-blocking reset and then listens and reads again. A null notifier_ means that nobody is
 * listening, and several steps rely on that.
 */
#include "ui/classroom/teacher_window.h"

#include <QAction>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QSaveFile>
#include <QSocketNotifier>
#include <QSplitter>
#include <QStatusBar>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "class/class_results.h"
#include "class/server_reply.h"
#include "core/classroom/ranking.h"
#include "core/classroom/speed_bins.h"
#include "core/classroom/test_caption.h"
#include "core/setup/practice_settings.h"
#include "ui/classroom/marked_text_view.h"
#include "ui/classroom/speed_chart.h"

namespace kt::ui {
namespace {

QString Text(const std::string& utf8) { return QString::fromStdString(utf8); }

// The first line of a server's or libpq's message, without its line end.
QString FirstLineOf(const std::string& message) { return Text(FirstLine(message)); }

// A notifier is let go while its own signal may be running: it stops at
// once and is deleted when the event loop is back.
void Drop(QSocketNotifier*& notifier) {
  // Null is accepted, so callers need not know whether a notifier exists. The caller's own pointer
  // is cleared below, because other methods test it.
  if (!notifier) return;
  notifier->setEnabled(false);
  notifier->deleteLater();
  notifier = nullptr;
}

}  // namespace

CTeacherWindow::CTeacherWindow(ClassConnection conn, QWidget* parent) : QMainWindow(parent), conn_(std::move(conn)) {
  setWindowTitle(QStringLiteral("班级成绩"));
  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);

  export_ = new QAction(QStringLiteral("导出 CSV(&E)…"), this);
  export_->setShortcut(QKeySequence::Save);
  connect(export_, &QAction::triggered, this, &CTeacherWindow::OnExport);
  auto* refresh = new QAction(QStringLiteral("刷新测验列表(&L)"), this);
  refresh->setShortcut(QKeySequence::Refresh);
  connect(refresh, &QAction::triggered, this, &CTeacherWindow::ReadTestList);
  reconnect_ = new QAction(QStringLiteral("重新连接(&R)"), this);
  connect(reconnect_, &QAction::triggered, this, &CTeacherWindow::Reconnect);
  auto* close = new QAction(QStringLiteral("关闭(&C)"), this);
  close->setShortcut(QKeySequence::Close);
  connect(close, &QAction::triggered, this, &QWidget::close);
  QMenu* file = menuBar()->addMenu(QStringLiteral("文件(&F)"));
  file->addActions({export_, refresh, reconnect_});
  file->addSeparator();
  file->addAction(close);

  auto* top = new QHBoxLayout;
  auto* chooserLabel = new QLabel(QStringLiteral("测验(&T)："), central);
  chooser_ = new QComboBox(central);
  chooser_->setAccessibleName(QStringLiteral("测验"));
  // The size hint then does not grow with the test captions, so a long title cannot force the
  // window wider.
  chooser_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  chooserLabel->setBuddy(chooser_);
  auto* exportButton = new QToolButton(central);
  exportButton->setDefaultAction(export_);
  exportButton->setText(QStringLiteral("导出 CSV…"));
  top->addWidget(chooserLabel);
  top->addWidget(chooser_, 1);
  top->addWidget(exportButton);
  layout->addLayout(top);

  table_ = new QTableWidget(0, static_cast<int>(kRankingColumns), central);
  table_->setAccessibleName(QStringLiteral("排名"));
  QStringList header;
  for (const std::string& h : RankingHeader()) header << Text(h);
  table_->setHorizontalHeaderLabels(header);
  table_->verticalHeader()->hide();
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->setSelectionMode(QAbstractItemView::SingleSelection);
  FitColumns();

  chart_ = new SpeedChart(central);
  auto* typedPane = new QWidget(central);
  auto* typedLayout = new QVBoxLayout(typedPane);
  typedLayout->setContentsMargins(0, 0, 0, 0);
  typedHeading_ = new QLabel(typedPane);
  typedHeading_->setWordWrap(true);
  typed_ = new MarkedTextView(typedPane);
  typedLayout->addWidget(typedHeading_);
  typedLayout->addWidget(typed_, 1);

  auto* below = new QSplitter(Qt::Horizontal, central);
  below->addWidget(chart_);
  below->addWidget(typedPane);
  below->setStretchFactor(1, 1);
  auto* split = new QSplitter(Qt::Vertical, central);
  split->addWidget(table_);
  split->addWidget(below);
  split->setStretchFactor(0, 3);
  split->setStretchFactor(1, 2);
  layout->addWidget(split, 1);
  setCentralWidget(central);

  notice_ = new QLabel(this);
  reconnectButton_ = new QPushButton(QStringLiteral("重新连接"), this);
  connect(reconnectButton_, &QPushButton::clicked, this, &CTeacherWindow::Reconnect);
  reconnectButton_->hide();
  statusBar()->addWidget(notice_, 1);
  statusBar()->addPermanentWidget(reconnectButton_);
  resize(800, 600);

  // Connected only now that all the widgets exist: these slots reach the table, the chart, the
  // typed text and the notice.
  connect(chooser_, &QComboBox::currentIndexChanged, this, &CTeacherWindow::ShowChosenTest);
  connect(table_, &QTableWidget::itemSelectionChanged, this, &CTeacherWindow::ShowChosenLearner);

  // Listening before the first reading: a result stored in between is told.
  if (PQstatus(conn_.get()) != CONNECTION_OK) {
    // The window still opens, with the notice and the button for connecting again.
    ConnectionLost();
    return;
  }
  Listen();
  ReadTestList();
}

// Left to Qt, the notifiers would be deleted as children in the base class's destructor, which
// runs after the members, conn_ among them, are destroyed.
CTeacherWindow::~CTeacherWindow() {
  // Before the connection closes their socket.
  delete notifier_;
  delete resetting_;
}

void CTeacherWindow::SetNotice(const QString& text) { notice_->setText(text); }

// Expects notifier_ to be null, as it is at the start and after Reconnect has dropped it; an older
// one would be lost from sight but go on firing. On failure it stays null, which ContinueReset
// checks.
void CTeacherWindow::Listen() {
  std::string error;
  if (!ListenForResults(conn_.get(), error)) {
    ReadFailed(error);
    return;
  }
  // The socket is asked for each time, since a reset connection may have another one.
  notifier_ = new QSocketNotifier(PQsocket(conn_.get()), QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, &CTeacherWindow::OnResultsTold);
  reconnectButton_->hide();
  SetNotice(QStringLiteral("学生交卷时，排名随即更新。"));
}

void CTeacherWindow::ReadTestList() {
  std::vector<TestListing> tests;
  std::string error;
  // Read into a local list, so a failed read leaves the tests shown as they were.
  if (!ReadTests(conn_.get(), tests, error)) {
    ReadFailed(error);
    return;
  }
  TakeToldSoon();
  tests_ = std::move(tests);
  const std::int64_t chosen = testId_;
  {
    // Clearing and filling the box would emit currentIndexChanged and start database reads on a
    // half-filled list. The signals are held back, and ShowChosenTest is called once at the end.
    const QSignalBlocker quiet(chooser_);
    chooser_->clear();
    const std::int64_t now = QDateTime::currentSecsSinceEpoch();
    for (const TestListing& t : tests_) {
      chooser_->addItem(Text(TestCaption(t.test.title, t.test.entryMode, t.test.limitKind, t.test.limitValue) + "  " +
                             TestOpeningText(t.test.openFromUtc, t.test.openUntilUtc, now)));
    }
    // The test shown before stays chosen; else the newest.
    const auto same =
        std::find_if(tests_.begin(), tests_.end(), [chosen](const TestListing& t) { return t.id == chosen; });
    // With ids 9, 7 and 4 in the list and 7 shown before, the index becomes 1; if 7 is gone it
    // becomes 0.
    chooser_->setCurrentIndex(tests_.empty() ? -1 : same == tests_.end() ? 0 : static_cast<int>(same - tests_.begin()));
  }
  chooser_->setEnabled(!tests_.empty());
  if (tests_.empty()) {
    chooser_->setPlaceholderText(QStringLiteral("服务器上还没有测验"));
    // No test is chosen any more, so the ranking is emptied too and the table, chart and text are
    // drawn from no rows.
    testId_ = 0;
    rows_.clear();
    ShowRanking();
    return;
  }
  ShowChosenTest();
}

void CTeacherWindow::ShowChosenTest() {
  const int index = chooser_->currentIndex();
  // The index is -1 when nothing is chosen.
  if (index < 0 || index >= static_cast<int>(tests_.size())) return;
  const std::int64_t id = tests_[static_cast<std::size_t>(index)].id;
  std::string manuscript, error;
  if (!ReadManuscript(conn_.get(), id, manuscript, error)) {
    ReadFailed(error);
    return;
  }
  // The id and the manuscript change together, and only after the read succeeded, because the
  // typed texts are marked against manuscript_.
  testId_ = id;
  manuscript_ = std::move(manuscript);
  ReadRanking();
}

void CTeacherWindow::ReadRanking() {
  std::vector<RankingRow> rows;
  std::string error;
  if (!ReadRankingOf(conn_.get(), testId_, rows, error)) {
    ReadFailed(error);
    return;
  }
  // Asked for after the statement was answered, as its answer may have brought notices along.
  TakeToldSoon();
  rows_ = std::move(rows);
  ShowRanking();
}

void CTeacherWindow::ShowRanking() {
  // The student chosen before stays chosen, wherever the ranking moved them
  // (in another test chosen too, when they took it).
  const int current = table_->currentRow();
  // Column 2 holds the student's number, which is compared with the rows' numbers below. The row
  // index would not do: if the student in row 0 is overtaken, the selection has to follow to row
  // 1.
  const std::string chosen = current >= 0 && current < table_->rowCount() && table_->item(current, 2)
                                 ? table_->item(current, 2)->text().toStdString()
                                 : std::string();
  {
    // Filled whole, then measured once: a header that measured its columns
    // at every cell set would take the square of the cells.
    const QSignalBlocker quiet(table_);
    table_->setUpdatesEnabled(false);
    // Interactive stops the measuring while the cells are set; FitColumns switches it on again
    // below.
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    table_->setRowCount(static_cast<int>(rows_.size()));
    std::vector<double> speeds;
    // Without a match the first row is chosen, and none when there are no rows.
    int chosenRow = rows_.empty() ? -1 : 0;
    for (std::size_t i = 0; i < rows_.size(); ++i) {
      const RankingCells cells = CellsOfRanking(rows_[i], i + 1);
      for (std::size_t c = 0; c < kRankingColumns; ++c) {
        // The table takes ownership of the item and deletes the one it replaces.
        auto* item = new QTableWidgetItem(Text(cells[c]));
        if (IsFigureColumn(c)) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        table_->setItem(static_cast<int>(i), static_cast<int>(c), item);
      }
      if (!chosen.empty() && rows_[i].number == chosen) chosenRow = static_cast<int>(i);
      speeds.push_back(rows_[i].averageSpeed);
    }
    if (chosenRow >= 0) table_->selectRow(chosenRow);
    chart_->SetBins(SpeedBins(speeds));
    FitColumns();
    table_->setUpdatesEnabled(true);
  }
  // The table's signals were blocked while the row was selected, so the typed text is refreshed by
  // hand.
  ShowChosenLearner();
}

void CTeacherWindow::FitColumns() {
  // The names take the room left; the other columns are as wide as their cells.
  QHeaderView* header = table_->horizontalHeader();
  // The order matters: the first call sets every column, the second then makes column 1 the
  // exception.
  header->setSectionResizeMode(QHeaderView::ResizeToContents);
  header->setSectionResizeMode(1, QHeaderView::Stretch);
}

void CTeacherWindow::ShowChosenLearner() {
  const int row = table_->currentRow();
  if (row < 0 || row >= static_cast<int>(rows_.size())) {
    typed_->clear();
    typedHeading_->setText(rows_.empty() ? QStringLiteral("还没有人交卷。")
                                         : QStringLiteral("在排名中选一个学生，看他打的字。"));
    return;
  }
  const RankingRow& r = rows_[static_cast<std::size_t>(row)];
  const int index = chooser_->currentIndex();
  // The mode comes from the chooser's test, since a ranking row is not asked for one here.
  const int mode = index >= 0 && index < static_cast<int>(tests_.size())
                       ? tests_[static_cast<std::size_t>(index)].test.entryMode
                       : 0;
  typed_->ShowTyped(r.typedText, manuscript_, mode);
  QString who = QStringLiteral("%1（%2）打的字").arg(Text(r.name), Text(r.number));
  // More bytes were typed than the row carries, so the heading says that only the beginning is
  // shown.
  if (r.typedBytes > r.typedText.size())
    who += QStringLiteral("（共 %1 字节，这里是开头的 %2 字节）").arg(r.typedBytes).arg(r.typedText.size());
  // Asked before the count of wrong characters: in free mode nothing is compared, and a count of 0
  // must not be reported as a text without mistakes.
  if (mode == kFreeMode)
    typedHeading_->setText(who + QStringLiteral("：自由方式，不与文稿比对。"));
  else if (typed_->wrongChars() == 0)
    typedHeading_->setText(who + QStringLiteral("：没有错字。"));
  else
    typedHeading_->setText(who + QStringLiteral("：错 %1 字，错字标成红底加下划线。").arg(typed_->wrongChars()));
}

void CTeacherWindow::TakeToldSoon() {
  // Several requests before the event loop is back become one call: reading the list and then the
  // ranking asks twice, but the notices are taken once.
  if (toldSoon_) return;
  toldSoon_ = true;
  QMetaObject::invokeMethod(
      this,
      [this] {
        // Cleared before the notices are taken, because OnResultsTold may read again and has to be
        // able to ask for another round. The rounds end when no notice leads to a reading.
        toldSoon_ = false;
        // The connection may have been lost, or a reset begun, since the call was queued;
        // notifier_ is null then and the connection is left alone.
        if (notifier_) OnResultsTold();
      },
      Qt::QueuedConnection);
}

void CTeacherWindow::OnResultsTold() {
  const std::vector<std::int64_t> told = TakeToldResults(conn_.get());
  // Checked before the notices are used, since both branches below would read from the connection.
  if (PQstatus(conn_.get()) != CONNECTION_OK) {
    ConnectionLost();
    return;
  }
  // With no notices all_of is true and the search below finds nothing, so an empty round reads
  // nothing.
  const bool known = std::all_of(told.begin(), told.end(), [this](std::int64_t id) {
    return std::any_of(tests_.begin(), tests_.end(), [id](const TestListing& t) { return t.id == id; });
  });
  // A result of a test published after the list was read: the list anew.
  if (!known)
    ReadTestList();
  else if (std::find(told.begin(), told.end(), testId_) != told.end())
    ReadRanking();
}

void CTeacherWindow::ReadFailed(const std::string& error) {
  // The connection's state decides, not the error text: a refused statement leaves the connection
  // usable and the window listening.
  if (PQstatus(conn_.get()) != CONNECTION_OK) {
    ConnectionLost();
    return;
  }
  SetNotice(FirstLineOf(error));
}

void CTeacherWindow::ConnectionLost() {
  // libpq closes the socket of a broken connection: nothing to watch.
  Drop(notifier_);
  reconnectButton_->show();
  SetNotice(QStringLiteral("与班级服务器的连接断了，排名不再更新；服务器恢复后请点“重新连接”。"));
}

void CTeacherWindow::Reconnect() {
  // Made again without blocking the window: a server whose host does not
  // answer would otherwise hold it until the system gives up.
  Drop(notifier_);
  // An earlier try may still be under way. PQresetStart closes the old socket, so both notifiers
  // have to go before it.
  Drop(resetting_);
  if (!PQresetStart(conn_.get())) {
    ResetFailed();
    return;
  }
  // The button stays: a try that hangs on a host that does not answer is
  // begun anew by another click.
  SetNotice(QStringLiteral("正在重新连接班级服务器……"));
  // libpq's rule for the first step: wait until the socket is writable, as if the last poll had
  // answered PGRES_POLLING_WRITING.
  ContinueReset(PGRES_POLLING_WRITING);
}

void CTeacherWindow::ContinueReset(int polling) {
  // The socket may be another at each step (another address of the host).
  Drop(resetting_);
  // libpq gives a negative number when there is no socket to wait for.
  if (PQsocket(conn_.get()) < 0) {
    ResetFailed();
    return;
  }
  // Each notifier serves a single step: it watches for reading or writing as the last poll asked,
  // and is replaced before the next.
  resetting_ = new QSocketNotifier(
      PQsocket(conn_.get()), polling == PGRES_POLLING_READING ? QSocketNotifier::Read : QSocketNotifier::Write, this);
  connect(resetting_, &QSocketNotifier::activated, this, [this] {
    const PostgresPollingStatusType polling = PQresetPoll(conn_.get());
    if (polling == PGRES_POLLING_OK) {
      Drop(resetting_);
      Listen();
      // Listen leaves notifier_ null when it fails; skipping the read then keeps its message in
      // the status bar.
      if (notifier_) ReadTestList();
    } else if (polling == PGRES_POLLING_FAILED) {
      ResetFailed();
    } else {
      // What remains is a wait for reading or for writing, which chooses the kind of the next
      // notifier.
      ContinueReset(polling);
    }
  });
}

void CTeacherWindow::ResetFailed() {
  Drop(resetting_);
  reconnectButton_->show();
  SetNotice(QStringLiteral("重新连接没有成功：%1").arg(FirstLineOf(PQerrorMessage(conn_.get()))));
}

bool CTeacherWindow::ExportTo(const QString& path) {
  QSaveFile file(path);
  const std::string csv = RankingCsv(rows_);
  // QSaveFile writes to a temporary file and puts it in place of path only at commit. A failed
  // open or a short write ends the chain before that, so an existing file keeps its contents.
  if (file.open(QIODevice::WriteOnly) &&
      file.write(csv.data(), static_cast<qint64>(csv.size())) == static_cast<qint64>(csv.size()) && file.commit())
    return true;
  QMessageBox::warning(this, QStringLiteral("导出成绩"),
                       QStringLiteral("无法写入文件“%1”：%2").arg(QDir::toNativeSeparators(path), file.errorString()));
  return false;
}

void CTeacherWindow::OnExport() {
  const int index = chooser_->currentIndex();
  QString name = index >= 0 && index < static_cast<int>(tests_.size())
                     ? Text(tests_[static_cast<std::size_t>(index)].test.title)
                     : QStringLiteral("成绩");
  // A slash in the title would be taken for a directory: "A/B" is offered as "A_B.csv".
  name.replace(QLatin1Char('/'), QLatin1Char('_'));
  const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("导出成绩"),
                                                    QDir::home().filePath(name + QStringLiteral(".csv")),
                                                    QStringLiteral("CSV 文件 (*.csv)"));
  // The path is empty when the dialog was cancelled.
  if (!path.isEmpty()) ExportTo(path);
}

}  // namespace kt::ui
