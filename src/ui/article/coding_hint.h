#pragma once
// The coding coach beside the article view: the best keying of the
// manuscript over the code tables in the working folder, computed in the
// background whenever the manuscript changes, and the lines it gives the
// status bar (the best entry at the caret, and keys per character after a
// run against the fewest possible).

#include <QFutureWatcher>
#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/coach/best_keying.h"
#include "core/material/manuscript.h"

class CodingHint : public QObject {
  Q_OBJECT

 public:
  explicit CodingHint(QObject* parent = nullptr);
  ~CodingHint() override;

  // A new manuscript (GBK): its keying over the code tables of the working
  // folder is computed anew in the background.
  void SetManuscript(kt::SharedText manuscript, const kt::WorkFolder& folder);
  // Waits for the keying in progress (tests, and a view going away).
  void WaitForKeying();
  bool ready() const { return result_ != nullptr; }

  // The status line for a caret at typed byte pos.
  QString HintAt(std::size_t pos) const;
  // After a run: the fewest keys per character for the text typed (the
  // first typedBytes of the manuscript, or the whole of it when at least one
  // pass was completed); none without tables or typed characters.
  std::optional<double> BestKeysPerChar(std::size_t typedBytes, bool passCompleted) const;
  // After a run: keys per character typed against the fewest keys per
  // character for the text typed. Empty without tables or typed characters.
  QString AfterRunLine(int keystrokes, double typedChars, std::size_t typedBytes, bool passCompleted) const;
  // After a run: the entries of the last pass where the most keys above the
  // fewest went, at most limit; none without tables.
  std::vector<kt::Overspend> Costliest(const std::vector<std::uint16_t>& keysAtByte, std::size_t limit) const;
  // The same, one line each ("山水 ijkl：10 键，最少 4 键"), at most limit.
  QStringList CostliestEntries(const std::vector<std::uint16_t>& keysAtByte, std::size_t limit) const;

 signals:
  // The keying of the current manuscript is ready.
  void keyingReady();

 private:
  struct Result;
  std::shared_ptr<const Result> result_;
  QFutureWatcher<std::shared_ptr<const Result>> watcher_;
};
