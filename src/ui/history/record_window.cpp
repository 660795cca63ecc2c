#include "ui/history/record_window.h"

#include <QAction>

#include <QMenu>

#include <algorithm>
#include <array>
#include <iterator>

#include <QChartView>
#include <QComboBox>
#include <QDate>
#include <QFile>
#include <QFileDialog>
#include <QFutureWatcher>
#include <QGraphicsLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineSeries>
#include <QMessageBox>
#include <QPushButton>
#include <QSaveFile>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QValueAxis>
#include <QtConcurrent>

#include "core/coach/best_keying.h"
#include "core/coach/shorter_code.h"
#include "core/history/chart_axis.h"
#include "core/practice/practice_figures.h"
#include "core/setup/practice_settings.h"
#include "core/text/gbk.h"
#include "store/history_recorder.h"
#include "store/history_store.h"
#include "ui/common/file_names.h"
#include "ui/history/keyboard_picture.h"
#include "ui/history/speed_strip.h"

using namespace kt;

namespace {

constexpr const char* kKindNames[2] = {"文章练习", "简码、词组练习"};
constexpr int kMostMissedShown = 30;
constexpr int kSlowestShown = 30;
// The keyboard over the runs of a kind of the last this many days.
constexpr int kKeyboardDays = 30;
// A run keeps its speed every 10 seconds.
constexpr double kSampleSeconds = 10;

QString Number(double v, int decimals = 1) { return QString::fromStdString(FigureText(v, decimals)); }
QString Optional(const std::optional<double>& v, int decimals) {
  return QString::fromStdString(FigureText(v, decimals));
}
QString Optional(const std::optional<int>& v) { return QString::fromStdString(CountText(v)); }

// The columns of a table's header can be hidden and shown again from the
// header's context menu (the first stays).
void LetColumnsBeHidden(QTableView* table) {
  QHeaderView* header = table->horizontalHeader();
  header->setContextMenuPolicy(Qt::CustomContextMenu);
  QObject::connect(header, &QWidget::customContextMenuRequested, table, [table, header](const QPoint& at) {
    QMenu menu(table);
    QAbstractItemModel* model = table->model();
    for (int column = 1; column < model->columnCount(); ++column) {
      QAction* action = menu.addAction(model->headerData(column, Qt::Horizontal).toString());
      action->setCheckable(true);
      action->setChecked(!table->isColumnHidden(column));
      QObject::connect(action, &QAction::toggled, table,
                       [table, column](bool shown) { table->setColumnHidden(column, !shown); });
    }
    menu.exec(header->mapToGlobal(at));
  });
}

// A point of a value that can be drawn; a damaged run's infinity or 1e300
// would leave no room for the others.
void Append(QLineSeries* series, double x, double y) {
  if (IsShownFigure(y)) series->append(x, y);
}

QChartView* NewChart(const QString& title, QWidget* parent) {
  auto* chart = new QChart;
  chart->setTitle(title);
  chart->legend()->setAlignment(Qt::AlignBottom);
  // Narrow margins: in a chart of a few hundred pixels the axes' labels need
  // the room, or they are cut to "...".
  chart->setMargins(QMargins(2, 2, 2, 2));
  chart->layout()->setContentsMargins(0, 0, 0, 0);
  auto* view = new QChartView(chart, parent);
  view->setRenderHint(QPainter::Antialiasing);
  view->setMinimumHeight(200);
  return view;
}

// Sets a value axis to what the core computed: from 0 to its round top, a
// label at each round step.
void SetAxis(QValueAxis* axis, const ChartAxis& computed) {
  axis->setRange(0, computed.top);
  axis->setTickType(QValueAxis::TicksFixed);
  axis->setTickCount(computed.intervals + 1);
  axis->setMinorTickCount(0);
  axis->setLabelFormat(QStringLiteral("%.%1f").arg(computed.decimals));
}

// Puts the series on the chart with value axes from 0 that fit them. The x
// axis reaches one spacing past the last point, so that the newest run is
// drawn inside the chart rather than on its right edge.
void Plot(QChartView* view, const std::vector<QLineSeries*>& series, const QString& xTitle, double xSpacing,
          AxisScale yScale) {
  QChart* chart = view->chart();
  // What an earlier read plotted.
  chart->removeAllSeries();
  for (QAbstractAxis* axis : chart->axes()) {
    chart->removeAxis(axis);
    delete axis;
  }
  double maxX = 0, maxY = 0;
  for (QLineSeries* s : series) {
    chart->addSeries(s);
    // A line needs two points: markers show a single run, and each of a few.
    s->setPointsVisible(static_cast<std::size_t>(s->count()) <= kPointsMarkedUpTo);
    s->setMarkerSize(5);
    for (const QPointF& p : s->points()) maxX = std::max(maxX, p.x()), maxY = std::max(maxY, p.y());
  }
  auto* x = new QValueAxis;
  SetAxis(x, AxisFor(maxX + xSpacing, AxisScale::WholeAmount));
  x->setTitleText(xTitle);
  auto* y = new QValueAxis;
  SetAxis(y, AxisFor(maxY, yScale));
  chart->addAxis(x, Qt::AlignBottom);
  chart->addAxis(y, Qt::AlignLeft);
  for (QLineSeries* s : series) {
    s->attachAxis(x);
    s->attachAxis(y);
  }
}

QLineSeries* Series(const QString& name) {
  auto* s = new QLineSeries;
  s->setName(name);
  return s;
}

// The run list, newest first, read a page at a time from the history as
// the list is scrolled down: a history of a million runs opens as fast as
// one of ten.
class RunListModel : public QAbstractTableModel {
 public:
  static constexpr int kColumns = 14;
  static constexpr int kPageRuns = 200;
  RunListModel(HistoryStore& store, QObject* parent) : QAbstractTableModel(parent), store_(store) {}
  int rowCount(const QModelIndex& parent) const override {
    return parent.isValid() ? 0 : static_cast<int>(runs_.size());
  }
  int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : kColumns; }
  const RunSummary* Run(int row) const {
    return row >= 0 && row < static_cast<int>(runs_.size()) ? &runs_[row] : nullptr;
  }
  QVariant data(const QModelIndex& index, int role) const override {
    if (role != Qt::DisplayRole || !index.isValid()) return {};
    const RunSummary& r = runs_[index.row()];
    switch (index.column()) {
      case 0: return QString::fromStdString(r.startLocal);
      case 1: return QString::fromUtf8(kKindNames[r.practiceKind != 0]);
      case 2: return QString::fromStdString(r.material);
      case 3: return Number(r.elapsedSeconds / 60.0);
      case 4: return Number(r.averageSpeed);
      case 5: return QString::fromStdString(PercentText(AccuracyPercent(r)));
      // The coding coach: keys per character typed, and the fewest the code
      // tables allow for the text typed (empty where not known).
      case 6: return Number(r.keysPerChar, 2);
      case 7: return r.bestKeysPerChar ? Number(*r.bestKeysPerChar, 2) : QString();
      // The typing figures beside the speed; "—" for the runs recorded
      // before they were kept.
      case 8: return Optional(r.keysPerSecond, 2);
      case 9: return Optional(r.backspaces);
      case 10: return Optional(r.takenBack);
      case 11: return Optional(r.keyAccuracy, 1);
      case 12: return Optional(r.wordRate, 1);
      default: return QString::fromStdString(PausesText(r.pauses, r.pauseSeconds));
    }
  }
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    static const char* const kHeaders[kColumns] = {"日期",   "类型",      "材料",         "分钟", "速度",
                                                   "正确率", "每字按键",  "最少每字按键", "击键", "退格",
                                                   "回改",   "键准（%）", "打词率（%）",  "暂停"};
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 || section >= kColumns) return {};
    return QString::fromUtf8(kHeaders[section]);
  }
  bool canFetchMore(const QModelIndex& parent) const override { return !parent.isValid() && !exhausted_; }
  void fetchMore(const QModelIndex& parent) override {
    if (parent.isValid() || exhausted_) return;
    std::vector<RunSummary> page = store_.RunsPage(runs_.empty() ? 0 : runs_.back().id, kPageRuns);
    exhausted_ = static_cast<int>(page.size()) < kPageRuns;
    if (page.empty()) return;
    const int first = static_cast<int>(runs_.size());
    beginInsertRows({}, first, first + static_cast<int>(page.size()) - 1);
    std::move(page.begin(), page.end(), std::back_inserter(runs_));
    endInsertRows();
  }
  // The first page read again.
  void Reset() {
    beginResetModel();
    runs_.clear();
    exhausted_ = false;
    endResetModel();
    fetchMore({});
  }

 private:
  HistoryStore& store_;
  std::vector<RunSummary> runs_;
  bool exhausted_ = false;
};

