#pragma once
// What the main frame needs of the practice view that fills it.

#include <QAbstractScrollArea>

class PracticeView : public QAbstractScrollArea {
  Q_OBJECT

 public:
  using QAbstractScrollArea::QAbstractScrollArea;
  // After the document loaded its material: take it over.
  virtual void OnInitialUpdate() = 0;
  // The document's material changed.
  virtual void OnUpdate() = 0;
};
