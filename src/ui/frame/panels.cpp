#include "ui/frame/panels.h"

#include <QLabel>
#include <QStyleOptionFrame>
#include <QTimer>

#include "core/practice/practice_figures.h"
#include "ui/common/view_font.h"

void CFigureField::SetFigure(const QString& text) {
  if (text == this->text()) return;
  setText(text);
  // An edit keeps its cursor after the text and scrolls to it; the figure is
  // read from its first character.
  setCursorPosition(0);
}

QRect CFigureField::TextArea() const {
  QStyleOptionFrame option;
  initStyleOption(&option);
  // The edit keeps two pixels free on either side of its text.
  return style()
      ->subElementRect(QStyle::SE_LineEditContents, &option, this)
      .marginsRemoved(textMargins())
      .adjusted(2, 0, -2, 0);
}

CFigurePanel::CFigurePanel(kt::Panel kind, int widthUnits, int heightUnits, std::initializer_list<Row> rows,
                           QWidget* parent)
    : QWidget(parent), kind_(kind) {
  setFont(kt::ui::DialogFont());
  const kt::DialogBaseUnits base = kt::ui::BaseUnitsOf(font());
  const QSize size = kt::ui::DialogRect(0, 0, widthUnits, heightUnits, base).size();
  int width = size.width();
  std::map<int, int> lineShift;  // by a row's line: how far widened fields moved what follows
  for (const Row& row : rows) {
    int& shift = lineShift[row.dy];
    const QString caption = QString::fromUtf8(row.label);
    auto* label = new QLabel(caption, this);
    label->setGeometry(kt::ui::DialogRect(row.lx, row.ly, row.lw, row.lh, base).translated(shift, 0));
    auto* field = new CFigureField(this);
    field->setGeometry(kt::ui::DialogRect(row.dx, row.dy, row.dw, row.dh, base).translated(shift, 0));
    field->setEnabled(false);
    // Disabled so that it takes no input, yet its figure stays readable.
    QPalette palette = field->palette();
    palette.setColor(QPalette::Disabled, QPalette::Text, palette.color(QPalette::Active, QPalette::Text));
    field->setPalette(palette);
    field->setFrame(row.bordered);
    const QString widest = QString::fromStdString(kt::WidestPanelText(kind, row.id));
    const int needed = field->width() - field->TextArea().width() + field->fontMetrics().horizontalAdvance(widest) + 1;
    if (needed > field->width()) {
      shift += needed - field->width();
      field->resize(needed, field->height());
    }
    width = std::max(width, size.width() + shift);
    field->setAccessibleName(caption);
    field->setObjectName(QStringLiteral("field%1").arg(row.id));
    label->setBuddy(field);
    fields_[row.id] = field;
  }
  setFixedSize(width, size.height());
}

void CFigurePanel::SetText(int id, const QString& text) {
  if (auto it = fields_.find(id); it != fields_.end()) it->second->SetFigure(text);
}

CFigureField* CFigurePanel::Field(int id) const {
  auto it = fields_.find(id);
  return it == fields_.end() ? nullptr : it->second;
}

void CFigurePanel::SetTextSoon(int id, const QString& text) {
  // The figures wait a few milliseconds, well inside one frame of the
  // display: sent at once, their drawing reaches the X server right behind
  // the keystroke's cells, and the server handles both before it tells the
  // screen of the cells (about 1.3 times the time to the screen, against 1.0
  // with the wait).
  if (due_.empty()) QTimer::singleShot(kFiguresAfterCells, Qt::PreciseTimer, this, &CFigurePanel::ShowDue);
  due_[id] = text;
}

void CFigurePanel::ShowDue() {
  const std::map<int, QString> due = std::move(due_);
  due_.clear();
  for (const auto& [id, text] : due) SetText(id, text);
}

QString CFigurePanel::Text(int id) const {
  if (auto it = due_.find(id); it != due_.end()) return it->second;
  auto it = fields_.find(id);
  return it == fields_.end() ? QString() : it->second->text();
}

void FramePanels::SetPanelText(kt::Panel panel, int controlId, const std::string& text) {
  (panel == kt::Panel::Stats ? stats_ : remain_)->SetTextSoon(controlId, QString::fromStdString(text));
}

CFigurePanel* MakeStatsPanel(QWidget* parent) {
  using namespace kt::StatsId;
  auto* panel = new CFigurePanel(kt::Panel::Stats, 87, 358,
                                 {
                                     {"平均速度：", 6, 22, 41, 10, Average, 48, 21, 37, 12, false},
                                     {"瞬时速度：", 6, 35, 40, 10, Instant, 48, 34, 37, 12, false},
                                     {"最高速度：", 6, 63, 40, 10, Top, 48, 62, 37, 12, false},
                                     {"有效字数：", 6, 76, 40, 10, Valid, 48, 75, 37, 12, false},
                                     {"输入字数：", 6, 94, 40, 10, Typed, 48, 93, 37, 12, false},
                                     {"已用时间：", 6, 106, 40, 10, Elapsed, 48, 106, 37, 12, false},
                                     {"总按键数：", 6, 127, 40, 10, Keystrokes, 48, 127, 37, 12, false},
                                     {"每秒按键：", 6, 141, 40, 10, KeysPerSecond, 48, 141, 37, 12, false},
                                 },
                                 parent);
  panel->setObjectName(QStringLiteral("StatsPanel"));
  panel->setAccessibleName(QStringLiteral("StatsPanel"));
  return panel;
}

CFigurePanel* MakeRemainPanel(QWidget* parent) {
  using namespace kt::RemainId;
  auto* panel = new CFigurePanel(kt::Panel::Remain, 140, 26,
                                 {
                                     {"剩余时间:", 1, 8, 39, 9, Time, 41, 6, 26, 12, true},
                                     {"剩余字数:", 68, 8, 37, 9, Count, 106, 6, 26, 12, true},
                                 },
                                 parent);
  panel->setObjectName(QStringLiteral("RemainPanel"));
  panel->setAccessibleName(QStringLiteral("RemainPanel"));
  return panel;
}
