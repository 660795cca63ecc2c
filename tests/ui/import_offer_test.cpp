// The first start on the shipped sample tables: the offer to import the
// installed input method's table before the main window, what it keeps in
// the working folder, and what the drill and the coach say while the sample
// tables are in use.
#include <QAction>
#include <QDate>
#include <QDir>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>
#include <map>

#include "core/material/sample_tables.h"
#include "core/tables/import_offer.h"
#include "core/text/gbk.h"
#include "store/history_recorder.h"
#include "store/history_store.h"
#include "ui/app/import_offer.h"
#include "ui/article/keying_worker.h"
#include "ui/article/kt_view.h"
#include "ui/common/command_table.h"
#include "ui/common/file_names.h"
#include "ui/frame/main_frame.h"
#include "ui_test_support.h"

using namespace kt;

namespace {

// The shipped samples: made-up codes for a few characters.
const std::map<QString, QString> kSamples = {
    {QStringLiteral("1jm.uuu"), QStringLiteral("a   工\r\n")},
    {QStringLiteral("Qmz.uuu"), QStringLiteral("abcd山\r\nefgh水\r\n")},
};

// Characters with a made-up full code each, as many as a table must give
// the drill to be offered; from GB2312's row E0 on, away from 山, 水 and 工.
constexpr int kFillerCharacters = 1100;

// A made-up Rime wubi dictionary, installed where Rime's data goes.
void InstallRimeWubi(const QString& dataDir) {
  QDir().mkpath(dataDir + QStringLiteral("/rime-data"));
  QFile f(dataDir + QStringLiteral("/rime-data/wubi86.dict.yaml"));
  if (!f.open(QIODevice::WriteOnly)) qFatal("cannot write the dictionary");
  QString text = QStringLiteral("---\nname: wubi86\n...\n山\tmmm\t9\n水\tiii\t8\n工\ta\t7\n山水\tmmii\t1\n");
  for (int i = 0; i < kFillerCharacters; ++i) {
    const char gbk[] = {static_cast<char>(0xE0 + i / 94), static_cast<char>(0xA1 + i % 94), 0};
    const QString code = QString(QChar('a' + i % 26)) + QChar('a' + i / 26 % 26) + QChar('a' + i / 676) + 'y';
    text += QString::fromStdString(gbk::ToUtf8(gbk)) + QStringLiteral("\t") + code + QStringLiteral("\t1\n");
  }
  f.write(text.toUtf8());
}

// Presses the button of the next message box whose text is button, after
// keeping its text.
void ThenPress(ModalAnswerer& answers, const QString& button, QString* text = nullptr) {
  answers.Then([button, text](QWidget* w) {
    auto* box = qobject_cast<QMessageBox*>(w);
    QVERIFY(box);
    if (text) *text = box->text();
    for (QAbstractButton* b : box->buttons())
      if (b->text() == button) return b->click();
    QFAIL(qPrintable(QStringLiteral("no button %1").arg(button)));
  });
}

}  // namespace

class ImportOfferTest : public QObject {
  Q_OBJECT

  std::unique_ptr<WorkingFolder> folder_;
  std::unique_ptr<DataHome> dataHome_;
  QTemporaryDir material_, system_;
  std::map<std::string, std::string> env_;

  WorkFolder Work() const { return WorkFolder(folder_->work().path(), ui::FileSystemPath(material_.path())); }
  std::function<std::string(const char*)> Env() const {
    return [this](const char* name) {
      auto it = env_.find(name);
      return it == env_.end() ? std::string() : it->second;
    };
  }
  static int Today() { return static_cast<int>(QDate::currentDate().toJulianDay()); }

 private slots:
  void init() {
    dataHome_ = std::make_unique<DataHome>();
    folder_ = std::make_unique<WorkingFolder>();
    for (const auto& [name, text] : kSamples) {
      folder_->WriteGbk(name, text);
      QFile::remove(material_.filePath(name));
      QFile::copy(folder_->FilePath(name), material_.filePath(name));
    }
    folder_->WriteGbk(QStringLiteral("test.txt"), QStringLiteral("山水工"));
    // No user folders; one system data folder with the dictionary.
    env_ = {{"HOME", ui::FileSystemPath(system_.filePath(QStringLiteral("home")))},
            {"XDG_DATA_DIRS", ui::FileSystemPath(system_.path())}};
    InstallRimeWubi(system_.path());
  }
  void cleanup() {
    folder_.reset();
    dataHome_.reset();
  }

