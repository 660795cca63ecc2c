// The working folder as the program enters it, and what the About box shows
// of the version and icon.
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QtTest>
#include <filesystem>
#include <string>

#include "ui/app/command_line.h"
#include "ui/app/start_up.h"
#include "ui/common/app_identity.h"
#include "ui/common/file_names.h"
#include "ui/frame/about_dlg.h"
#include "ui_test_support.h"

// Checks the folder PrepareWorkFolder makes and hands back, the message boxes it puts up on
// failure, and the version and icon shown to the user. Slots that need a window or a temporary
// folder build their own, so none relies on what another left behind. Where a box is expected, its
// answers are queued before the call, since the box has to be closed before the call returns.
class StartUpTest : public QObject {
  Q_OBJECT

 private slots:
  void versionComesFromTheBuild() {
    QCOMPARE(kt::ui::VersionText(), QStringLiteral("kt ") + QStringLiteral(KT_TEST_VERSION));
  }

  void aboutBoxShowsTheVersionAndTheIcon() {
    CAboutDlg about;
    about.show();
    QStringList texts;
    QLabel* picture = nullptr;
    // A label counts by its content: the ones with text are gathered for the version check, and
    // the one with a pixmap is taken as the icon.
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
    // An image's size counts device pixels, so a 32 by 32 icon gives this figure at a device pixel
    // ratio of 1.
    QCOMPARE(shown.size(), QSize(32, 32));
    const QColor middle = shown.pixelColor(16, 19);
    // The margin rules out grey, white and black, whose channels are equal: with red at 60, blue
    // must be at least 101.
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
    // Neither a nor a/b exists yet, so the parents have to be made as well.
    const QString work = root.filePath(QStringLiteral("a/b/kt"));
    const std::optional<kt::WorkFolder> folder = kt::ui::PrepareWorkFolder(kt::ui::FileSystemPath(work));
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
    const std::optional<kt::WorkFolder> folder = kt::ui::PrepareWorkFolder({});
    // Unset before the checks, because a failing QVERIFY returns from the slot at once and would
    // leave the variable to the slots after it.
    qunsetenv("KT_WORK_DIR");
    QVERIFY(folder);
    QCOMPARE(QString::fromStdString(folder->path()), root.filePath(QStringLiteral("from-env")));
    QCOMPARE(QDir::currentPath(), previous);
  }

  void aFolderThatCannotBeMadeIsNamedInAMessage() {
    QTemporaryDir root;
    QFile blocker(root.filePath(QStringLiteral("blocker")));
    // A plain file stands where a parent folder is needed, so no folder can be made below it.
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString previous = QDir::currentPath();
    ModalAnswerer answers;
    answers.ThenAcceptMessage();
    QVERIFY(!kt::ui::PrepareWorkFolder(kt::ui::FileSystemPath(blocker.fileName() + QStringLiteral("/kt"))));
    // Comparing the whole list also catches a second box, or a window that is no message box,
    // which the answerer records under a caption of its own.
    QCOMPARE(answers.captions, QStringList{QStringLiteral("kt")});
    QVERIFY2(answers.texts.value(0).contains(blocker.fileName() + QStringLiteral("/kt")),
             qPrintable(answers.texts.value(0)));
    QCOMPARE(QDir::currentPath(), previous);
  }

  void everyFailedCopyIsNamedInOneBox() {
    // As on a full disk: each copy of the material fails.
    QTemporaryDir root;
    const QStringList names{QStringLiteral("1jm.uuu"), QStringLiteral("2jm.uuu"), QStringLiteral("test.txt")};
    QDir(root.path()).mkpath(QStringLiteral("material"));
    for (const QString& name : names) {
      QFile file(root.filePath(QStringLiteral("material/") + name));
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write("x");
      // A folder takes the name with .part added, for instance work/1jm.uuu.part, so no file can
      // be opened for writing under that name. mkpath makes the work folder along the way.
      QVERIFY(QDir(root.path()).mkpath(QStringLiteral("work/") + name + QStringLiteral(".part")));
    }
    ModalAnswerer answers;
    // More answers than the one box expected: if each of the three files brought its own box, all
    // would be closed and the count below would fail, where an unanswered box would block the
    // test.
    for (int i = 0; i < 5; ++i) answers.ThenAcceptMessage();
    const std::optional<kt::WorkFolder> folder =
        kt::ui::PrepareWorkFolder(kt::ui::FileSystemPath(root.filePath(QStringLiteral("work"))),
                                  kt::ui::FileSystemPath(root.filePath(QStringLiteral("material"))));
    QVERIFY(folder);
    QCOMPARE(answers.captions.size(), 1);
    for (const QString& name : names) {
      const QString path = root.filePath(QStringLiteral("work/") + name);
      QVERIFY2(answers.texts.value(0).contains(QStringLiteral("“%1”").arg(path)), qPrintable(answers.texts.value(0)));
    }
  }

  void aFolderNamedInAnotherEncodingIsUsedAsItsBytes() {
    QTemporaryDir root;
    // The lone byte E9 is not valid UTF-8, so the path is built as a std::string and never passes
    // through a QString.
    const std::string work = kt::ui::FileSystemPath(root.path()) + "/caf\xe9";
    for (const bool fromEnvironment : {false, true}) {
      if (fromEnvironment) qputenv("KT_WORK_DIR", QByteArray::fromStdString(work + "-env"));
      const std::optional<kt::WorkFolder> folder = kt::ui::PrepareWorkFolder(fromEnvironment ? std::string() : work);
      qunsetenv("KT_WORK_DIR");
      QVERIFY(folder);
      QCOMPARE(folder->path(), fromEnvironment ? work + "-env" : work);
      QVERIFY(std::filesystem::is_directory(folder->path()));
    }
    // No folder of another name (U+FFFD in place of the byte) was made; Qt
    // cannot name these, so the file system is asked.
    int folders = 0;
    for (const auto& entry : std::filesystem::directory_iterator(kt::ui::FileSystemPath(root.path()))) {
      // Both folders begin with work, the second merely adding -env. A name with U+FFFD would hold
      // the bytes EF BF BD where E9 belongs and fail here.
      QVERIFY2(entry.path().string().starts_with(work), entry.path().c_str());
      ++folders;
    }
    QCOMPARE(folders, 2);
    std::filesystem::remove_all(work);
    std::filesystem::remove_all(work + "-env");
  }
};

QTEST_MAIN(StartUpTest)
#include "start_up_test.moc"
