#pragma once
// The lists the history keeps as JSON arrays on a run, in the one form they
// are written in.

#include <QJsonArray>
#include <QString>
#include <vector>

namespace kt {

// [60.0,30.5]: one decimal each, as the record window shows them.
QString SpeedSamplesJson(const std::vector<float>& samples);
// One item a run asked without a miss: [item, code, times asked].
QJsonArray AskedItemJson(const QString& item, const QString& code, int asked);
// The compact text of an array.
QString JsonText(const QJsonArray& array);

}  // namespace kt
