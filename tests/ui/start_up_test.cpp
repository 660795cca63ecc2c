// The command line, the working folder as the program enters it, and what
// the About box shows of the version and icon.
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QtTest>

#include "ui/app/command_line.h"
#include "ui/app/start_up.h"
#include "ui/common/app_identity.h"
#include "ui/frame/about_dlg.h"
#include "ui_test_support.h"

using kt::ui::CommandLine;

class StartUpTest : public QObject {
  Q_OBJECT

 private slots:
  void commandLine_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("action");
    QTest::addColumn<QString>("workDir");
    QTest::addColumn<bool>("platformChosen");
    QTest::addColumn<QString>("error");
    using A = CommandLine;
    QTest::newRow("nothing") << QStringList{} << int(A::Run) << QString() << false << QString();
    QTest::newRow("help") << QStringList{"--help"} << int(A::ShowHelp) << QString() << false << QString();
    QTest::newRow("-h") << QStringList{"-h"} << int(A::ShowHelp) << QString() << false << QString();
    QTest::newRow("version") << QStringList{"--version"} << int(A::ShowVersion) << QString() << false << QString();
    QTest::newRow("-v") << QStringList{"-v"} << int(A::ShowVersion) << QString() << false << QString();
    QTest::newRow("work-dir") << QStringList{"--work-dir", "/tmp/p"} << int(A::Run) << "/tmp/p" << false << QString();
    QTest::newRow("work-dir=") << QStringList{"--work-dir=rel"} << int(A::Run) << "rel" << false << QString();
    QTest::newRow("qt platform") << QStringList{"-platform", "xcb", "-style", "Fusion"} << int(A::Run) << QString()
                                 << true << QString();
    QTest::newRow("qt reverse") << QStringList{"-reverse"} << int(A::Run) << QString() << false << QString();
    QTest::newRow("unknown") << QStringList{"--frobnicate"} << int(A::Error) << QString() << false
                             << "Unknown option 'frobnicate'.";
    QTest::newRow("no value") << QStringList{"--work-dir"} << int(A::Error) << QString() << false
                              << "Missing value after '--work-dir'.";
    QTest::newRow("empty value") << QStringList{"--work-dir="} << int(A::Error) << QString() << false
                                 << "--work-dir needs a folder.";
    QTest::newRow("file") << QStringList{"notes.txt"} << int(A::Error) << QString() << false
                          << "Unexpected argument 'notes.txt'.";
  }
  void commandLine() {
    QFETCH(QStringList, arguments);
    QFETCH(int, action);
    QFETCH(QString, workDir);
    QFETCH(bool, platformChosen);
    QFETCH(QString, error);
    const CommandLine c = kt::ui::ParseCommandLine(QStringList{"kt"} + arguments);
    QCOMPARE(int(c.action), action);
    QCOMPARE(c.error, error);
    if (c.action != A_Error()) {
      QCOMPARE(c.workDir, workDir);
      QCOMPARE(c.platformChosen, platformChosen);
    }
  }

  void helpNamesTheOptionsAndTheWaylandChoice() {
    const QString help = kt::ui::HelpText();
    QVERIFY2(help.startsWith(QStringLiteral("Usage: kt [options]")), qPrintable(help));
    for (const char* part : {"--help", "--version", "--work-dir <DIR>", "KT_WORK_DIR", "XWayland", "QT_QPA_PLATFORM"})
      QVERIFY2(help.contains(QLatin1String(part)), part);
    // Qt's own options are accepted but not advertised.
    QVERIFY(!help.contains(QStringLiteral("stylesheet")));
  }

  void versionComesFromTheBuild() {
    QCOMPARE(kt::ui::VersionText(), QStringLiteral("kt ") + QStringLiteral(KT_TEST_VERSION));
  }

  void aboutBoxShowsTheVersionAndTheIcon() {
    CAboutDlg about;
    about.show();
    QStringList texts;
    QLabel* picture = nullptr;
    for (QLabel* label : about.findChildren<QLabel*>()) {
      if (!label->text().isEmpty()) texts << label->text();
      if (!label->pixmap().isNull()) picture = label;
    }
    QVERIFY2(texts.join('\n').contains(QStringLiteral("kt %1 版").arg(QStringLiteral(KT_TEST_VERSION))),
             qPrintable(texts.join('\n')));
    QVERIFY(picture);
    // The icon is drawn: the blue tile shows between the letters and the keys.
    const QImage shown =
        picture->grab(QRect(QPoint(0, 0), picture->pixmap().deviceIndependentSize().toSize())).toImage();
    QCOMPARE(shown.size(), QSize(32, 32));
    const QColor middle = shown.pixelColor(16, 19);
    QVERIFY2(middle.blue() > middle.red() + 40, qPrintable(middle.name()));
  }

  void appIconHasEveryShippedSize() {
    const QList<QSize> sizes = kt::ui::AppIcon().availableSizes();
    for (int s : {16, 22, 24, 32, 48, 64, 128, 256})
      QVERIFY2(sizes.contains(QSize(s, s)), qPrintable(QString::number(s)));
  }

  void workFolderIsMadeAndHandedOn() {
    QTemporaryDir root;
    const QString previous = QDir::currentPath();
    const QString work = root.filePath(QStringLiteral("a/b/kt"));
    const std::optional<kt::WorkFolder> folder = kt::ui::PrepareWorkFolder(work);
    QVERIFY(folder);
    QCOMPARE(QString::fromStdString(folder->path()), work);
    QVERIFY(QFileInfo(work).isDir());
    // The process stays where it was started.
    QCOMPARE(QDir::currentPath(), previous);
  }

  void environmentNamesTheFolderWhenNoOptionDoes() {
    QTemporaryDir root;
    const QString previous = QDir::currentPath();
    qputenv("KT_WORK_DIR", root.filePath(QStringLiteral("from-env")).toLocal8Bit());
    const std::optional<kt::WorkFolder> folder = kt::ui::PrepareWorkFolder(QString());
    qunsetenv("KT_WORK_DIR");
    QVERIFY(folder);
    QCOMPARE(QString::fromStdString(folder->path()), root.filePath(QStringLiteral("from-env")));
    QCOMPARE(QDir::currentPath(), previous);
  }

  void aFolderThatCannotBeMadeIsNamedInAMessage() {
    QTemporaryDir root;
    QFile blocker(root.filePath(QStringLiteral("blocker")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString previous = QDir::currentPath();
    ModalAnswerer answers;
    answers.ThenAcceptMessage();
    QVERIFY(!kt::ui::PrepareWorkFolder(blocker.fileName() + QStringLiteral("/kt")));
    QCOMPARE(answers.captions, QStringList{QStringLiteral("kt")});
    QVERIFY2(answers.texts.value(0).contains(blocker.fileName() + QStringLiteral("/kt")),
             qPrintable(answers.texts.value(0)));
    QCOMPARE(QDir::currentPath(), previous);
  }

 private:
  static int A_Error() { return CommandLine::Error; }
};

QTEST_MAIN(StartUpTest)
#include "start_up_test.moc"
