// Importing an input method's table: the command line, the dialog with its
// list, question and report, and a drill over the imported tables answered
// with the source's codes.

// libime's headers first: they name methods foreach and emit, which Qt's
// headers make keywords.
#include "libime_fixture.h"

#include <sys/stat.h>

#include <QAction>
#include <QHeaderView>
#include <QMenuBar>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>
#include <cstdio>
#include <filesystem>
#include <map>

#include "core/text/gbk.h"
#include "ui/app/import_table_command.h"
#include "ui/drill/pro_exercise_view.h"
#include "ui/frame/import_table_dlg.h"
#include "ui/frame/main_frame.h"
#include "ui_test_support.h"

using namespace kt;

namespace {

// (code, text) of a made-up Rime dictionary; the last two are left out.
const std::vector<std::pair<QString, QString>> kSource = {
    {"a", "工"},    {"b", "了"},        {"aa", "式"},         {"aaaa", "工"}, {"bnh", "了"},   {"aaad", "工期"},
    {"wq", "你好"}, {"aaae", "黄花菜"}, {"aaal", "花花世界"}, {"zzbd", "、"}, {"ttnt", "T恤"},
};

void WriteRime(const QString& path, const QString& name = QStringLiteral("made_up")) {
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly)) qFatal("cannot write %s", qPrintable(path));
  QString data = QStringLiteral("---\nname: %1\n...\n").arg(name);
  for (const auto& [code, text] : kSource) data += text + QStringLiteral("\t") + code + QStringLiteral("\t1\n");
  f.write(data.toUtf8());
}

QString ReadAll(std::FILE* f) {
  std::rewind(f);
  QByteArray bytes;
  char buffer[4096];
  while (size_t n = std::fread(buffer, 1, sizeof buffer, f)) bytes.append(buffer, static_cast<qsizetype>(n));
  return QString::fromUtf8(bytes);
}

std::FILE* Input(const char* text) {
  std::FILE* f = std::tmpfile();
  std::fputs(text, f);
  std::rewind(f);
  return f;
}

}  // namespace

class ImportTableTest : public QObject {
  Q_OBJECT

 private slots:
  void commandLineImportsAndAsksBeforeReplacing() {
    WorkingFolder folder;
    const QString source = folder.FilePath(QStringLiteral("made_up.dict.yaml"));
    WriteRime(source);
    QDir().mkdir(folder.FilePath(QStringLiteral("tables")));
    const QString into = folder.FilePath(QStringLiteral("tables"));

    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    QCOMPARE(RunImportTableCommand(source, into, Input(""), out, err), 0);
    const QString report = ReadAll(out);
    QVERIFY2(report.contains(QStringLiteral("1jm.uuu（一级简码）：2 条")), qPrintable(report));
    QVERIFY(report.contains(QStringLiteral("4zc.uuu（多字词组）：1 条")));
    // Each reason in a learner's words, then the rule behind it.
    QVERIFY(report.contains(QStringLiteral("\n  含标点、符号、外文字母等非汉字的词条：1 条\n")));
    QVERIFY(report.contains(QStringLiteral("\n未收入的原因：\n含半角字母、数字或符号的词条：文字含 0x80 以下")));
    QCOMPARE(ReadAll(err), QString());
    QFile level1(into + QStringLiteral("/1jm.uuu"));
    QVERIFY(level1.open(QIODevice::ReadOnly));
    QCOMPARE(level1.readAll(), QByteArray("a   \xB9\xA4\r\nb   \xC1\xCB\r\n"));

    // The tables are there now: "n" keeps them, "y" replaces them.
    QFile::remove(into + QStringLiteral("/2zc.uuu"));
    std::FILE* out2 = std::tmpfile();
    std::FILE* err2 = std::tmpfile();
    QCOMPARE(RunImportTableCommand(source, into, Input("n\n"), out2, err2), 1);
    QVERIFY(ReadAll(out2).contains(QStringLiteral("1jm.uuu 2jm.uuu Qmz.uuu 3zc.uuu 4zc.uuu")));
    QVERIFY(!ReadAll(err2).isEmpty());
    QVERIFY(!QFile::exists(into + QStringLiteral("/2zc.uuu")));
    QCOMPARE(RunImportTableCommand(source, into, Input("y\n"), std::tmpfile(), std::tmpfile()), 0);
    QVERIFY(QFile::exists(into + QStringLiteral("/2zc.uuu")));

    // A source that cannot be read: named on stderr, exit code 1.
    std::FILE* err3 = std::tmpfile();
    QCOMPARE(RunImportTableCommand(folder.FilePath(QStringLiteral("none.db")), into, Input(""), std::tmpfile(), err3),
             1);
    QVERIFY(ReadAll(err3).contains(QStringLiteral("none.db")));
  }

