#pragma once
// What the class's server answered a statement, read once for every part of
// the class database: whether a statement without rows went through, and
// the reason in its words when one did not.

#include <libpq-fe.h>

#include <string>

namespace kt {

// Runs a statement of kt's own, without values; false with error set to the
// server's message.
bool RunStatement(PGconn* conn, const char* sql, std::string& error);

// The server's reason for a failed result: its primary message, or the
// connection's when there is no result to read one from.
std::string ServerReason(const PGresult* result, PGconn* conn);

}  // namespace kt
