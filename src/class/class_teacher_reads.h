#pragma once
// What the teacher's window reads of the class database: the tests handed
// out, a test's manuscript, and a test's ranking with each best result's
// typed text. Every value goes to the server bound, never in a statement.

#include <libpq-fe.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "class/class_admin.h"
#include "core/classroom/ranking.h"

namespace kt {

// A test as listed: its id and everything of it but its manuscript.
struct TestListing {
  std::int64_t id = 0;
  ClassTest test;  // manuscript left empty
};

// Every test, the newest (the latest to open) first; false with error set.
bool ReadTests(PGconn* conn, std::vector<TestListing>& tests, std::string& error);

// The manuscript of the test of that id, its bytes as published; false with
// error set, also when there is no such test.
bool ReadManuscript(PGconn* conn, std::int64_t testId, std::string& manuscript, std::string& error);

// The most of a result's typed text read with a ranking: an hour's typing
// at 500 字/分 is 60 000 bytes, and a login could store a gigabyte.
inline constexpr std::size_t kTypedTextRead = 64 * 1024;

// The ranking of the test of that id, fastest first (then the more
// accurate, then the earlier), each row with its result's typed text (its
// first kTypedTextRead bytes, typedBytes saying how many it has); an
// unknown test has none. False with error set when it cannot be read.
bool ReadRankingOf(PGconn* conn, std::int64_t testId, std::vector<RankingRow>& rows, std::string& error);

}  // namespace kt