  void laterWaitsADayAndImportReplacesTheSamples() {
    QVERIFY(UsesSampleTables(Work()));
    QString offer;
    {
      ModalAnswerer answers;
      ThenPress(answers, QStringLiteral("以后再说"), &offer);
      QCOMPARE(ui::OfferImportAtStart(Work(), Env(), Today()), ui::OfferOutcome::Later);
      QCOMPARE(answers.pending(), 0);
    }
    QVERIFY2(offer.startsWith(QStringLiteral("检测到已安装的输入法码表“wubi86”（%1 条）").arg(4 + kFillerCharacters)),
             qPrintable(offer));
    QVERIFY(offer.endsWith(QStringLiteral("现在导入吗？")));
    // Not again the same day; the samples are still there.
    QCOMPARE(ui::OfferImportAtStart(Work(), Env(), Today()), ui::OfferOutcome::NotOffered);
    QVERIFY(UsesSampleTables(Work()));

    // The next day: 导入, its report, and the real codes in the tables.
    ModalAnswerer answers;
    ThenPress(answers, QStringLiteral("导入"));
    answers.ThenAcceptMessage();
    QCOMPARE(ui::OfferImportAtStart(Work(), Env(), Today() + 1), ui::OfferOutcome::Imported);
    QCOMPARE(answers.pending(), 0);
    QVERIFY2(answers.texts.value(0).contains(QStringLiteral("学码课程“wubi86”")), qPrintable(answers.texts.value(0)));
    QVERIFY(!UsesSampleTables(Work()));
    QFile full(folder_->FilePath(QStringLiteral("Qmz.uuu")));
    QVERIFY(full.open(QIODevice::ReadOnly));
    QVERIFY2(full.readAll().contains(QByteArray("iii") + gbk::FromUtf8("水").c_str()), "the real code of 水");
    QCOMPARE(HistoryStore(HistoryStore::DefaultPath(), {}).Courses().size(), std::size_t{1});
    // Never offered again in this folder.
    QCOMPARE(ReadOfferMemory(Work()).choice, OfferChoice::Imported);
    QCOMPARE(ui::OfferImportAtStart(Work(), Env(), Today() + 9), ui::OfferOutcome::NotOffered);
  }

  void neverAsksAgainAndNothingInstalledAsksNothing() {
    {
      ModalAnswerer answers;
      ThenPress(answers, QStringLiteral("不再提示"));
      QCOMPARE(ui::OfferImportAtStart(Work(), Env(), Today()), ui::OfferOutcome::Never);
      QCOMPARE(answers.pending(), 0);
    }
    QCOMPARE(ui::OfferImportAtStart(Work(), Env(), Today() + 30), ui::OfferOutcome::NotOffered);
    QVERIFY(UsesSampleTables(Work()));

    QFile::remove(folder_->FilePath(QString::fromLatin1(kImportOfferFile)));
    QFile::remove(system_.filePath(QStringLiteral("rime-data/wubi86.dict.yaml")));
    QCOMPARE(ui::OfferImportAtStart(Work(), Env(), Today()), ui::OfferOutcome::NotOffered);
    // A table that would leave the drill nearly empty is not offered.
    QFile small(system_.filePath(QStringLiteral("rime-data/wubi86.dict.yaml")));
    QVERIFY(small.open(QIODevice::WriteOnly));
    small.write(QStringLiteral("---\nname: wubi86\n...\n山\tmmm\n水\tiii\n§\tzzbd\n").toUtf8());
    small.close();
    QCOMPARE(ui::OfferImportAtStart(Work(), Env(), Today()), ui::OfferOutcome::NotOffered);
    // Tables of the user's own are never replaced by the offer.
    InstallRimeWubi(system_.path());
    folder_->WriteGbk(QStringLiteral("1jm.uuu"), QStringLiteral("q   我\r\n"));
    QCOMPARE(ui::OfferImportAtStart(Work(), Env(), Today()), ui::OfferOutcome::NotOffered);
  }

  // While the samples are in use the drill says so when it starts, and the
  // coach names them instead of giving their codes and figures.
  void theSamplesAreNamedWhereTheCodesAreUsed() {
    PracticeSettings drill;
    drill.practiceKind = kDrillPractice;
    drill.level1 = true;
    drill.limitKind = kNoLimit;
    CMainFrame drillFrame(drill, Work());
    QVERIFY(drillFrame.OnFileNew());
    drillFrame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&drillFrame));
    QCOMPARE(MessagePane(drillFrame)->text(), QString::fromUtf8(kSampleTablesNotice));
    // The whole sentence is on screen, not cut at the window's edge.
    QLabel* pane = MessagePane(drillFrame);
    drillFrame.resize(1000, 600);
    QApplication::processEvents();
    QVERIFY2(pane->fontMetrics().horizontalAdvance(pane->text()) <= pane->contentsRect().width() ||
                 !pane->toolTip().isEmpty(),
             "the notice is cut without a tooltip");

    PracticeSettings article;
    article.limitKind = kNoLimit;
    article.manuscriptPath = "test.txt";
    CMainFrame frame(article, Work());
    QVERIFY(frame.OnFileNew());
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    auto* view = qobject_cast<CKtView*>(frame.view());
    view->keyingWorker()->WaitForKeying();
    QApplication::processEvents();
    frame.Action(CommandId::CodingHint)->trigger();
    QCOMPARE(MessagePane(frame)->text(), QStringLiteral("编码提示：示例码表，编码是编造的；请先导入输入法码表"));
    view->setFocus();
    for (int i = 0; i < 8; ++i) view->OnKeyDown({0x41, 0x1E});
    CommitText(view, QStringLiteral("山水"));
    ModalAnswerer answers;
    answers.ThenAnswer(true);
    answers.ThenAcceptMessage();
    frame.Action(CommandId::Stop)->trigger();
    QTRY_COMPARE(answers.pending(), 0);
    QVERIFY(
        MessagePane(frame)->text().startsWith(QStringLiteral("本次每字按键 4.00（示例码表，不比较最少键数）；击键 ")));
    // No figure of the samples in the history.
    frame.recorder()->WaitUntilRecorded();
    const std::vector<RunSummary> runs = HistoryStore(HistoryStore::DefaultPath(), {}).Runs();
    QCOMPARE(runs.size(), std::size_t{1});
    QVERIFY(!runs[0].bestKeysPerChar);
  }
};

QTEST_MAIN(ImportOfferTest)
#include "import_offer_test.moc"