  void dialogListsTheFrameworksTablesAndImportsTheChosenOne() {
    WorkingFolder folder;
    const QString rimeDir = folder.FilePath(QStringLiteral("share/rime-data"));
    QDir().mkpath(rimeDir);
    WriteRime(rimeDir + QStringLiteral("/made_up.dict.yaml"));
    QDir().mkpath(folder.FilePath(QStringLiteral("share/ibus-table/tables")));
    QFile bad(folder.FilePath(QStringLiteral("share/ibus-table/tables/broken.db")));
    QVERIFY(bad.open(QIODevice::WriteOnly));
    bad.write("not SQLite");
    bad.close();
    const std::map<std::string, std::string> vars = {
        {"HOME", folder.FilePath(QStringLiteral("home")).toStdString()},
        {"XDG_DATA_DIRS", folder.FilePath(QStringLiteral("share")).toStdString()}};
    auto env = [&](const char* name) {
      auto it = vars.find(name);
      return it == vars.end() ? std::string() : it->second;
    };
    QFile old(folder.FilePath(QStringLiteral("Qmz.uuu")));
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();

    CImportTableDlg dialog(FindTables(FrameworkTableFolders(env)), folder.work().path());
    dialog.show();
    QTRY_VERIFY(dialog.counted());
    QTreeWidget* list = dialog.list();
    QCOMPARE(list->topLevelItemCount(), 2);
    QVERIFY(list->topLevelItem(0)->text(0).endsWith(QStringLiteral("ibus-table/tables/broken.db")));
    QCOMPARE(list->topLevelItem(0)->text(3), QStringLiteral("读不出"));
    QVERIFY(list->topLevelItem(1)->text(0).endsWith(QStringLiteral("rime-data/made_up.dict.yaml")));
    QCOMPARE(list->topLevelItem(1)->text(1), QStringLiteral("made_up"));
    QCOMPARE(list->topLevelItem(1)->text(2), QStringLiteral("Rime"));
    QCOMPARE(list->topLevelItem(1)->text(3), QString::number(kSource.size()));

    QPushButton* import = nullptr;
    for (QPushButton* b : dialog.findChildren<QPushButton*>())
      if (b->text() == QStringLiteral("导入")) import = b;
    QVERIFY(import && !import->isEnabled());
    list->setCurrentItem(list->topLevelItem(1));
    QVERIFY(import->isEnabled());

    // No: the old table stays.
    ModalAnswerer no;
    no.ThenAnswer(false);
    import->click();
    QTRY_COMPARE(no.pending(), 0);
    QVERIFY(no.texts.value(0).contains(QStringLiteral("Qmz.uuu")));
    QCOMPARE(dialog.outcome().status, ImportOutcome::Cancelled);
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("old"));
    old.close();

