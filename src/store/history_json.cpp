/*
 * Builds each list by appending to a string: an opening bracket, the elements with commas between
 * them, a closing bracket, with texts and keys going through AppendJsonString for their quotes and
 * escapes. The two collecting classes add up repeated entries in sorted maps, so the order of the
 * Add calls does not change the JSON.
 */
#include "store/history_json.h"

#include "core/text/gbk.h"

#include "core/practice/practice_figures.h"

namespace kt {
namespace {

// {"key":n,...}
void AppendCounts(QString& json, const std::map<QString, int>& counts) {
  json += QLatin1Char('{');
  // A flag is needed here because json may already hold text, as it does when AskedItems nests
  // these counts; the test on the size used elsewhere works only for a string begun with its own
  // bracket.
  bool first = true;
  for (const auto& [key, n] : counts) {
    if (!first) json += QLatin1Char(',');
    first = false;
    AppendJsonString(json, key);
    json += QLatin1Char(':');
    json += QString::number(n);
  }
  json += QLatin1Char('}');
}

}  // namespace

void AppendJsonString(QString& json, const QString& text) {
  json += QLatin1Char('"');
  for (const QChar c : text) {
    if (c == QLatin1Char('"') || c == QLatin1Char('\\')) {
      json += QLatin1Char('\\');
      json += c;
    } else if (c.unicode() < 0x20) {
      json += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
    } else {
      json += c;
    }
  }
  json += QLatin1Char('"');
}

QString SpeedSamplesJson(const std::vector<float>& samples) {
  QString json = QStringLiteral("[");
  for (float s : samples) {
    // A size above 1 means that an element already follows the bracket.
    if (json.size() > 1) json += QLatin1Char(',');
    json += QString::fromStdString(FormatOneDecimal(s));
  }
  return json + QLatin1Char(']');
}

QString ItemTimesJson(const std::vector<ItemTime>& times) {
  const auto utf8 = [](const std::string& gbkBytes) { return QString::fromStdString(gbk::ToUtf8(gbkBytes)); };
  QString json = QStringLiteral("{");
  for (const ItemTime& t : times) {
    if (json.size() > 1) json += QLatin1Char(',');
    // The tab between text and code is escaped along with the rest of the string; a reader gets it
    // back on parsing and can split there.
    AppendJsonString(json, t.code.empty() ? utf8(t.text) : utf8(t.text) + QLatin1Char('\t') + utf8(t.code));
    json += QStringLiteral(":[%1,%2]").arg(t.count).arg(t.medianMs);
  }
  return json + QLatin1Char('}');
}

QString KeyTimesJson(const std::vector<KeyTime>& times) {
  QString json = QStringLiteral("{");
  for (const KeyTime& t : times) {
    if (json.size() > 1) json += QLatin1Char(',');
    // The key is a single code point; one above U+FFFF becomes two QChars, which the escaping
    // passes through unchanged.
    AppendJsonString(json, QString::fromUcs4(&t.key, 1));
    json += QStringLiteral(":[%1,%2,%3]").arg(t.count).arg(t.medianMs).arg(t.misses);
  }
  return json + QLatin1Char('}');
}

QString PlacesJson(const QStringList& places) {
  QString json = QStringLiteral("[");
  for (const QString& place : places) {
    if (json.size() > 1) json += QLatin1Char(',');
    AppendJsonString(json, place);
  }
  return json + QLatin1Char(']');
}

QString WrongTexts::Json() const {
  QString json;
  AppendCounts(json, times_);
  return json;
}

QString AskedItems::Json() const {
  QString json = QStringLiteral("{");
  for (const auto& [code, items] : byCode_) {
    if (json.size() > 1) json += QLatin1Char(',');
    AppendJsonString(json, code);
    json += QLatin1Char(':');
    AppendCounts(json, items);
  }
  return json + QLatin1Char('}');
}

}  // namespace kt
