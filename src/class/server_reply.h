#pragma once
// What the class's server answered a statement, read once for every part of
// the class database: whether a statement without rows went through, and
// the reason in its words when one did not.

#include <libpq-fe.h>

#include <string>
#include <string_view>

namespace kt {

// Runs a statement of kt's own, without values; false with error set to the
// server's message.
bool RunStatement(PGconn* conn, const char* sql, std::string& error);

// The server's reason for a failed result: its primary message, or the
// connection's when there is no result to read one from.
std::string ServerReason(const PGresult* result, PGconn* conn);

// The first line of a message (libpq's end in a line break, some run on to
// a detail), without its trailing blanks.
std::string FirstLine(std::string_view message);

// A bytea column in the server's text form (hex) back to its bytes; false
// when it cannot be (out of memory).
bool ByteaOf(const PGresult* result, int row, int column, std::string& bytes);

// A figure as the server reads it and back, whatever the process's locale
// (Qt sets it from LANG: std::to_string and strtod would write and read
// "12,5" in a comma locale). A value that is no number reads as 0.
std::string SqlFigure(double value);
double FigureOf(const char* text);

}  // namespace kt
