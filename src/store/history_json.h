#pragma once
// The lists the history keeps as JSON, written in the one form they are read
// in (texts as UTF-8). They are written as text directly: a run's lists are
// written often and are large, and a JSON document object per list would
// cost more than the rest of the write.

#include <QString>
#include <QStringList>
#include <map>
#include <string>
#include <vector>

#include "core/record/typing_figures.h"

namespace kt {

// Appends text to json as a JSON string: in quotes, with quotes, backslashes
// and control characters escaped.
void AppendJsonString(QString& json, const QString& text);

// [60.0,30.5]: one decimal each, as the record window shows them.
QString SpeedSamplesJson(const std::vector<float>& samples);
// The places a miss was found in: ["中间","其中"].
QString PlacesJson(const QStringList& places);

// The times of a run's characters (article) or entries (drill), in their
// order (slowest first): {"item":[count,median ms]}, an entry as
// "text\tcode". Texts GBK, written as UTF-8.
QString ItemTimesJson(const std::vector<ItemTime>& times);
// The times of a run's keys: {"a":[count,median ms,misses]}, Backspace as
// "\b"; a median of -1 for a key without a timed press.
QString KeyTimesJson(const std::vector<KeyTime>& times);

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
