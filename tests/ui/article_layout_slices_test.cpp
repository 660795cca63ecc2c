// The rows of a long manuscript laid out in slices while the view is already
// shown: typing, paging, a new size, a new mode and a stop while the slices
// still run. Each view laid out in slices is checked against a view of the
// same material laid out at once: the same rows, the same pager, the same
// picture.
#include <QScrollBar>
#include <QtTest>

#include "core/article/article_layout.h"
#include "core/material/kt_doc.h"
#include "core/text/gbk.h"
#include "ui/article/kt_view.h"
#include "ui/common/command_table.h"
#include "ui_test_support.h"

using namespace kt;

class ArticleLayoutSlicesTest : public QObject {
  Q_OBJECT

  std::unique_ptr<WorkingFolder> folder_;

  // About 60 KB of Chinese text with ASCII words, spaces and commas.
  static QString Manuscript() {
    QString text;
    for (int i = 0; i < 1500; ++i) text += QStringLiteral("晋太元中, 武陵人捕鱼为业 word%1。\r\n").arg(i);
    return text;
  }
  static PracticeSettings Settings(int mode, int limitKind = kNoLimit, int count = 0) {
    PracticeSettings s;
    s.limitKind = limitKind;
    s.countLimit = static_cast<float>(count);
    s.entryMode = mode;
    s.manuscriptPath = "test.txt";
    return s;
  }
  // The view alone, shown at size, its rows laid out in slices of the given
  // bytes (none: all at once, the first slice being larger than the text).
  // Nothing runs the event loop here, so the later slices wait for the test.
  static std::unique_ptr<ArticleViewAlone> Open(const PracticeSettings& s, QSize size, std::size_t first = 0,
                                                std::size_t later = 0) {
    auto alone = std::make_unique<ArticleViewAlone>();
    alone->doc = std::make_unique<CKtDoc>(s, alone->host, WorkingFolder::Current());
    if (!alone->doc->OnNewDocument()) return nullptr;
    alone->view = std::make_unique<CKtView>(*alone->doc, s, alone->panels);
    if (first) alone->view->scroller().SetLayoutSlices(first, later);
    alone->view->OnInitialUpdate();
    alone->view->resize(size);
    alone->view->show();
    return alone;
  }
  static QImage Grab(CKtView* view) { return view->viewport()->grab().toImage(); }
  // What the view shows but the pager's bar, whose thumb stands among the
  // rows laid out so far until all are.
  static QImage Cells(CKtView* view) {
    const QImage all = Grab(view);
    return view->rowScrollBar()->isVisible() ? all.copy(0, 0, all.width() - kRowScrollBarWidth, all.height()) : all;
  }
  static std::vector<std::size_t> Starts(const RowStarts& rows) {
    std::vector<std::size_t> starts;
    for (std::size_t r = 0; r <= rows.Count(); ++r) starts.push_back(rows.Start(r));
    return starts;
  }
  // The slices left run; then both views have the same rows and pager.
  static bool SameWhenLaidOut(CKtView* sliced, CKtView* whole) {
    if (!QTest::qWaitFor([sliced] { return !sliced->scroller().LayingOut(); }, 20000)) return false;
    const Pager &a = sliced->pager(), &b = whole->pager();
    return sliced->scroller().rows().Complete() &&
           Starts(sliced->scroller().rows()) == Starts(whole->scroller().rows()) &&
           a.manuscriptTopRow == b.manuscriptTopRow && a.typedTopRow == b.typedTopRow &&
           a.manuscriptRowCount == b.manuscriptRowCount && a.typedRowCount == b.typedRowCount;
  }
  static void Type(CKtView* view, const std::string& gbk) {
    // One byte a character of the manuscript's ASCII, a commit for the rest.
    for (std::size_t i = 0; i < gbk.size();) {
      const std::size_t w = gbk::CharWidthAt(gbk, i);
      if (w == 1)
        QTest::keyClick(view, gbk[i]);
      else
        CommitText(view, QString::fromStdString(gbk::ToUtf8(gbk.substr(i, w))));
      i += w;
    }
  }

 private slots:
  void initTestCase() {
    folder_ = std::make_unique<WorkingFolder>();
    folder_->WriteGbk(QStringLiteral("test.txt"), Manuscript());
  }
  void cleanupTestCase() { folder_.reset(); }