void SetUpTable(QTableView* t) {
  t->setEditTriggers(QAbstractItemView::NoEditTriggers);
  t->setSelectionBehavior(QAbstractItemView::SelectRows);
  t->setSelectionMode(QAbstractItemView::SingleSelection);
  t->verticalHeader()->hide();
  t->horizontalHeader()->setStretchLastSection(true);
}

QTableWidget* NewTable(const QStringList& headers, QWidget* parent) {
  auto* t = new QTableWidget(0, headers.size(), parent);
  t->setHorizontalHeaderLabels(headers);
  SetUpTable(t);
  return t;
}

}  // namespace

CRecordWindow::CRecordWindow(HistoryStore& store, const WorkFolder& folder, QWidget* parent, HistoryRecorder* recorder)
    : QDialog(parent), store_(store), folder_(folder) {
  setWindowTitle(QStringLiteral("练习记录"));
  auto* layout = new QVBoxLayout(this);
  emptyLine_ = new QLabel(QStringLiteral("还没有练习记录：练习一次并停止，看到成绩报告后，这次练习就记在这里。"), this);
  layout->addWidget(emptyLine_);

  auto* splitter = new QSplitter(Qt::Vertical, this);
  runList_ = new QTableView(splitter);
  runList_->setModel(new RunListModel(store_, runList_));
  LetColumnsBeHidden(runList_);
  SetUpTable(runList_);
  runList_->setAccessibleName(QStringLiteral("练习列表"));
  splitter->addWidget(runList_);
  // The chosen run: its speed curve, and where it spent the most keys above
  // the fewest the code tables allow.
  auto* runDetail = new QWidget(splitter);
  auto* detailRow = new QHBoxLayout(runDetail);
  detailRow->setContentsMargins(0, 0, 0, 0);
  runCurve_ = NewChart(QStringLiteral("本次练习的速度（每 10 秒）"), runDetail);
  overspendList_ = NewTable(
      {QStringLiteral("字词"), QStringLiteral("编码"), QStringLiteral("按键"), QStringLiteral("最少按键")}, runDetail);
  overspendList_->setAccessibleName(QStringLiteral("多按键的字词"));
  // Above the list while it is empty: why.
  overspendEmptyLine_ = new QLabel(runDetail);
  overspendEmptyLine_->setWordWrap(true);
  overspendEmptyLine_->hide();
  auto* overspendPane = new QVBoxLayout;
  overspendPane->addWidget(overspendEmptyLine_);
  overspendPane->addWidget(overspendList_, 1);
  detailRow->addWidget(runCurve_, 3);
  detailRow->addLayout(overspendPane, 2);
  runPages_ = new QTabWidget(splitter);
  runPages_->addTab(runDetail, QStringLiteral("速度与按键"));
  // Where the run's time went: its text coloured by each character's time,
  // its slowest characters or entries.
  auto* timesPage = new QWidget(runPages_);
  auto* timesRow = new QHBoxLayout(timesPage);
  timesRow->setContentsMargins(0, 0, 0, 0);
  auto* stripPane = new QVBoxLayout;
  timesEmptyLine_ = new QLabel(QStringLiteral("这次练习没有记下各字的用时（较早的练习）。"), timesPage);
  timesEmptyLine_->setWordWrap(true);
  timesEmptyLine_->hide();
  speedStrip_ = new CSpeedStrip(timesPage);
  stripPane->addWidget(timesEmptyLine_);
  stripPane->addWidget(speedStrip_, 1);
  slowestList_ =
      NewTable({QStringLiteral("字词"), QStringLiteral("编码"), QStringLiteral("用时（毫秒）"), QStringLiteral("次数")},
               timesPage);
  slowestList_->setAccessibleName(QStringLiteral("最慢字词"));
  timesRow->addLayout(stripPane, 3);
  timesRow->addWidget(slowestList_, 2);
  runPages_->addTab(timesPage, QStringLiteral("各字用时"));
  // The keys, as on a keyboard.
  auto* keysPage = new QWidget(runPages_);
  auto* keysPane = new QVBoxLayout(keysPage);
  auto* keyChoices = new QHBoxLayout;
  keyboardFigure_ = new QComboBox(keysPage);
  keyboardFigure_->addItems({QStringLiteral("按键前的用时"), QStringLiteral("错码次数")});
  keyboardFigure_->setAccessibleName(QStringLiteral("键盘按什么着色"));
  keyboardRuns_ = new QComboBox(keysPage);
  keyboardRuns_->addItems({QStringLiteral("本次练习"), QStringLiteral("近 %1 天").arg(kKeyboardDays)});
  keyboardRuns_->setAccessibleName(QStringLiteral("键盘显示哪些练习"));
  keyChoices->addWidget(keyboardFigure_);
  keyChoices->addWidget(keyboardRuns_);
  keyChoices->addStretch(1);
  keyboard_ = new CKeyboardPicture(keysPage);
  keysPane->addLayout(keyChoices);
  keysPane->addWidget(keyboard_, 0, Qt::AlignLeft | Qt::AlignTop);
  keysPane->addStretch(1);
  runPages_->addTab(keysPage, QStringLiteral("键盘"));
  connect(keyboardFigure_, &QComboBox::currentIndexChanged, this, [this](int figure) {
    keyboard_->SetMode(figure == 0 ? CKeyboardPicture::Mode::MedianTime : CKeyboardPicture::Mode::Misses);
  });
  connect(keyboardRuns_, &QComboBox::currentIndexChanged, this, [this] { ShowKeyboard(); });
  splitter->addWidget(runPages_);
  kinds_ = new QTabWidget(splitter);
  for (int kind = 0; kind < 2; ++kind) {
    auto* page = new QWidget(kinds_);
    auto* row = new QHBoxLayout(page);
    speedCharts_[kind] = NewChart(QStringLiteral("速度（个/分）"), page);
    accuracyCharts_[kind] = NewChart(QStringLiteral("正确率（%）"), page);
    missedLists_[kind] = NewTable({QStringLiteral("字词"), QStringLiteral("编码"), QStringLiteral("错误次数"),
                                   QStringLiteral("练习次数"), QStringLiteral("最常打成")},
                                  page);
    missedLists_[kind]->setAccessibleName(QStringLiteral("易错字词"));
    row->addWidget(speedCharts_[kind], 2);
    row->addWidget(accuracyCharts_[kind], 2);
    row->addWidget(missedLists_[kind], 2);
    kinds_->addTab(page, QString::fromUtf8(kKindNames[kind]));
  }
  splitter->addWidget(kinds_);
  layout->addWidget(splitter, 1);

  auto* buttons = new QHBoxLayout;
  auto* exportButton = new QPushButton(QStringLiteral("导出 CSV(&E)..."), this);
  auto* close = new QPushButton(QStringLiteral("关闭"), this);
  buttons->addStretch(1);
  buttons->addWidget(exportButton);
  buttons->addWidget(close);
  layout->addLayout(buttons);
  connect(exportButton, &QPushButton::clicked, this, &CRecordWindow::OnExport);
  connect(close, &QPushButton::clicked, this, &QDialog::accept);
  connect(runList_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& current) {
            ShowRunCurve(current.row());
            ShowRunTimes(current.row());
          });

  if (recorder)
    connect(recorder, &HistoryRecorder::runRecorded, this, [this](bool written) {
      if (written) Load();
    });
  Load();
  resize(900, 700);
}

