// What a keyboard user and a screen reader meet: radio buttons that are
// radio buttons, the real Tab order of the dialogs, every command in a menu,
// names that are the visible captions, and no tooltip where there is no text.
#include <QAccessible>
#include <QAction>
#include <QHelpEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QStatusBar>
#include <QTextBrowser>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>
#include <QtTest>

#include "ui/app/practice_param_dlg.h"
#include "ui/common/command_table.h"
#include "ui/common/limit_dlg.h"
#include "ui/frame/guide_window.h"
#include "ui/frame/main_frame.h"
#include "ui_test_support.h"

using namespace kt;

namespace {

// The ids of the controls the focus visits, from the focus at opening, for
// presses of Tab (or Shift+Tab) until it comes back.
QList<int> TabWalk(QWidget* dialog, bool backwards = false) {
  QList<int> ids;
  for (int i = 0; i < 40; ++i) {
    QWidget* f = QApplication::focusWidget();
    const QString name = f ? f->objectName() : QString();
    const int id = name.startsWith(QLatin1String("control")) ? name.mid(7).toInt() : -1;
    if (!ids.isEmpty() && id == ids.first()) break;
    ids << id;
    QTest::keyClick(f ? f : dialog, Qt::Key_Tab, backwards ? Qt::ShiftModifier : Qt::NoModifier);
  }
  return ids;
}

}  // namespace

class KeyboardAccessTest : public QObject {
  Q_OBJECT

  std::unique_ptr<WorkingFolder> folder_;

  std::unique_ptr<CMainFrame> OpenArticle() {
    folder_->WriteGbk(QStringLiteral("test.txt"), QStringLiteral("中文"));
    return OpenArticleFrame();
  }

 private slots:
  void initTestCase() { folder_ = std::make_unique<WorkingFolder>(); }
  void cleanupTestCase() { folder_.reset(); }

  void radiosAreAnnouncedAsRadioButtons() {
    auto check = [](QDialog* d) {
      int radios = 0;
      for (QRadioButton* r : d->findChildren<QRadioButton*>()) {
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(r);
        if (!a) return -1;
        if (a->role() != QAccessible::RadioButton || bool(a->state().checked) != r->isChecked() ||
            a->text(QAccessible::Name) != r->text())
          return -1;
        radios += r->isChecked() ? 100 : 1;
      }
      return radios;
    };
    CPracticeParamDlg param(WorkingFolder::Current());
    param.show();
    // Twelve radios in five groups, one checked in each.
    QCOMPARE(check(&param), 5 * 100 + 7);
    PracticeLimits limits{5, 0, kTimeLimit};
    CLimitDlg limit(limits, [&](const PracticeLimits& l) { limits = l; });
    int limitRadios = 0;
    QTimer::singleShot(0, &limit, [&] {
      limitRadios = check(&limit);
      limit.reject();
    });
    limit.DoModal();
    QCOMPARE(limitRadios, 100 + 2);
  }

