// Under a Chinese locale every text the user meets is Chinese, Qt's own
// included: the buttons of the stop question and the report, the labels and
// buttons of the file dialogs, and the system's reason for a file error.
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QtTest>

#include "core/material/manuscript_file.h"
#include "ui/app/translations.h"
#include "ui/common/manuscript_file_dlg.h"
#include "ui/common/message_box.h"
#include "ui/common/qt_practice_host.h"
#include "ui_test_support.h"

namespace {

// A mnemonic such as "(&N)" is the key's letter, kept in Chinese captions too.
bool HasLatinLetters(QString text) {
  // Works on its own copy, since remove edits in place. "保存(&S)" shrinks to "保存" and passes, while
  // "Open(&O)" still leaves "Open" and is reported.
  text.remove(QRegularExpression(QStringLiteral("\\(&?[A-Za-z]\\)")));
  return text.contains(QRegularExpression(QStringLiteral("[A-Za-z]")));
}

// Skips buttons that would stay hidden when w is shown, and drops the ampersand so that captions
// compare as plain text.
QStringList ButtonTexts(QWidget* w) {
  QStringList texts;
  for (QPushButton* b : w->findChildren<QPushButton*>())
    if (b->isVisibleTo(w)) texts << b->text().remove(QLatin1Char('&'));
  return texts;
}

}  // namespace

// Checks Qt's texts by reading them off live dialogs, so the translations have to be installed
// before the first dialog is built.
class ChineseTextsTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    // The process must be started under a zh_CN locale; if this fails, QtTest runs none of the
    // tests below.
    QCOMPARE(QLocale::system().name(), QStringLiteral("zh_CN"));
    QVERIFY(kt::ui::InstallTranslations());
  }

  void stopQuestionAndReportAnswerInChinese() {
    QWidget view;
    QtPracticeHost host(&view, kt::WorkFolder(QDir::tempPath().toStdString()), [] {});
    // Filled across both dialogs in the order they open: the question gives 是 and 否, the report
    // gives 确定.
    QStringList seen;
    ModalAnswerer answers;
    answers.Then([&](QWidget* w) {
      seen << ButtonTexts(w);
      static_cast<QMessageBox*>(w)->button(QMessageBox::No)->click();
    });
    answers.Then([&](QWidget* w) {
      seen << ButtonTexts(w);
      static_cast<QMessageBox*>(w)->accept();
    });
    QVERIFY(!host.AskYesNo("是否停止当前练习", "停止"));
    host.ShowReport("测试结束，", "成绩报告");
    QCOMPARE(seen, (QStringList{QStringLiteral("是"), QStringLiteral("否"), QStringLiteral("确定")}));
  }

  void fileDialogsSpeakChinese() {
    CManuscriptFileDlg chooser(kt::WorkFolder(QDir::tempPath().toStdString()));
    // The empty caption leaves the window title to Qt, so its default title is checked too.
    QFileDialog plain(nullptr, QString(), QStringLiteral("*.txt"), QStringLiteral("文本文件 (*.txt)"));
    // Qt's own dialog is needed here because a native one has no child labels or buttons to
    // search.
    plain.setOption(QFileDialog::DontUseNativeDialog);
    for (QFileDialog* d : {static_cast<QFileDialog*>(&chooser), &plain}) {
      d->show();
      QVERIFY(QTest::qWaitForWindowExposed(d));
      QStringList labels;
      for (QLabel* l : d->findChildren<QLabel*>())
        if (l->isVisibleTo(d) && !l->text().isEmpty()) labels << l->text();
      // Without a minimum, a search that found no labels would let the loop below pass with little
      // checked.
      QVERIFY(labels.size() >= 3);
      for (const QString& t : labels + ButtonTexts(d)) QVERIFY2(!HasLatinLetters(t), qPrintable(t));
      QVERIFY2(!HasLatinLetters(d->windowTitle()), qPrintable(d->windowTitle()));
      d->hide();
    }
  }

  void systemFileErrorsInChinese() {
    const kt::FileRead read = kt::ReadMaterialFile("/nonexistent/文稿.txt");
    QCOMPARE(read.status, kt::FileRead::NotOpened);
    const QString reason = QString::fromStdString(read.reason);
    QVERIFY(!reason.isEmpty());
    // The path itself contains Latin letters, so this also requires the reason to come without the
    // file name.
    QVERIFY2(!HasLatinLetters(reason), qPrintable(reason));
  }
};

QTEST_MAIN(ChineseTextsTest)
#include "chinese_texts_test.moc"