void CRecordWindow::Load() {
  auto* model = static_cast<RunListModel*>(runList_->model());
  model->Reset();
  emptyLine_->setVisible(model->rowCount({}) == 0);
  // Widths from the first rows: they are as wide as any.
  runList_->horizontalHeader()->setResizeContentsPrecision(50);
  runList_->resizeColumnsToContents();

  for (int kind = 0; kind < 2; ++kind) {
    bool byDay = false;
    const std::vector<ProgressPoint> points = store_.Progress(kind, byDay);
    QLineSeries* average = Series(QStringLiteral("平均速度"));
    QLineSeries* top = Series(QStringLiteral("最高速度"));
    QLineSeries* accuracy = Series(QStringLiteral("正确率"));
    for (int i = 0; i < static_cast<int>(points.size()); ++i) {
      Append(average, i + 1, points[i].averageSpeed);
      Append(top, i + 1, points[i].topSpeed);
      Append(accuracy, i + 1, points[i].accuracy);
    }
    const QString xTitle = byDay ? QStringLiteral("天") : QStringLiteral("次");
    Plot(speedCharts_[kind], {average, top}, xTitle, 1, AxisScale::Amount);
    Plot(accuracyCharts_[kind], {accuracy}, xTitle, 1, AxisScale::Percent);
  }
  // The most-missed lists are read on a thread of the pool with a connection
  // of its own and shown when they come: the window paints first, whatever
  // they cost.
  using BothKinds = std::array<std::vector<MissSummary>, 2>;
  auto* watcher = new QFutureWatcher<BothKinds>(this);
  connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, load = ++loads_] {
    if (load == loads_) {
      const BothKinds missed = watcher->result();
      for (int kind = 0; kind < 2; ++kind) ShowMostMissed(kind, missed[kind]);
    }
    watcher->deleteLater();
  });
  watcher->setFuture(QtConcurrent::run([path = store_.path()] {
    HistoryStore store(path, {}, HistoryStore::Check::Header);
    return BothKinds{store.MostMissed(kArticlePractice, kMostMissedShown),
                     store.MostMissed(kDrillPractice, kMostMissedShown)};
  }));
  if (model->rowCount({}) > 0)
    runList_->setCurrentIndex(runList_->model()->index(0, 0));
  else
    ShowRunCurve(-1);
  if (model->rowCount({}) == 0) ShowRunTimes(-1);
}

