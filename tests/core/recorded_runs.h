#pragma once
// A run observer for tests: keeps every record it is told of, and finds an
// item's tally by its UTF-8 text.

#include <string>
#include <vector>

#include "core/record/run_record.h"
#include "core/text/gbk.h"

namespace kt {

struct RecordedRuns : RunObserver {
  std::vector<RunRecord> runs;
  void RunFinished(const RunRecord& run) override { runs.push_back(run); }

  static const MissTally* Find(const RunRecord& run, const std::string& utf8Item) {
    for (const MissTally& t : run.tallies)
      if (t.item == gbk::FromUtf8(utf8Item)) return &t;
    return nullptr;
  }
};

}  // namespace kt
