#include "store/history_json.h"

#include <QJsonArray>
#include <QJsonDocument>

#include "core/practice/practice_figures.h"

namespace kt {
namespace {

template <class Json>
QString Compact(const Json& json) {
  return QString::fromUtf8(QJsonDocument(json).toJson(QJsonDocument::Compact));
}

}  // namespace

QString SpeedSamplesJson(const std::vector<float>& samples) {
  QStringList parts;
  for (float s : samples) parts << QString::fromStdString(FormatOneDecimal(s));
  return QLatin1Char('[') + parts.join(QLatin1Char(',')) + QLatin1Char(']');
}

QString PlacesJson(const QStringList& places) { return Compact(QJsonArray::fromStringList(places)); }

void WrongTexts::Add(const QString& text, int times) { times_.insert(text, times_.value(text).toInt() + times); }

QString WrongTexts::Json() const { return Compact(times_); }

void AskedItems::Add(const QString& item, const QString& code, int asked) {
  QJsonObject& items = byCode_[code];
  items.insert(item, items.value(item).toInt() + asked);
}

QString AskedItems::Json() const {
  QJsonObject json;
  for (auto it = byCode_.begin(); it != byCode_.end(); ++it) json.insert(it.key(), it.value());
  return Compact(json);
}

}  // namespace kt
