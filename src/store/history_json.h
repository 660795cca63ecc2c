#pragma once
// The lists the history keeps as JSON, in the one form they are written in
// (texts as UTF-8).

#include <QJsonObject>
#include <QMap>
#include <QString>
#include <QStringList>
#include <vector>

namespace kt {

// [60.0,30.5]: one decimal each, as the record window shows them.
QString SpeedSamplesJson(const std::vector<float>& samples);
// The places a miss was found in: ["中间","其中"].
QString PlacesJson(const QStringList& places);

// The wrong answers of a miss: {"text":times}.
class WrongTexts {
 public:
  void Add(const QString& text, int times);
  QString Json() const;

 private:
  QJsonObject times_;
};

// What a run asked without a miss: {"code":{"item":times asked}}.
class AskedItems {
 public:
  void Add(const QString& item, const QString& code, int asked);
  QString Json() const;

 private:
  QMap<QString, QJsonObject> byCode_;
};

}  // namespace kt