void CRecordWindow::ShowMostMissed(int kind, const std::vector<MissSummary>& missed) {
  QTableWidget* list = missedLists_[kind];
  list->setRowCount(static_cast<int>(missed.size()));
  for (int i = 0; i < static_cast<int>(missed.size()); ++i) {
    const MissSummary& m = missed[i];
    const QString cells[] = {QString::fromStdString(m.item), QString::fromStdString(m.code), QString::number(m.missed),
                             QString::number(m.asked), QString::fromStdString(m.topWrongText)};
    for (int c = 0; c < 5; ++c) list->setItem(i, c, new QTableWidgetItem(cells[c]));
  }
  // An article's characters have no code: no empty column for it. The
  // columns as narrow as their contents, so that the counts show without
  // scrolling.
  list->setColumnHidden(1, kind == kArticlePractice);
  list->resizeColumnsToContents();
}

void CRecordWindow::ShowRunCurve(int row) {
  QLineSeries* curve = Series(QStringLiteral("速度（个/分）"));
  std::vector<Overspend> overspends;
  const RunSummary* run = static_cast<const RunListModel*>(runList_->model())->Run(row);
  if (run) {
    const long long id = run->id;
    const std::vector<float> samples = store_.SpeedSamples(id);
    for (int i = 0; i < static_cast<int>(samples.size()); ++i) Append(curve, kSampleSeconds * (i + 1), samples[i]);
    overspends = store_.Overspends(id);
  }
  Plot(runCurve_, {curve}, QStringLiteral("秒"), kSampleSeconds, AxisScale::Amount);
  overspendList_->setRowCount(static_cast<int>(overspends.size()));
  for (int i = 0; i < static_cast<int>(overspends.size()); ++i) {
    const Overspend& o = overspends[i];
    const QString cells[] = {QString::fromStdString(OverspendName(o)), QString::fromStdString(o.code),
                             QString::number(o.keysSpent), QString::number(o.keysBest)};
    for (int c = 0; c < 4; ++c) overspendList_->setItem(i, c, new QTableWidgetItem(cells[c]));
  }
  overspendList_->resizeColumnsToContents();
  overspendEmptyLine_->setVisible(run && overspends.empty());
  overspendEmptyLine_->setText(run ? QString::fromStdString(EmptyOverspendsReason(*run)) : QString());
}