  void theFirstSliceShowsTheFirstScreenAndTheRestFollows() {
    auto sliced = Open(Settings(kComparisonMode), {600, 400}, 64, 512);
    auto whole = Open(Settings(kComparisonMode), {600, 400});
    QVERIFY(sliced && whole);
    CKtView* view = sliced->view.get();
    QVERIFY(view->scroller().LayingOut());
    QVERIFY(!whole->view->scroller().LayingOut());
    // The screen's rows only, not the text's.
    QVERIFY(view->scroller().rows().LaidOut() < view->typingState().manuscript().size() / 10);
    QCOMPARE(Grab(view), Grab(whole->view.get()));
    QVERIFY(SameWhenLaidOut(view, whole->view.get()));
  }

  void typingBeyondTheLaidOutRows() {
    for (int mode : {kComparisonMode, kManuscriptMode}) {
      auto sliced = Open(Settings(mode), {600, 400}, 64, 512);
      auto whole = Open(Settings(mode), {600, 400});
      QVERIFY(sliced && whole);
      CKtView* view = sliced->view.get();
      const std::string& manuscript = view->typingState().manuscript();
      const std::size_t laid = view->scroller().rows().LaidOut();
      // Past the rows laid out and past the first page, with a wrong letter.
      const std::string typed = manuscript.substr(0, laid + 900) + "x";
      Type(view, typed);
      Type(whole->view.get(), typed);
      QVERIFY2(view->scroller().LayingOut(), "the slices ran out before the test could type past them");
      QCOMPARE(view->TypedCellPos(typed.size()), whole->view->TypedCellPos(typed.size()));
      QCOMPARE(view->pager().typedTopRow, whole->view->pager().typedTopRow);
      QCOMPARE(view->verticalScrollBar()->value(), whole->view->verticalScrollBar()->value());
      QCOMPARE(Cells(view), Cells(whole->view.get()));
      QVERIFY(SameWhenLaidOut(view, whole->view.get()));
      QCOMPARE(Grab(view), Grab(whole->view.get()));
    }
  }

  void pagingPastTheLaidOutRows() {
    auto sliced = Open(Settings(kManuscriptMode), {600, 400}, 64, 512);
    auto whole = Open(Settings(kManuscriptMode), {600, 400});
    QVERIFY(sliced && whole);
    CKtView* view = sliced->view.get();
    // Page and row down with the pager's bar, with nothing painted between.
    for (int i = 0; i < 30; ++i)
      for (CKtView* v : {view, whole->view.get()})
        v->rowScrollBar()->triggerAction(i % 3 ? QAbstractSlider::SliderPageStepAdd
                                               : QAbstractSlider::SliderSingleStepAdd);
    for (CKtView* v : {view, whole->view.get()}) v->scroller().Scroll(ScrollRequest::PageDown);
    QVERIFY(view->scroller().LayingOut());
    QCOMPARE(view->pager().manuscriptTopRow, whole->view->pager().manuscriptTopRow);
    QVERIFY(view->pager().manuscriptTopRow > 150);
    // The thumb stands among the rows laid out so far.
    QCOMPARE(view->rowScrollBar()->value(), view->pager().manuscriptTopRow * 800 / view->pager().manuscriptRowCount);
    QVERIFY(view->rowScrollBar()->value() > whole->view->rowScrollBar()->value());
    // Once all are there, it stands where the view laid out at once has it.
    QVERIFY(SameWhenLaidOut(view, whole->view.get()));
    QCOMPARE(view->rowScrollBar()->value(), whole->view->rowScrollBar()->value());
    QCOMPARE(Grab(view), Grab(whole->view.get()));

    // The thumb dragged to the end while the rows are still coming goes to
    // the last row laid out, and follows the rows that arrive after.
    auto dragged = Open(Settings(kManuscriptMode), {600, 400}, 64, 512);
    CKtView* drag = dragged->view.get();
    drag->rowScrollBar()->setSliderPosition(800);
    drag->rowScrollBar()->triggerAction(QAbstractSlider::SliderMove);
    QCOMPARE(drag->pager().manuscriptTopRow, drag->pager().manuscriptRowCount);
    const int early = drag->pager().manuscriptTopRow;
    QVERIFY(drag->scroller().LayingOut());
    // While the mouse holds it, the thumb stays under the mouse.
    drag->rowScrollBar()->setSliderDown(true);
    QVERIFY(QTest::qWaitFor([drag] { return drag->pager().manuscriptRowCount > 2 * drag->pager().manuscriptTopRow; }));
    QCOMPARE(drag->rowScrollBar()->value(), 800);
    drag->rowScrollBar()->setSliderDown(false);
    QCOMPARE(drag->rowScrollBar()->value(), early * 800 / drag->pager().manuscriptRowCount);
    QVERIFY(QTest::qWaitFor([drag] { return !drag->scroller().LayingOut(); }, 20000));
    QCOMPARE(drag->pager().manuscriptTopRow, early);
    QCOMPARE(drag->pager().manuscriptRowCount, whole->view->pager().manuscriptRowCount);
    QCOMPARE(drag->rowScrollBar()->value(), early * 800 / drag->pager().manuscriptRowCount);
  }

