#pragma once
// The short-code and phrase drill view. For now it shows how many entries the
// selected code tables gave; the drill itself is built on top of it.

#include "frame/practice_view.h"

namespace kt {
class CKtDoc;
}

class CProExerciseView : public PracticeView {
  Q_OBJECT

 public:
  explicit CProExerciseView(kt::CKtDoc& doc, QWidget* parent = nullptr);
  void OnInitialUpdate() override;
  void OnUpdate() override;
  CommandState QueryCommand(int id) const override;
  void RunCommand(int id) override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  kt::CKtDoc& doc_;
};