void CRecordWindow::ShowRunTimes(int row) {
  const RunSummary* run = static_cast<const RunListModel*>(runList_->model())->Run(row);
  RunTimes times;
  if (run) times = store_.TimesOfRun(run->id);
  // The strip shows the text as it stands: what was taken back is gone from it.
  std::vector<TypedTime> standing;
  standing.reserve(times.typed.size());
  for (TypedTime& t : times.typed)
    if (!t.takenBack) standing.push_back(std::move(t));
  timesEmptyLine_->setVisible(run && standing.empty());
  speedStrip_->SetTimes(std::move(standing));
  const int shown = std::min(static_cast<int>(times.items.size()), kSlowestShown);
  slowestList_->setRowCount(shown);
  for (int i = 0; i < shown; ++i) {
    const ItemTime& t = times.items[i];
    const QString cells[] = {QString::fromStdString(gbk::ToUtf8(t.text)), QString::fromStdString(t.code),
                             QString::number(t.medianMs), QString::number(t.count)};
    for (int c = 0; c < 4; ++c) slowestList_->setItem(i, c, new QTableWidgetItem(cells[c]));
  }
  slowestList_->setColumnHidden(1, !run);
  slowestList_->resizeColumnsToContents();
  timesEmptyLine_->setText(run && run->typedChars <= 0 ? QStringLiteral("这次练习没有打字。")
                                                       : QStringLiteral("这次练习没有记下各字的用时（较早的练习）。"));
  // An article's characters have no code of their own: the shortest the
  // code tables give, read on a thread of the pool and shown when they come.
  if (run && run->practiceKind == kArticlePractice && shown > 0) {
    std::vector<std::string> texts;
    for (int i = 0; i < shown; ++i) texts.push_back(times.items[i].text);
    auto* watcher = new QFutureWatcher<std::vector<std::string>>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, shownRun = ++timesShown_] {
      if (shownRun == timesShown_) {
        const std::vector<std::string> codes = watcher->result();
        for (int i = 0; i < static_cast<int>(codes.size()) && i < slowestList_->rowCount(); ++i)
          slowestList_->setItem(i, 1, new QTableWidgetItem(QString::fromStdString(codes[i])));
        slowestList_->resizeColumnsToContents();
      }
      watcher->deleteLater();
    });
    // The tables are read once for the window, the first time a run wants them.
    if (!codeTables_.isValid())
      codeTables_ = QtConcurrent::run(
          [folder = folder_] { return std::make_shared<const CodeEntryArray>(ReadAvailableCodeTables(folder)); });
    watcher->setFuture(QtConcurrent::run(
        [tables = codeTables_, texts = std::move(texts)] { return ShortestCodes(*tables.result(), texts); }));
  } else {
    ++timesShown_;
  }
  runKeys_ = std::move(times.keys);
  runKind_ = run ? run->practiceKind : -1;
  ShowKeyboard();
}

