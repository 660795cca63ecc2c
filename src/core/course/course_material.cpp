/*
 * Turns imported tables into a ranked course and carries a learner's progress over to a rebuilt
 * one. BuildCourse gathers each text's code, then its rank from the source, joins the two by GBK
 * text and sorts. Entries, ids, states and retired flags are parallel arrays, so an index means
 * the same item in each. MergeCourse replaces the provisional ids, and takes over a stored state
 * only where code and text both match.
 */
#include "core/course/course_material.h"

#include <algorithm>
#include <numeric>
#include <unordered_map>

namespace kt {

Course BuildCourse(const SourceTable& source, const ImportedTables& tables, std::string name, std::string path) {
  // Each text's shortest code in the tables; the first of equal length.
  std::unordered_map<std::string, std::string> codeOf;
  for (const CodeEntryArray& table : tables.tables)
    for (const CodeEntry& e : table) {
      auto [it, added] = codeOf.try_emplace(e.text, e.code);
      if (!added && e.code.size() < it->second.size()) it->second = e.code;
    }
  // Each text's place in the source and its highest frequency.
  struct Rank {
    std::size_t first = 0;
    double frequency = -1;
  };
  std::unordered_map<std::string, Rank> rankOf;
  std::string gbkText;
  for (std::size_t i = 0; i < source.entries.size(); ++i) {
    std::size_t characters = 0;
    Exclusion why{};
    if (!ToDrillText(source.entries[i].text, gbkText, characters, why) || !codeOf.contains(gbkText)) continue;
    auto [it, added] = rankOf.try_emplace(gbkText, Rank{i, source.entries[i].frequency});
    // A repeated text keeps its first place but its best frequency: places 2 and 7 with
    // frequencies 5 and 9 rank as place 2, frequency 9.
    if (!added) it->second.frequency = std::max(it->second.frequency, source.entries[i].frequency);
  }
  Course course;
  course.name = std::move(name);
  course.source = std::move(path);
  std::vector<const std::pair<const std::string, std::string>*> texts;
  texts.reserve(codeOf.size());
  for (const auto& entry : codeOf) texts.push_back(&entry);
  // A text without a rank sorts by frequency -1 and the last possible place, so behind ranked ones
  // of equal frequency.
  auto rank = [&](const std::string& text) { return rankOf.contains(text) ? rankOf.at(text) : Rank{SIZE_MAX, -1}; };
  std::sort(texts.begin(), texts.end(), [&](const auto* a, const auto* b) {
    const Rank ra = rank(a->first), rb = rank(b->first);
    if (ra.frequency != rb.frequency) return ra.frequency > rb.frequency;
    if (ra.first != rb.first) return ra.first < rb.first;
    // Hash map order is unspecified, so the bytes decide the remaining ties and the same import
    // gives the same order.
    return a->first < b->first;
  });
  for (const auto* t : texts) course.entries.push_back({t->second, t->first});
  course.itemIds.resize(course.entries.size());
  std::iota(course.itemIds.begin(), course.itemIds.end(), std::int64_t{1});
  course.states.resize(course.entries.size());
  course.retired.assign(course.entries.size(), false);
  return course;
}

Course MergeCourse(Course built, const Course& stored) {
  std::unordered_map<std::string, std::size_t> storedAt;
  std::int64_t nextId = 1;
  for (std::size_t i = 0; i < stored.entries.size(); ++i) {
    storedAt.emplace(stored.entries[i].code + '\t' + stored.entries[i].text, i);
    // Counting past the highest stored id, retired items included, keeps new ids unique: stored 1,
    // 2 and 7 make the next 8.
    nextId = std::max(nextId, stored.itemIds[i] + 1);
  }
  std::vector<bool> kept(stored.entries.size(), false);
  for (std::size_t i = 0; i < built.entries.size(); ++i) {
    const auto it = storedAt.find(built.entries[i].code + '\t' + built.entries[i].text);
    if (it == storedAt.end()) {
      built.itemIds[i] = nextId++;
      built.states[i] = {};
      continue;
    }
    kept[it->second] = true;
    built.itemIds[i] = stored.itemIds[it->second];
    built.states[i] = stored.states[it->second];
  }
  const std::size_t active = built.entries.size();
  for (std::size_t i = 0; i < stored.entries.size(); ++i) {
    if (kept[i]) continue;
    built.entries.push_back(stored.entries[i]);
    built.itemIds.push_back(stored.itemIds[i]);
    built.states.push_back(stored.states[i]);
  }
  // The flags are rebuilt, not copied, so a retired item whose text and code return is active
  // again with its old state.
  built.retired.assign(built.entries.size(), false);
  std::fill(built.retired.begin() + static_cast<std::ptrdiff_t>(active), built.retired.end(), true);
  built.id = stored.id;
  return built;
}

}  // namespace kt
