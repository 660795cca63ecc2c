/*
 * Runs the SELECTs behind the teacher's lists and turns libpq's text-format rows into kt's
 * structs. ReadTests gives the ids that ReadManuscript and ReadRankingOf take. Each reader checks
 * the result status before touching a row, and on failure sets error and returns false. The Result
 * wrapper frees the PGresult on every return path. Rows are appended, so a caller wanting a fresh
 * list passes an empty vector.
 */
#include "class/class_teacher_reads.h"

#include <cstdlib>
#include <memory>

#include "class/server_reply.h"
#include "core/text/gbk.h"

namespace kt {
namespace {

using Result = std::unique_ptr<PGresult, decltype(&PQclear)>;

// A statement of kt's own with its values bound.
Result Query(PGconn* conn, const char* sql, const std::string& value, const std::string& second = {}) {
  const char* values[] = {value.c_str(), second.c_str()};
  // An empty second means the statement has no $2; the count must match the placeholders, or the
  // server rejects the statement.
  const int count = second.empty() ? 1 : 2;
  return Result(PQexecParams(conn, sql, count, nullptr, values, nullptr, nullptr, 0), &PQclear);
}

// The start of a typed text, cut where a character ends: a lead byte whose
// second byte was cut off would read as a wrong character.
void CutAtCharacter(std::string& text) {
  // last ends as the start of the final character. With the bytes 'A', 0xC4 it is 1, and 1 + 1
  // equals the size, so the lone lead byte is dropped. Empty text fails the size test before
  // text[last] is read.
  std::size_t last = 0;
  for (std::size_t i = 0; i < text.size(); i += gbk::CharWidthAt(text, i)) last = i;
  if (last + 1 == text.size() && gbk::IsLeadByte(static_cast<unsigned char>(text[last]))) text.pop_back();
}

}  // namespace

bool ReadTests(PGconn* conn, std::vector<TestListing>& tests, std::string& error) {
  const Result r(PQexec(conn,
                        "SELECT id, title, entry_mode, limit_kind, limit_value, extract(epoch FROM open_from)::bigint,"
                        " extract(epoch FROM open_until)::bigint FROM kt.tests ORDER BY open_from DESC, id DESC"),
                 &PQclear);
  if (PQresultStatus(r.get()) != PGRES_TUPLES_OK) {
    error = "未能读取测验列表：" + ServerReason(r.get(), conn);
    return false;
  }
  for (int i = 0; i < PQntuples(r.get()); ++i) {
    TestListing t;
    t.id = std::strtoll(PQgetvalue(r.get(), i, 0), nullptr, 10);
    t.test.title = PQgetvalue(r.get(), i, 1);
    t.test.entryMode = std::atoi(PQgetvalue(r.get(), i, 2));
    t.test.limitKind = std::atoi(PQgetvalue(r.get(), i, 3));
    t.test.limitValue = FigureOf(PQgetvalue(r.get(), i, 4));
    // The query casts the epoch to bigint, so the text is a plain integer with no fraction to
    // lose.
    t.test.openFromUtc = std::strtoll(PQgetvalue(r.get(), i, 5), nullptr, 10);
    t.test.openUntilUtc = std::strtoll(PQgetvalue(r.get(), i, 6), nullptr, 10);
    tests.push_back(std::move(t));
  }
  return true;
}

bool ReadManuscript(PGconn* conn, std::int64_t testId, std::string& manuscript, std::string& error) {
  const Result r = Query(conn, "SELECT manuscript FROM kt.tests WHERE id = $1", std::to_string(testId));
  if (PQresultStatus(r.get()) != PGRES_TUPLES_OK) {
    error = "未能读取测验的文稿：" + ServerReason(r.get(), conn);
    return false;
  }
  // No matching row is still a successful query, so a missing test has to be told apart here.
  if (PQntuples(r.get()) != 1) {
    error = "服务器上没有这个测验了。";
    return false;
  }
  if (ByteaOf(r.get(), 0, 0, manuscript)) return true;
  error = "未能读取测验的文稿：内存不足";
  return false;
}

// DISTINCT ON keeps the first row of each login in the inner ORDER BY: of speeds 80, 80 and 70,
// the earlier 80. The outer "5 DESC" sorts by the fifth column, the accuracy: 90 scored of 120
// typed gives 75, and nothing typed gives 0 instead of a division by zero.
bool ReadRankingOf(PGconn* conn, std::int64_t testId, std::vector<RankingRow>& rows, std::string& error) {
  // Each student's fastest result of the test, read along results_by_test.
  const Result r = Query(conn,
                         "SELECT s.name, s.number, b.scored, b.average_speed,"
                         " CASE WHEN b.typed > 0 THEN 100.0 * b.scored / b.typed ELSE 0 END, b.elapsed_seconds,"
                         " to_char(b.submitted_at, 'YYYY-MM-DD HH24:MI:SS'), substring(b.typed_text FROM 1 FOR $2),"
                         " octet_length(b.typed_text)"
                         " FROM (SELECT DISTINCT ON (r.student_login) r.* FROM kt.results r WHERE r.test_id = $1"
                         "  ORDER BY r.student_login, r.average_speed DESC, r.submitted_at) b"
                         " JOIN kt.students s ON s.login = b.student_login"
                         " ORDER BY b.average_speed DESC, 5 DESC, b.submitted_at, s.number",
                         std::to_string(testId), std::to_string(kTypedTextRead));
  if (PQresultStatus(r.get()) != PGRES_TUPLES_OK) {
    error = "未能读取测验的成绩：" + ServerReason(r.get(), conn);
    return false;
  }
  for (int i = 0; i < PQntuples(r.get()); ++i) {
    const PGresult* q = r.get();
    rows.push_back({PQgetvalue(q, i, 0), PQgetvalue(q, i, 1), FigureOf(PQgetvalue(q, i, 2)),
                    FigureOf(PQgetvalue(q, i, 3)), FigureOf(PQgetvalue(q, i, 4)), std::atoi(PQgetvalue(q, i, 5)),
                    PQgetvalue(q, i, 6), std::string(),
                    static_cast<std::size_t>(std::strtoull(PQgetvalue(q, i, 8), nullptr, 10))});
    ByteaOf(q, i, 7, rows.back().typedText);
    // Only a shortened text is trimmed: 70000 stored bytes against 65536 read. A text read whole
    // keeps its last byte as stored.
    if (rows.back().typedBytes > rows.back().typedText.size()) CutAtCharacter(rows.back().typedText);
  }
  return true;
}

}  // namespace kt
