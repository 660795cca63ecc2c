#pragma once
// The first start's offer: while the working folder holds only the sample
// tables and an input method's table is installed, kt asks before its main
// window whether to import that table, so that a learner practises the real
// codes from the first run.

#include <functional>
#include <string>

#include "core/setup/work_folder.h"

class QWidget;

namespace kt::ui {

// What the offer did.
enum class OfferOutcome { NotOffered, Imported, ImportFailed, Later, Never };

// Makes the offer when it is due on day today (a Julian day) and imports on
// 导入, showing the import's report; env reads the XDG variables that tell
// where the frameworks' tables are. The choice is kept in the working folder.
OfferOutcome OfferImportAtStart(const WorkFolder& folder, const std::function<std::string(const char*)>& env, int today,
                                QWidget* parent = nullptr);

}  // namespace kt::ui