    // Yes: the six tables and the report, per table and per reason.
    ModalAnswerer yes;
    yes.ThenAnswer(true);
    yes.ThenAcceptMessage();
    import->click();
    QTRY_COMPARE(yes.pending(), 0);
    QCOMPARE(dialog.outcome().status, ImportOutcome::Imported);
    const QString report = yes.texts.value(1);
    QVERIFY2(report.contains(QStringLiteral("Qmz.uuu（全码字）：3 条")), qPrintable(report));
    QVERIFY(report.contains(QStringLiteral("未收入：2 条")));
    // The box says what was left out plainly; its details hold the rules.
    QVERIFY(report.contains(QStringLiteral("\n  含半角字母、数字或符号的词条：1 条\n")));
    QVERIFY2(!report.contains(QStringLiteral("0x")), qPrintable(report));
    const QString details = yes.details.value(0);
    QVERIFY2(details.contains(QStringLiteral("含标点、符号、外文字母等非汉字的词条：文字含 GBK 汉字区以外的字符")),
             qPrintable(details));
    QVERIFY(details.contains(QStringLiteral("含半角字母、数字或符号的词条：文字含 0x80 以下")));
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("aa\xCA\xBD\r\naaaa\xB9\xA4\r\nbnh\xC1\xCB\r\n"));  // sorted by code
  }

  // A damaged table in the user's fcitx5 folder: the list shows every row at
  // once from the files' names and sizes; the tables are read away from the
  // window, the damaged one is drawn as damaged and the others get counts.
  void aDamagedTableIsListedAsDamaged() {
    WorkingFolder folder;
    const QString fcitx = folder.FilePath(QStringLiteral("data/fcitx5/table"));
    QVERIFY(QDir().mkpath(fcitx));
    const std::vector<std::pair<std::string, std::string>> pairs = {{"a", "工"}, {"aa", "式"}, {"wq", "你好"}};
    DamageLibimeBinary(
        WriteLibimeBinary((fcitx + QStringLiteral("/damaged.main.dict")).toStdString(), MadeUpLibimePairs()));
    WriteLibimeBinary((fcitx + QStringLiteral("/good.main.dict")).toStdString(), pairs);
    const QString rimeDir = folder.FilePath(QStringLiteral("share/rime-data"));
    QVERIFY(QDir().mkpath(rimeDir));
    WriteRime(rimeDir + QStringLiteral("/made_up.dict.yaml"));
    const std::map<std::string, std::string> vars = {
        {"HOME", folder.FilePath(QStringLiteral("home")).toStdString()},
        {"XDG_DATA_HOME", folder.FilePath(QStringLiteral("data")).toStdString()},
        {"XDG_DATA_DIRS", folder.FilePath(QStringLiteral("share")).toStdString()}};
    auto env = [&](const char* name) {
      auto it = vars.find(name);
      return it == vars.end() ? std::string() : it->second;
    };

    CImportTableDlg dialog(FindTables(FrameworkTableFolders(env)), folder.work().path());
    QTreeWidget* list = dialog.list();
    // Before any table is read: every row, with its file and size.
    QCOMPARE(list->topLevelItemCount(), 3);
    const QStringList files = {QStringLiteral("/damaged.main.dict"), QStringLiteral("/good.main.dict"),
                               QStringLiteral("/made_up.dict.yaml")};
    for (int row = 0; row < 3; ++row) {
      QVERIFY2(list->topLevelItem(row)->text(0).endsWith(files[row]), qPrintable(list->topLevelItem(row)->text(0)));
      QCOMPARE(list->topLevelItem(row)->text(3), QStringLiteral("…"));
      QVERIFY(list->topLevelItem(row)->text(4).endsWith(QStringLiteral(" KB")));
    }
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QTRY_VERIFY_WITH_TIMEOUT(dialog.counted(), 60000);

    const QStringList counts = {QStringLiteral("已损坏"), QString::number(pairs.size()),
                                QString::number(kSource.size())};
    for (int row = 0; row < 3; ++row) QCOMPARE(list->topLevelItem(row)->text(3), counts[row]);
    QCOMPARE(list->topLevelItem(2)->text(1), QStringLiteral("made_up"));
    QVERIFY(list->topLevelItem(0)->toolTip(3).contains(QStringLiteral("已损坏或不是码表")));
    // Drawn: the damaged row's count in red, the others' not.
    const QImage shot = list->viewport()->grab().toImage();
    auto redPixels = [&](int row) {
      const QRect cell = list->visualItemRect(list->topLevelItem(row))
                             .intersected(QRect(list->header()->sectionViewportPosition(3), 0,
                                                list->header()->sectionSize(3), shot.height()));
      int red = 0;
      for (int y = cell.top(); y <= cell.bottom(); ++y)
        for (int x = cell.left(); x <= cell.right(); ++x) {
          const QColor c = shot.pixelColor(x * shot.width() / list->viewport()->width(),
                                           y * shot.height() / list->viewport()->height());
          red += c.red() - c.green() > 50 && c.red() - c.blue() > 50;
        }
      return red;
    };
    QVERIFY2(redPixels(0) > 10, "the damaged row is not drawn in red");
    QCOMPARE(redPixels(1), 0);
    QCOMPARE(redPixels(2), 0);
  }

  // A working folder whose name is not UTF-8 (Latin-1 "café") gets the
  // tables itself, not a folder named with U+FFFD in its place.
  void theTablesGoIntoAFolderNamedInAnotherEncoding() {
    WorkingFolder folder;
    const std::string work = folder.work().path() + "/caf\xe9";
    QVERIFY(::mkdir(work.c_str(), 0755) == 0);
    const QString source = folder.FilePath(QStringLiteral("made_up.dict.yaml"));
    WriteRime(source);
    CImportTableDlg dialog({{source.toStdString(), TableFormat::Rime}}, work);
    dialog.show();
    QTRY_VERIFY(dialog.counted());
    dialog.list()->setCurrentItem(dialog.list()->topLevelItem(0));
    QPushButton* import = nullptr;
    for (QPushButton* b : dialog.findChildren<QPushButton*>())
      if (b->text() == QStringLiteral("导入")) import = b;
    QVERIFY(import && import->isEnabled());
    ModalAnswerer answers;
    answers.ThenAcceptMessage();
    import->click();
    QTRY_COMPARE(answers.pending(), 0);
    QCOMPARE(dialog.outcome().status, ImportOutcome::Imported);
    struct stat info {};
    QVERIFY2(::stat((work + "/Qmz.uuu").c_str(), &info) == 0, "no Qmz.uuu in the folder named in Latin-1");
    const std::string replaced = folder.work().path() + "/caf\xef\xbf\xbd";
    QVERIFY2(::stat(replaced.c_str(), &info) != 0, "a folder named with U+FFFD was made");
    // QTemporaryDir cannot name it to remove it.
    std::filesystem::remove_all(work);
  }

  // A table is chosen by its name, which is long ("极点五笔 86（极爽词库 6.0）")
  // as the installed files' paths are: the name is drawn whole in a dialog
  // of its first size, the file cut in the middle, both whole in the tooltip.
  void theNameShowsWholeBesideALongPath() {
    WorkingFolder folder;
    const QString dir = folder.FilePath(QStringLiteral("share/input-methods/tables/of/a/rather/deep/folder/rime-data"));
    QVERIFY(QDir().mkpath(dir));
    const QString path = dir + QStringLiteral("/wubi86_jidian_extended_phrases.dict.yaml");
    const QString name = QStringLiteral("极点五笔 86（海峰版）词库");
    WriteRime(path, name);

    CImportTableDlg dialog({{path.toStdString(), TableFormat::Rime}}, folder.work().path());
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QTRY_VERIFY(dialog.counted());
    QTreeWidget* list = dialog.list();
    const QTreeWidgetItem* item = list->topLevelItem(0);
    QCOMPARE(item->text(1), name);
    QCOMPARE(item->text(0), path);
    // What the style draws in a cell: the text within a margin on each side,
    // elided as the view says when it is wider.
    const int margin = list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1;
    const QFontMetrics metrics(list->font());
    auto shown = [&](int column) {
      return metrics.elidedText(item->text(column), list->textElideMode(), list->columnWidth(column) - 2 * margin);
    };
    QTRY_COMPARE(shown(1), name);
    QVERIFY2(metrics.horizontalAdvance(name) + 2 * margin <= list->columnWidth(1),
             qPrintable(QStringLiteral("%1 px wide in a column of %2 px")
                            .arg(metrics.horizontalAdvance(name))
                            .arg(list->columnWidth(1))));
    QCOMPARE(shown(2), item->text(2));
    QCOMPARE(shown(3), item->text(3));
    // The path is longer than its room: its start and its file name show.
    const QString file = shown(0);
    QVERIFY2(file != path && file.startsWith(path.left(8)) && file.endsWith(QStringLiteral(".dict.yaml")),
             qPrintable(file));
    int columns = 0;
    for (int c = 0; c < list->columnCount(); ++c) columns += list->columnWidth(c);
    QVERIFY2(columns <= list->viewport()->width(), "the row is wider than the list");
    for (int c : {0, 1}) QCOMPARE(item->toolTip(c), name + QLatin1Char('\n') + path);
  }

  void theFileMenuOffersTheImport() {
    WorkingFolder folder;
    folder.WriteGbk(QStringLiteral("test.txt"), QStringLiteral("文稿"));
    PracticeSettings s;
    s.manuscriptPath = "test.txt";
    CMainFrame frame(s, WorkingFolder::Current());
    QVERIFY(frame.OnFileNew());
    auto* action = frame.findChild<QAction*>(QStringLiteral("importTable"));
    QVERIFY(action);
    QCOMPARE(action->text(), QStringLiteral("导入输入法码表(&I)…"));
    QMenu* file = frame.menuBar()->actions().value(0)->menu();
    QVERIFY(file && file->actions().contains(action));
    QVERIFY(action->isEnabled());
  }

  void theSourcesCodesAnswerTheImportedDrill() {
    WorkingFolder folder;
    WriteRime(folder.FilePath(QStringLiteral("made_up.dict.yaml")));
    QCOMPARE(
        RunImportTableCommand(folder.FilePath(QStringLiteral("made_up.dict.yaml")),
                              QString::fromStdString(folder.work().path()), Input(""), std::tmpfile(), std::tmpfile()),
        0);
    PracticeSettings s;
    s.practiceKind = kDrillPractice;
    s.imeChoice = kOrvelIme;
    s.level1 = s.level2 = s.fullCode = s.twoChar = s.threeChar = s.multiChar = true;
    s.limitKind = kNoLimit;
    CMainFrame frame(s, WorkingFolder::Current());
    QVERIFY(frame.OnFileNew());
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    auto* view = qobject_cast<CProExerciseView*>(frame.view());
    view->setFocus();
    const CodeEntryArray& entries = frame.document().codeEntries;
    QCOMPARE(entries.size(), size_t(10));  // 2 + 1 + 3 + 2 + 1 + 1
    std::multimap<QString, QString> codesOf;
    for (const auto& [code, text] : kSource) codesOf.emplace(text, code);
    for (int k = 0; k < 20; ++k) {
      const CodeEntry& asked = entries[view->practice().items()[k].entryIndex];
      const QString text = QString::fromStdString(gbk::ToUtf8(asked.text));
      // The item's own code from the source: its text may have several.
      QString code;
      for (auto [it, end] = codesOf.equal_range(text); it != end; ++it)
        if (it->second.toStdString() == asked.code) code = it->second;
      QVERIFY2(!code.isEmpty(), qPrintable(text));
      QTest::keyClicks(view, code.size() < 4 ? code + QStringLiteral(" ") : code);
      QVERIFY2(view->practice().items()[k].correct, qPrintable(text + QStringLiteral(" ") + code));
    }
    QCOMPARE(view->practice().currentItem(), 20);
  }
};

QTEST_MAIN(ImportTableTest)
#include "import_table_test.moc"
