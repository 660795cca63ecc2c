#pragma once
// The lists the history keeps as JSON, written in the one form they are read
// in (texts as UTF-8). They are written as text directly: a run's lists are
// written often and are large, and a JSON document object per list would
// cost more than the rest of the write.

#include <QString>
#include <QStringList>
#include <map>
#include <vector>

namespace kt {

// Appends text to json as a JSON string: in quotes, with quotes, backslashes
// and control characters escaped.
void AppendJsonString(QString& json, const QString& text);

// [60.0,30.5]: one decimal each, as the record window shows them.
QString SpeedSamplesJson(const std::vector<float>& samples);
// The places a miss was found in: ["中间","其中"].
QString PlacesJson(const QStringList& places);

// The wrong answers of a miss: {"text":times}.
class WrongTexts {
 public:
  void Add(const QString& text, int times) { times_[text] += times; }
  QString Json() const;

 private:
  std::map<QString, int> times_;
};

// What a run asked without a miss: {"code":{"item":times asked}}.
class AskedItems {
 public:
  void Add(const QString& item, const QString& code, int asked) { byCode_[code][item] += asked; }
  QString Json() const;

 private:
  std::map<QString, std::map<QString, int>> byCode_;
};

}  // namespace kt
