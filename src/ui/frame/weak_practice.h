#pragma once
// The command that practises what the user got wrong: a manuscript of the
// most-missed characters in their places (article), or a drill of the
// most-missed entries (drill).

#include <QString>
#include <optional>

class PracticeView;
class QWidget;

namespace kt {
class CKtDoc;
class MissHistory;
}  // namespace kt

// The manuscript written for the article practice, in the working folder.
inline const QString kWeakManuscriptName = QStringLiteral("易错字词.txt");

// How many of the most-missed items to practise; nullopt on Cancel.
std::optional<int> AskWeakItemCount(QWidget* parent, int practiceKind);

// Asks how many items, then opens the manuscript or starts the drill on
// them. Says so when the history has nothing missed to practise.
void PracticeWeakItems(QWidget* parent, kt::CKtDoc& doc, PracticeView& view, kt::MissHistory& history,
                       int practiceKind);
