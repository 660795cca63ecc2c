/*
 * Turns what libpq hands back into plain C++ values: success or failure with a reason, raw bytes,
 * and numbers to and from text.
 */
#include "class/server_reply.h"

#include <charconv>
#include <cstring>

namespace kt {

bool RunStatement(PGconn* conn, const char* sql, std::string& error) {
  PGresult* r = PQexec(conn, sql);
  const ExecStatusType status = PQresultStatus(r);
  const bool ok = status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
  // The reason is taken before PQclear, which frees the result and the message text inside it.
  if (!ok) error = ServerReason(r, conn);
  PQclear(r);
  return ok;
}

std::string ServerReason(const PGresult* result, PGconn* conn) {
  const char* reason = result ? PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
  return reason ? reason : PQerrorMessage(conn);
}

std::string FirstLine(std::string_view message) {
  std::string_view line = message.substr(0, message.find('\n'));
  while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) line.remove_suffix(1);
  return std::string(line);
}

bool ByteaOf(const PGresult* result, int row, int column, std::string& bytes) {
  std::size_t length = 0;
  unsigned char* unescaped =
      PQunescapeBytea(reinterpret_cast<const unsigned char*>(PQgetvalue(result, row, column)), &length);
  if (!unescaped) return false;
  // The length is passed along because the bytes may hold zeros, and the copy is made before the
  // buffer is freed.
  bytes.assign(reinterpret_cast<const char*>(unescaped), length);
  PQfreemem(unescaped);
  return true;
}

std::string SqlFigure(double value) {
  char buffer[64];
  const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return error == std::errc() ? std::string(buffer, end) : std::string("NaN");
}

double FigureOf(const char* text) {
  double value = 0;
  if (!text) return 0;
  const char* end = text + std::strlen(text);
  // Reading stops at the first character that cannot continue the number, so "12.5 kg" gives 12.5.
  if (std::from_chars(text, end, value).ec != std::errc()) return 0;
  return value;
}

}  // namespace kt
