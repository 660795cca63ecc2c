#pragma once
// The two panels of practice figures: StatsPanel at the right edge and
// RemainPanel under the toolbar. Views write their texts by control id.

#include <QWidget>
#include <map>

#include "practice/panel_sink.h"

class QLineEdit;

// One panel: labels with display fields, placed in dialog units.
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
  CFigurePanel(int widthUnits, int heightUnits, std::initializer_list<Row> rows, QWidget* parent = nullptr);
  void SetText(int id, const QString& text);
  QString Text(int id) const;

 private:
  std::map<int, QLineEdit*> fields_;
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
