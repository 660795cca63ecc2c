#include "store/history_json.h"

#include <QJsonDocument>
#include <QStringList>

#include "core/practice/practice_figures.h"

namespace kt {

QString SpeedSamplesJson(const std::vector<float>& samples) {
  QStringList parts;
  for (float s : samples) parts << QString::fromStdString(FormatOneDecimal(s));
  return QLatin1Char('[') + parts.join(QLatin1Char(',')) + QLatin1Char(']');
}

QJsonArray AskedItemJson(const QString& item, const QString& code, int asked) { return {item, code, asked}; }

QString JsonText(const QJsonArray& array) {
  return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

}  // namespace kt