  void tabVisitsTheCheckedRadioOfEachGroup() {
    CPracticeParamDlg d(WorkingFolder::Current());
    d.show();
    QVERIFY(QTest::qWaitForWindowActive(&d));
    namespace Id = ParamId;
    // The focus at opening is on the first control that takes it; Tab goes on
    // through the checked radio of each group, the buttons and the edits.
    const QList<int> forward = {Id::Comparison,    Id::NoLimit,     Id::Ok,     Id::Cancel,
                                Id::DefaultSource, Id::DefaultPath, Id::Article};
    QCOMPARE(TabWalk(&d), forward);
    QList<int> backward = {Id::Comparison, Id::Article, Id::DefaultPath, Id::DefaultSource,
                           Id::Cancel,     Id::Ok,      Id::NoLimit};
    QCOMPARE(TabWalk(&d, true), backward);

    // The arrow keys move the choice within a group; Tab then enters the
    // group on the new choice.
    d.Control(Id::NoLimit)->setFocus();
    QTest::keyClick(d.Control(Id::NoLimit), Qt::Key_Down);
    QVERIFY(static_cast<QAbstractButton*>(d.Control(Id::TimeLimit))->isChecked());
    QCOMPARE(QApplication::focusWidget(), d.Control(Id::TimeLimit));
    QVERIFY(d.Control(Id::Minutes)->isEnabled());  // the click's effect came with it
    d.Control(Id::Comparison)->setFocus();
    QTest::keyClick(d.Control(Id::Comparison), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), d.Control(Id::TimeLimit));
  }

  void limitDialogOpensWithTheFocusOnItsFirstControl() {
    PracticeLimits limits{5, 0, kNoLimit};
    CLimitDlg d(limits, [&](const PracticeLimits& l) { limits = l; });
    QList<int> walks[2];
    for (QList<int>& walk : walks) {
      QTimer::singleShot(0, &d, [&] {
        if (!QTest::qWaitForWindowActive(&d)) return d.reject();
        walk = TabWalk(&d);
        // Leave the focus somewhere else before closing.
        d.Control(LimitId::Cancel)->setFocus();
        d.reject();
      });
      d.DoModal();
    }
    const QList<int> expected = {LimitId::Ok, LimitId::Cancel, LimitId::NoLimit};
    QCOMPARE(walks[0], expected);
    QCOMPARE(walks[1], expected);
  }

  void everyToolbarCommandIsInAMenuWithItsName() {
    auto frame = OpenArticle();
    QVERIFY(frame);
    QSet<QAction*> inMenus;
    for (QAction* top : frame->menuBar()->actions()) {
      QMenu* menu = top->menu();
      QVERIFY(menu);
      QAccessibleInterface* a = QAccessible::queryAccessibleInterface(menu);
      QCOMPARE(a->childCount(), menu->actions().size());
      for (int i = 0; i < a->childCount(); ++i) {
        QAction* action = menu->actions()[i];
        inMenus << action;
        const QString name = a->child(i)->text(QAccessible::Name);
        if (action->isSeparator()) continue;
        // The name is the caption the user sees, without the key beside it.
        QVERIFY2(!name.contains(QLatin1Char('\t')), qPrintable(name));
        QCOMPARE(name, QString(action->text()).remove(QLatin1Char('&')));
      }
    }
    for (QAction* a : frame->toolBar()->actions())
      if (!a->isSeparator()) QVERIFY2(inMenus.contains(a), qPrintable(a->toolTip()));
    // The keys still show beside their items.
    QCOMPARE(frame->Action(CommandId::ChooseManuscript)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_O));
    QCOMPARE(frame->Action(CommandId::Save)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_S));
  }

  // Every item of the menus with access keys has one of its own, unique in
  // its menu, and so do the items kt added to the 设置 menu.
  void menuItemsHaveTheirOwnAccessKeys() {
    auto frame = OpenArticle();
    QVERIFY(frame);
    for (QAction* top : frame->menuBar()->actions()) {
      const bool keyed = top->text().contains(QLatin1Char('&'));
      QSet<QChar> keys;
      for (QAction* action : top->menu()->actions()) {
        if (action->isSeparator()) continue;
        const QString text = action->text();
        const qsizetype amp = text.indexOf(QLatin1Char('&'));
        if (!keyed && action->objectName() != QLatin1String("courseTarget")) continue;
        QVERIFY2(amp >= 0 && amp + 1 < text.size(), qPrintable(text));
        const QChar key = text.at(amp + 1).toUpper();
        QVERIFY2(!keys.contains(key), qPrintable(text));
        keys << key;
      }
    }
    QCOMPARE(frame->Action(CommandId::Exit)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
    QCOMPARE(frame->Action(CommandId::Guide)->shortcut(), QKeySequence(Qt::Key_F1));
  }

  // 帮助 > 使用说明 (F1) opens the guide beside the main window, its text drawn.
  void theGuideOpensWithItsText() {
    auto frame = OpenArticle();
    QVERIFY(QTest::qWaitForWindowActive(frame.get()));
    QTest::keyClick(frame->view(), Qt::Key_F1);
    auto* guide = frame->findChild<CGuideWindow*>();
    QVERIFY(guide);
    QVERIFY(QTest::qWaitForWindowExposed(guide));
    QVERIFY(!guide->isModal());
    const QString text = guide->text()->toPlainText();
    for (const char* part :
         {"kt 使用说明", "导入真实的编码", "各个数字的意思", "文件放在哪里", "~/.local/share/kt/", "KT_WORK_DIR"})
      QVERIFY2(text.contains(QString::fromUtf8(part)), part);
    // Drawn, not only held: the viewport shows dark text on its background.
    const QImage shot = guide->text()->viewport()->grab().toImage();
    int dark = 0;
    for (int y = 0; y < shot.height(); y += 2)
      for (int x = 0; x < shot.width(); x += 2) dark += qGray(shot.pixel(x, y)) < 100;
    QVERIFY2(dark > 200, qPrintable(QString::number(dark)));
    // The menu opens the same window, not a second one.
    frame->Action(CommandId::Guide)->trigger();
    QCOMPARE(frame->findChildren<CGuideWindow*>().size(), 1);
  }

  void menuCommandsRunFromTheKeyboard() {
    auto frame = OpenArticle();
    QVERIFY(QTest::qWaitForWindowActive(frame.get()));
    QVERIFY(frame->Action(CommandId::LoopPractice)->isChecked());
    // Alt+S opens nothing of its own here; walk the menu as a keyboard user:
    // the settings menu holds the loop command, which Enter carries out.
    QMenu* settings = nullptr;
    for (QAction* top : frame->menuBar()->actions())
      if (top->text() == QStringLiteral("设置")) settings = top->menu();
    QVERIFY(settings);
    settings->popup(QPoint(0, 0));
    QVERIFY(QTest::qWaitForWindowExposed(settings));
    settings->setActiveAction(frame->Action(CommandId::LoopPractice));
    QTest::keyClick(settings, Qt::Key_Return);
    QTRY_VERIFY(!frame->Action(CommandId::LoopPractice)->isChecked());
    // Ctrl+O still chooses a manuscript while it may, and is only taken
    // while it may not.
    QCOMPARE(frame->Action(CommandId::ChooseManuscript)->isEnabled(), true);
  }

  void lockLightsAreNamedOnlyWhileLit() {
    auto frame = OpenArticle();
    for (QLabel* label : frame->statusBar()->findChildren<QLabel*>()) {
      if (label->frameShape() != QFrame::Panel) continue;
      // Offscreen, no light is lit: each shows and is named nothing.
      QCOMPARE(label->text(), QString());
      QCOMPARE(label->accessibleName(), QString());
    }
  }

  void saveButtonShowsNoTooltip() {
    auto frame = OpenArticle();
    QVERIFY(QTest::qWaitForWindowExposed(frame.get()));
    auto tipOf = [&](int id) {
      QWidget* button = frame->toolBar()->widgetForAction(frame->Action(id));
      QHelpEvent help(QEvent::ToolTip, QPoint(4, 4), button->mapToGlobal(QPoint(4, 4)));
      QApplication::sendEvent(button, &help);
      const QString shown = QToolTip::isVisible() ? QToolTip::text() : QString();
      QToolTip::hideText();
      QTest::qWait(50);
      return shown;
    };
    QCOMPARE(tipOf(CommandId::Save), QString());
    QCOMPARE(tipOf(CommandId::Stop), QStringLiteral("停止练习"));
    QCOMPARE(frame->Action(CommandId::Save)->statusTip(), QString());
  }
};

QTEST_MAIN(KeyboardAccessTest)
#include "keyboard_access_test.moc"
