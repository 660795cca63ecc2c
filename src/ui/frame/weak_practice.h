#pragma once
// The commands that practise what the user is weak at: a manuscript of the
// most-missed characters in their places or of the slowest characters
// (article), or a drill of the most-missed or the slowest entries (drill).

#include <QString>
#include <optional>

#include "core/history/miss_history.h"

class PracticeView;
class QWidget;

namespace kt {
class CKtDoc;
}  // namespace kt

// The manuscripts written for the article practice, in the working folder.
inline const QString kWeakManuscriptName = QStringLiteral("易错字词.txt");
inline const QString kSlowManuscriptName = QStringLiteral("最慢字词.txt");

// How many of the weak items to practise; nullopt on Cancel.
std::optional<int> AskWeakItemCount(QWidget* parent, int practiceKind, kt::WeakKind kind = kt::WeakKind::MostMissed);

// Asks how many items, then opens the manuscript or starts the drill on
// them. Says so when the history has nothing of the kind to practise.
void PracticeWeakItems(QWidget* parent, kt::CKtDoc& doc, PracticeView& view, kt::MissHistory& history, int practiceKind,
                       kt::WeakKind kind = kt::WeakKind::MostMissed);
