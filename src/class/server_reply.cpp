#include "class/server_reply.h"

namespace kt {

bool RunStatement(PGconn* conn, const char* sql, std::string& error) {
  PGresult* r = PQexec(conn, sql);
  const ExecStatusType status = PQresultStatus(r);
  const bool ok = status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
  if (!ok) error = ServerReason(r, conn);
  PQclear(r);
  return ok;
}

std::string ServerReason(const PGresult* result, PGconn* conn) {
  const char* reason = result ? PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
  return reason ? reason : PQerrorMessage(conn);
}

}  // namespace kt
