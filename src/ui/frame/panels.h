#pragma once
// The two panels of practice figures: StatsPanel at the right edge and
// RemainPanel under the toolbar. Views write their texts by control id.

#include <QLineEdit>
#include <QWidget>
#include <chrono>
#include <map>

#include "core/practice/panel_sink.h"

// A display field of a panel: a disabled edit that shows its figure from the
// first character on.
class CFigureField : public QLineEdit {
  Q_OBJECT

 public:
  using QLineEdit::QLineEdit;
  // Shows text; a figure that did not change is not written again, so an
  // unchanged field costs nothing per key.
  void SetFigure(const QString& text);
  // Where the text is drawn, inside the frame and the edit's margins.
  QRect TextArea() const;
};

// One panel: labels with display fields, placed in dialog units. A field too
// narrow for the widest figure it can be given is widened, and what stands
// to its right on the same line moves along.
class CFigurePanel : public QWidget {
  Q_OBJECT

 public:
  struct Row {
    const char* label;
    int lx, ly, lw, lh;  // label place, dialog units
    int id;
    int dx, dy, dw, dh;  // display place
    bool bordered;
  };
  CFigurePanel(kt::Panel kind, int widthUnits, int heightUnits, std::initializer_list<Row> rows,
               QWidget* parent = nullptr);
  // Shows text in field id now.
  void SetText(int id, const QString& text);
  // Shows text in field id kFiguresAfterCells after the first of a row of
  // such writes: a keystroke's own cells reach the screen first, its figures
  // right after.
  void SetTextSoon(int id, const QString& text);
  static constexpr std::chrono::milliseconds kFiguresAfterCells{4};
  // The field's figure, also one that is still to be shown.
  QString Text(int id) const;
  CFigureField* Field(int id) const;
  kt::Panel kind() const { return kind_; }

 private:
  void ShowDue();

  kt::Panel kind_;
  std::map<int, CFigureField*> fields_;
  std::map<int, QString> due_;
};

// Routes panel writes to the two panels.
class FramePanels : public kt::PanelSink {
 public:
  FramePanels(CFigurePanel* stats, CFigurePanel* remain) : stats_(stats), remain_(remain) {}
  void SetPanelText(kt::Panel panel, int controlId, const std::string& text) override;

 private:
  CFigurePanel* stats_;
  CFigurePanel* remain_;
};

CFigurePanel* MakeStatsPanel(QWidget* parent);
CFigurePanel* MakeRemainPanel(QWidget* parent);
