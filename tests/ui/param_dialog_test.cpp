// The start-up dialog, driven through its controls on the offscreen platform.
#include <QAbstractButton>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "core/material/kt_doc.h"
#include "core/text/gbk.h"
#include "ui/app/practice_param_dlg.h"
#include "ui_test_support.h"

namespace Id = kt::ParamId;

// Each test builds its own dialog, reaches the controls by id through Control() and checks their
// state or what OK leaves in values. Radio buttons and check boxes are driven by mouse clicks;
// edits are filled with setText, which also works while they are disabled. A slot with a _data
// partner runs once per row.
class ParamDialogTest : public QObject {
  Q_OBJECT

  static bool Checked(CPracticeParamDlg& d, int id) {
    // The cast is unchecked, so id must name a button; radio buttons and check boxes both derive
    // from QAbstractButton.
    return static_cast<QAbstractButton*>(d.Control(id))->isChecked();
  }
  static QString Text(CPracticeParamDlg& d, int id) { return static_cast<QLineEdit*>(d.Control(id))->text(); }
  static void Click(CPracticeParamDlg& d, int id) {
    auto* button = static_cast<QAbstractButton*>(d.Control(id));
    // A hidden or disabled control would swallow the click, so that is reported here with its id.
    // A failed check returns from this helper only; the calling test goes on.
    QVERIFY2(button->isVisible() && button->isEnabled(), qPrintable(QString::number(id)));
    // Aims near the left edge because a radio button or check box reacts on its indicator and
    // label, not across its full width. The centre of a wide control with a short label could
    // miss.
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(4, button->height() / 2));
  }
  static void ExpectState(CPracticeParamDlg& d, std::initializer_list<int> ids, bool visible, bool enabled) {
    for (int id : ids) {
      QWidget* w = d.Control(id);
      QVERIFY2(w, qPrintable(QString::number(id)));
      // Asks relative to the dialog, so a control in a hidden group counts as hidden, whether or
      // not the dialog itself is on screen. Pairing the value with the id makes a failure show
      // which control it was.
      QCOMPARE(std::pair(id, w->isVisibleTo(&d)), std::pair(id, visible));
      // isEnabled() also reports false when a parent is disabled.
      QCOMPARE(std::pair(id, w->isEnabled()), std::pair(id, enabled));
    }
  }

 private slots:
  // The browse button's chooser opens in the working folder.
  void initTestCase() { folder_ = std::make_unique<WorkingFolder>(); }
  void cleanupTestCase() { folder_.reset(); }

  void opensWithTheDefaults() {
    CPracticeParamDlg d(WorkingFolder::Current());
    d.show();
    QCOMPARE(d.windowTitle(), QStringLiteral("Orvel打字练习-选择参数"));
    for (int id : {Id::Comparison, Id::NoLimit, Id::DefaultSource, Id::Article, Id::OrvelIme, Id::Level1})
      QVERIFY2(Checked(d, id), qPrintable(QString::number(id)));
    for (int id : {Id::Manuscript, Id::Free, Id::TimeLimit, Id::CountLimit, Id::CustomSource, Id::Drill, Id::OtherIme,
                   Id::Level2, Id::FullCode, Id::TwoChar, Id::ThreeChar, Id::MultiChar})
      QVERIFY2(!Checked(d, id), qPrintable(QString::number(id)));
    QCOMPARE(Text(d, Id::DefaultPath), QStringLiteral("test.txt"));
    QVERIFY(static_cast<QLineEdit*>(d.Control(Id::DefaultPath))->isReadOnly());
    QCOMPARE(Text(d, Id::CustomPath), QString());
    QCOMPARE(Text(d, Id::Minutes), QStringLiteral("0"));
    QCOMPARE(Text(d, Id::Count), QStringLiteral("0"));
    ExpectState(d, {Id::CustomPath, Id::Minutes, Id::Count, Id::Browse}, true, false);
    // The drill controls are hidden and disabled, yet Level1 and OrvelIme are already checked, as
    // seen above. Tests that switch to drill practice start from that selection.
    ExpectState(d,
                {Id::Level1, Id::Level2, Id::FullCode, Id::TwoChar, Id::ThreeChar, Id::MultiChar, Id::OrvelIme,
                 Id::OtherIme, Id::ImeGroup},
                false, false);
    QVERIFY(static_cast<QPushButton*>(d.Control(Id::Ok))->isDefault());
    // Every control can be found by its accessible name.
    for (QWidget* w : d.findChildren<QWidget*>())
      if (w->objectName().startsWith(QLatin1String("control")))
        QVERIFY2(!w->accessibleName().isEmpty(), qPrintable(w->objectName()));
  }

  // What the user clicks is what the settings hold, and the drill flags load
  // their own tables. (The real Tab order is walked in keyboard_access_test.)
  void clicksBecomeTheSettings_data() {
    // Clicks are replayed from left to right on a fresh dialog, so a check box listed once is
    // toggled from its default state.
    QTest::addColumn<QList<int>>("clicks");
    QTest::addColumn<QString>("expected");  // the settings, and the texts of the entries the document loads
    // The rows show the numbering of limit: 0 for the time limit, 1 for the count limit and 2 for
    // none.
    QTest::newRow("untouched") << QList<int>{} << "kind 0 mode 0 limit 2 ime 0 path test.txt";
    QTest::newRow("manuscript mode, time limit")
        << QList<int>{Id::Manuscript, Id::TimeLimit} << "kind 0 mode 1 limit 0 ime 0 path test.txt";
    QTest::newRow("free mode, count limit")
        << QList<int>{Id::Free, Id::CountLimit} << "kind 0 mode 2 limit 1 ime 0 path test.txt";
    // The chosen-path edit starts empty and nothing is typed into it, so the expected string ends
    // in the space after "path".
    QTest::newRow("custom source") << QList<int>{Id::CustomSource} << "kind 0 mode 0 limit 2 ime 0 path ";
    // Level1 is checked from the start, so one click on Drill is enough to load 1jm. The article
    // path stays in the settings although drill practice is chosen.
    QTest::newRow("drill default") << QList<int>{Id::Drill} << "kind 1 mode 0 limit 2 ime 0 path test.txt 1jm";
    // The click on Level1 switches it off; without it the result would also hold the 1jm entry.
    QTest::newRow("level 1 off, level 2")
        << QList<int>{Id::Drill, Id::Level1, Id::Level2} << "kind 1 mode 0 limit 2 ime 0 path test.txt 2jm";
    QTest::newRow("full code, other ime") << QList<int>{Id::Drill, Id::Level1, Id::FullCode, Id::OtherIme}
                                          << "kind 1 mode 0 limit 2 ime 1 path test.txt Qmz";
    QTest::newRow("phrases") << QList<int>{Id::Drill, Id::Level1, Id::TwoChar, Id::ThreeChar, Id::MultiChar}
                             << "kind 1 mode 0 limit 2 ime 0 path test.txt 2zc 3zc 4zc";
    // Level1 is left alone here and so stays on. The expected string also fixes the order in which
    // the tables' entries reach the document.
    QTest::newRow("all six") << QList<int>{Id::Drill,   Id::Level2,    Id::FullCode,
                                           Id::TwoChar, Id::ThreeChar, Id::MultiChar}
                             << "kind 1 mode 0 limit 2 ime 0 path test.txt 1jm 2jm Qmz 2zc 3zc 4zc";
  }
  void clicksBecomeTheSettings() {
    QFETCH(QList<int>, clicks);
    QFETCH(QString, expected);
    // Declared before the dialog and the document, so it is destroyed after both.
    WorkingFolder folder;
    // Each table holds one entry whose text names the table (GBK digits and letters are full-width).
    const std::pair<const char*, const char*> tables[] = {{"1jm.uuu", "a   １ｊｍ"}, {"2jm.uuu", "ab  ２ｊｍ"},
                                                          {"Qmz.uuu", "abcdＱｍｚ"}, {"2zc.uuu", "abcd２ｚｃ"},
                                                          {"3zc.uuu", "abcd３ｚｃ"}, {"4zc.uuu", "abcd４ｚｃ"}};
    // Each line is a code padded with spaces to four columns, then the text: "a" takes three
    // spaces, "ab" two and "abcd" none.
    for (auto [name, line] : tables) folder.WriteGbk(QString::fromUtf8(name), QString::fromUtf8(line));
    folder.WriteGbk(QStringLiteral("test.txt"), QStringLiteral("文"));
    CPracticeParamDlg d(WorkingFolder::Current());
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    // The answerer must be in place before OK is clicked, because the note opens during that
    // click. In rows that bring no note the handler simply stays queued.
    ModalAnswerer note;
    note.ThenAcceptMessage();  // the lower-case note of a drill by code
    for (int id : clicks) Click(d, id);
    Click(d, Id::Ok);
    QCOMPARE(d.result(), int(QDialog::Accepted));
    const kt::PracticeSettings s = kt::SettingsFromDialog(d.values);
    QString got = QStringLiteral("kind %1 mode %2 limit %3 ime %4 path %5")
                      .arg(s.practiceKind)
                      .arg(s.entryMode)
                      .arg(s.limitKind)
                      .arg(s.imeChoice)
                      .arg(QString::fromStdString(s.manuscriptPath));
    if (s.practiceKind == kt::kDrillPractice) {
      // Declared before the document that is given a reference to it, so it outlives the document.
      RecordingDocumentHost host;
      kt::CKtDoc doc(s, host, WorkingFolder::Current());
      QVERIFY(doc.OnNewDocument());
      // Form KC folds the full-width characters to ASCII, so an entry １ｊｍ is appended as " 1jm"
      // and can be compared with the plain expected string.
      for (const kt::CodeEntry& e : doc.codeEntries)
        got += QLatin1Char(' ') +
               QString::fromStdString(kt::gbk::ToUtf8(e.text)).normalized(QString::NormalizationForm_KC);
    }
    QCOMPARE(got, expected);
  }

  // The dialog is never shown: size and control positions must already be set by the constructor.
  void placesControlsInDialogUnits() {
    CPracticeParamDlg d(WorkingFolder::Current());
    const QFontMetrics m(d.font());
    // Average letter width, rounded to the nearest pixel. If the 52 letters are 390 px wide, 390 /
    // 26 is 15 and (15 + 1) / 2 gives 8, for a true average of 7.5.
    const int baseX =
        (m.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) / 26 + 1) / 2;
    const int baseY = m.height();
    // A horizontal unit is a quarter of baseX and a vertical one an eighth of baseY. Adding div /
    // 2 rounds to nearest: with baseX 7, 113 units are (791 + 2) / 4 = 198 px.
    auto px = [](int units, int base, int div) { return (units * base + div / 2) / div; };
    QWidget* ok = d.Control(Id::Ok);
    // Position and size are rounded separately. With baseX 7 the button starts at 198 and is 88
    // wide, ending at 286, while 163 units scaled in one go would give 285.
    QCOMPARE(ok->geometry(), QRect(px(113, baseX, 4), px(194, baseY, 8), px(50, baseX, 4), px(14, baseY, 8)));
    QCOMPARE(d.size(), QSize(px(269, baseX, 4), px(215, baseY, 8)));
  }

  void drillAndArticleSwapTheirControls() {
    CPracticeParamDlg d(WorkingFolder::Current());
    d.show();
    auto* options = static_cast<QGroupBox*>(d.Control(Id::OptionsGroup));
    Click(d, Id::Drill);
    ExpectState(d,
                {Id::Browse, Id::CustomPath, Id::DefaultPath, Id::DefaultSource, Id::Comparison, Id::ManuscriptGroup,
                 Id::Manuscript, Id::CustomSource, Id::Free},
                false, false);
    // Only the visibility of the entry group is checked here, not its enabled state as for the
    // controls above.
    QVERIFY(!d.Control(Id::EntryGroup)->isVisibleTo(&d));
    ExpectState(d,
                {Id::FullCode, Id::ImeGroup, Id::OrvelIme, Id::MultiChar, Id::Level1, Id::ThreeChar, Id::Level2,
                 Id::TwoChar, Id::OtherIme},
                true, true);
    QCOMPARE(options->title(), QStringLiteral("简码、词组练习选项"));
    Click(d, Id::Article);
    // Back to article practice every manuscript control is enabled, the
    // chosen-path edit and browse button too, whatever the source says.
    ExpectState(d,
                {Id::Browse, Id::CustomPath, Id::DefaultPath, Id::DefaultSource, Id::Comparison, Id::EntryGroup,
                 Id::ManuscriptGroup, Id::Manuscript, Id::CustomSource, Id::Free},
                true, true);
    ExpectState(d, {Id::FullCode, Id::ImeGroup, Id::OrvelIme, Id::Level1, Id::OtherIme}, false, false);
    QCOMPARE(options->title(), QStringLiteral("文章练习选项"));
  }

  // One dialog goes through all the clicks, so each expected state depends on the steps before it;
  // reordering them changes the results.
  void entryModeSourceAndLimitClicks() {
    CPracticeParamDlg d(WorkingFolder::Current());
    d.show();
    Click(d, Id::CustomSource);
    ExpectState(d, {Id::Browse, Id::CustomPath}, true, true);
    ExpectState(d, {Id::DefaultPath}, true, false);
    // Free mode has no use for a manuscript: the source controls are disabled but stay visible,
    // unlike in drill practice, where they are hidden.
    Click(d, Id::Free);
    ExpectState(d,
                {Id::CustomSource, Id::DefaultSource, Id::Browse, Id::DefaultPath, Id::CustomPath, Id::ManuscriptGroup},
                true, false);
    Click(d, Id::Manuscript);
    // Only the source radios, the default path and the group come back.
    ExpectState(d, {Id::CustomSource, Id::DefaultSource, Id::DefaultPath, Id::ManuscriptGroup}, true, true);
    ExpectState(d, {Id::Browse, Id::CustomPath}, true, false);
    Click(d, Id::DefaultSource);
    ExpectState(d, {Id::Browse, Id::CustomPath}, true, false);
    ExpectState(d, {Id::DefaultPath}, true, true);

    Click(d, Id::TimeLimit);
    ExpectState(d, {Id::Minutes}, true, true);
    ExpectState(d, {Id::Count}, true, false);
    // Choosing the other limit must also disable the edit that the previous radio button had
    // enabled.
    Click(d, Id::CountLimit);
    ExpectState(d, {Id::Count}, true, true);
    ExpectState(d, {Id::Minutes}, true, false);
    Click(d, Id::NoLimit);
    ExpectState(d, {Id::Count, Id::Minutes}, true, false);
  }

  void validationRefusesBadNumbers_data() {
    QTest::addColumn<QString>("minutes");
    QTest::addColumn<QString>("count");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("focused");
    QTest::addColumn<int>("limitRadio");  // 0: the edits stay disabled
    const int none = 0, time = Id::TimeLimit, count = Id::CountLimit;
    // String literals are stored as QString by the row's << operator. Other values must have
    // exactly the column's type, hence the int casts on the ids.
    QTest::newRow("empty minutes") << ""
                                   << "0"
                                   << "请键入一个整数。" << int(Id::Minutes) << none;
    // Both fields are bad here, and the message is the one for minutes: they are checked first.
    QTest::newRow("minutes not a number") << "abc"
                                          << ""
                                          << "请键入一个整数。" << int(Id::Minutes) << time;
    // One above the largest accepted value; okAcceptsNumbersAtTheEdges covers 10000 itself.
    QTest::newRow("minutes too many") << "10001"
                                      << "0"
                                      << "“请填入一个在0和10000之间的整数。”" << int(Id::Minutes) << time;
    QTest::newRow("minutes negative") << "-1"
                                      << "0"
                                      << "“请填入一个在0和10000之间的整数。”" << int(Id::Minutes) << none;
    QTest::newRow("empty count") << "5"
                                 << ""
                                 << "请键入一个数。" << int(Id::Count) << count;
    // The count is checked even when the time limit is chosen. Its edit is then disabled, so the
    // focus check is skipped for this row.
    QTest::newRow("empty count, time radio") << "5"
                                             << ""
                                             << "请键入一个数。" << int(Id::Count) << time;
    // The count may have a fraction, so half a unit above 10000 is already out of range.
    QTest::newRow("count too many") << "5"
                                    << "10000.5"
                                    << "“请填入一个在0和10000之间的数字。”" << int(Id::Count) << count;
  }

  void validationRefusesBadNumbers() {
    QFETCH(QString, minutes);
    QFETCH(QString, count);
    QFETCH(QString, message);
    QFETCH(int, focused);
    QFETCH(int, limitRadio);
    CPracticeParamDlg d(WorkingFolder::Current());
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    if (limitRadio) Click(d, limitRadio);
    // The edits are disabled (no limit chosen) and checked all the same.
    static_cast<QLineEdit*>(d.Control(Id::Minutes))->setText(minutes);
    static_cast<QLineEdit*>(d.Control(Id::Count))->setText(count);
    ModalAnswerer answers;
    answers.ThenAcceptMessage();
    Click(d, Id::Ok);
    // Runs the event loop until the box has been recorded. If that never happens the test returns
    // here, before texts[0] is read.
    QTRY_COMPARE(answers.texts.size(), 1);
    QCOMPARE(answers.texts[0], message);
    QCOMPARE(answers.captions[0], QStringLiteral("kt"));
    QVERIFY(d.isVisible());
    // Rejected is also the result of a dialog that has not finished, so together with isVisible()
    // this shows that OK did not close it.
    QCOMPARE(d.result(), int(QDialog::Rejected));
    // A refused edit that is enabled takes the focus; a disabled one cannot.
    if (d.Control(focused)->isEnabled()) QCOMPARE(d.focusWidget(), d.Control(focused));
  }

  void okAcceptsNumbersAtTheEdges() {
    CPracticeParamDlg d(WorkingFolder::Current());
    d.show();
    // The upper bound is inclusive, and a leading space is tolerated.
    static_cast<QLineEdit*>(d.Control(Id::Minutes))->setText(QStringLiteral(" 10000"));
    static_cast<QLineEdit*>(d.Control(Id::Count))->setText(QStringLiteral("12.5"));
    Click(d, Id::CountLimit);
    Click(d, Id::Ok);
    QCOMPARE(d.result(), int(QDialog::Accepted));
    // The minutes are stored although the count limit is the one chosen; limitKind alone tells
    // which number applies.
    QCOMPARE(d.values.timeLimitMinutes, 10000);
    QCOMPARE(d.values.countLimit, 12.5f);
    QCOMPARE(d.values.limitKind, int(kt::kCountLimit));
  }

  void drillWithOrvelShowsTheLowerCaseNote_data() {
    QTest::addColumn<bool>("otherIme");
    QTest::addColumn<bool>("note");
    QTest::newRow("orvel") << false << true;
    QTest::newRow("other input method") << true << false;
  }

  void drillWithOrvelShowsTheLowerCaseNote() {
    QFETCH(bool, otherIme);
    QFETCH(bool, note);
    CPracticeParamDlg d(WorkingFolder::Current());
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    Click(d, Id::Drill);
    // The "orvel" row needs no click for its input method, as that radio button is checked by
    // default.
    if (otherIme) Click(d, Id::OtherIme);
    ModalAnswerer answers;
    if (note) answers.ThenAcceptMessage();
    Click(d, Id::Ok);
    QCOMPARE(d.result(), int(QDialog::Accepted));
    QCOMPARE(answers.texts.size(), note ? 1 : 0);
    if (note) {
      QCOMPARE(answers.captions[0], QStringLiteral("注意"));
      QCOMPARE(answers.texts[0], QStringLiteral("在练习时输入法应为英文输入\n并且是小写状态"));
    }
    QCOMPARE(kt::SettingsFromDialog(d.values).practiceKind, int(kt::kDrillPractice));
  }

  // Rejected is the initial result too, so the visibility check is what proves that the dialog was
  // closed.
  void cancelAndEscapeEndTheDialog() {
    for (bool escape : {false, true}) {
      CPracticeParamDlg d(WorkingFolder::Current());
      d.show();
      QVERIFY(QTest::qWaitForWindowExposed(&d));
      if (escape)
        QTest::keyClick(&d, Qt::Key_Escape);
      else
        Click(d, Id::Cancel);
      QCOMPARE(d.result(), int(QDialog::Rejected));
      QVERIFY(!d.isVisible());
    }
  }

  void browseStoresTheChosenPath() {
    CPracticeParamDlg d(WorkingFolder::Current());
    d.show();
    // Browse is disabled until the custom source is chosen, and Click() fails on a disabled
    // button.
    Click(d, Id::CustomSource);
    static_cast<QLineEdit*>(d.Control(Id::CustomPath))->setText(QStringLiteral("old.txt"));
    // Replaces the file chooser. An empty optional stands for a cancelled choice, which must leave
    // the old path in place.
    d.browseForManuscript = [] { return std::optional<QString>(); };
    Click(d, Id::Browse);
    QCOMPARE(Text(d, Id::CustomPath), QStringLiteral("old.txt"));
    d.browseForManuscript = [] { return std::optional<QString>(QStringLiteral("/tmp/文稿.txt")); };
    Click(d, Id::Browse);
    QCOMPARE(Text(d, Id::CustomPath), QStringLiteral("/tmp/文稿.txt"));
    Click(d, Id::Ok);
    // The non-ASCII name must arrive in the settings as UTF-8 bytes.
    QCOMPARE(kt::SettingsFromDialog(d.values).manuscriptPath, std::string("/tmp/文稿.txt"));
  }

 private:
  // Lives from initTestCase to cleanupTestCase and is null outside that span.
  std::unique_ptr<WorkingFolder> folder_;
};

// Supplies main() with the QApplication that widgets need. The .moc include after it is required
// because a class with Q_OBJECT is defined in a .cpp file.
QTEST_MAIN(ParamDialogTest)
#include "param_dialog_test.moc"