void CRecordWindow::ShowKeyboard() {
  if (keyboardRuns_->currentIndex() == 0 || runKind_ < 0) {
    keyboard_->SetKeys(runKeys_);
    return;
  }
  const QDate today = QDate::currentDate();
  const QString format = QStringLiteral("yyyy-MM-dd");
  keyboard_->SetKeys(
      store_.KeyTimesOfDays(runKind_, today.addDays(1 - kKeyboardDays).toString(format), today.toString(format)));
}

bool CRecordWindow::ExportCsv(const QString& path) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return false;
  // Every run, read now: the list holds only the pages scrolled to.
  const std::string csv = RunsCsv(store_.Runs());
  file.write(csv.data(), static_cast<qint64>(csv.size()));
  return file.commit();
}

void CRecordWindow::OnExport() {
  const QString offered = ui::PathFromFileSystem(folder_.FileIn(ui::FileSystemPath(QStringLiteral("练习记录.csv"))));
  const QString path =
      QFileDialog::getSaveFileName(this, QStringLiteral("导出练习记录"), offered, QStringLiteral("CSV 文件 (*.csv)"));
  if (path.isEmpty()) return;
  if (!ExportCsv(path))
    QMessageBox::warning(this, QStringLiteral("导出练习记录"), QStringLiteral("无法写入文件 %1").arg(path));
}