  void aNewSizeOrModeWhileLayingOut() {
    // Another width, another mode, free mode and back: the rows start anew
    // for the new width each time and end as the rows laid out at once.
    const struct {
      const char* what;
      std::function<void(CKtView*)> change;
    } cases[] = {
        {"a narrower view", [](CKtView* v) { v->resize(450, 300); }},
        {"a wider view", [](CKtView* v) { v->resize(900, 500); }},
        {"manuscript mode", [](CKtView* v) { v->UseManuscriptMode(); }},
        {"free mode and back", [](CKtView* v) { v->UseFreeMode(), v->UseComparisonMode(); }},
    };
    for (const auto& c : cases) {
      auto sliced = Open(Settings(kComparisonMode), {600, 400}, 64, 512);
      auto whole = Open(Settings(kComparisonMode), {600, 400});
      QVERIFY(sliced && whole);
      CKtView* view = sliced->view.get();
      for (CKtView* v : {view, whole->view.get()}) Type(v, view->typingState().manuscript().substr(0, 30));
      // Some slices, not all.
      QVERIFY(QTest::qWaitFor([view] { return view->scroller().rows().LaidOut() > 4096; }, 20000));
      QVERIFY2(view->scroller().LayingOut(), c.what);
      c.change(view);
      c.change(whole->view.get());
      QCOMPARE(view->layout().charsPerRow, whole->view->layout().charsPerRow);
      QCOMPARE(view->size(), whole->view->size());
      Type(view, "ab");
      Type(whole->view.get(), "ab");
      QVERIFY2(view->scroller().LayingOut(), c.what);
      QVERIFY2(view->scroller().rows().LaidOut() < 4096, c.what);
      QVERIFY2(Cells(view) == Cells(whole->view.get()), c.what);
      QVERIFY2(SameWhenLaidOut(view, whole->view.get()), c.what);
      QVERIFY2(Grab(view) == Grab(whole->view.get()), c.what);
    }
  }

  void aStopWhileLayingOut() {
    // A count limit of five characters stops the run at the fifth, with the
    // report; the rows go on being laid out, and the view can go at once.
    auto sliced = Open(Settings(kComparisonMode, kCountLimit, 5), {600, 400}, 64, 64);
    auto whole = Open(Settings(kComparisonMode, kCountLimit, 5), {600, 400});
    QVERIFY(sliced && whole);
    CKtView* view = sliced->view.get();
    const std::string five = view->typingState().manuscript().substr(0, 10);
    for (CKtView* v : {view, whole->view.get()}) {
      ModalAnswerer report;
      report.ThenAcceptMessage();
      Type(v, five.substr(0, 8));
      QVERIFY(v->practice().run().IsRunning());
      QCOMPARE(v->scroller().LayingOut(), v == view);
      Type(v, five.substr(8));
      QTRY_COMPARE(report.pending(), 0);
      QVERIFY(!v->practice().run().IsRunning());
    }
    QCOMPARE(view->pager().typedRowCount, 0);
    QCOMPARE(Grab(view), Grab(whole->view.get()));
    QVERIFY(SameWhenLaidOut(view, whole->view.get()));

    auto gone = Open(Settings(kComparisonMode), {600, 400}, 64, 64);
    QVERIFY(gone->view->scroller().LayingOut());
    gone->view.reset();
    QTest::qWait(20);
  }
};

QTEST_MAIN(ArticleLayoutSlicesTest)
#include "article_layout_slices_test.moc"
