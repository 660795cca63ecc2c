/*
 * Reads the tests whose opening period contains the server's current time, manuscripts included,
 * into OpenTest entries appended to the caller's vector.
 */
#include "class/open_tests.h"

#include <cstdlib>

#include "class/server_reply.h"

namespace kt {

bool ReadOpenTests(PGconn* conn, std::vector<OpenTest>& tests, std::string& error) {
  // The end is exclusive: a test open until 10:00 is no longer listed at 10:00 exactly. The
  // server's clock decides, not the learner's.
  PGresult* r = PQexec(conn,
                       "SELECT id, title, manuscript, entry_mode, limit_kind, limit_value,"
                       " extract(epoch FROM open_until)::bigint FROM kt.tests"
                       " WHERE now() >= open_from AND now() < open_until ORDER BY open_until, id");
  if (PQresultStatus(r) != PGRES_TUPLES_OK) {
    // The reason is taken from r, so this must come before PQclear.
    error = "未能读取班级的测验：" + ServerReason(r, conn);
    PQclear(r);
    return false;
  }
  bool ok = true;
  for (int i = 0; ok && i < PQntuples(r); ++i) {
    OpenTest t;
    t.id = std::strtoll(PQgetvalue(r, i, 0), nullptr, 10);
    t.title = PQgetvalue(r, i, 1);
    if (!ByteaOf(r, i, 2, t.manuscript)) {
      error = "未能读取班级的测验：内存不足";
      ok = false;
      // Leaves the loop rather than the function, so that the PQclear below still runs.
      break;
    }
    t.entryMode = std::atoi(PQgetvalue(r, i, 3));
    t.limitKind = std::atoi(PQgetvalue(r, i, 4));
    t.limitValue = FigureOf(PQgetvalue(r, i, 5));
    t.openUntil = static_cast<std::time_t>(std::strtoll(PQgetvalue(r, i, 6), nullptr, 10));
    tests.push_back(std::move(t));
  }
  PQclear(r);
  return ok;
}

}  // namespace kt
