#pragma once
// The class database's schema on the class's PostgreSQL server: schema kt
// with its students, tests and results, and the rules the server keeps for
// kt (a student's login may read the tests, add its own results to an open
// test and read them back, nothing else; the teacher, who owns the schema,
// does the rest). Its versions are lists of statements, applied together in
// one transaction by the teacher's connection.

#include <libpq-fe.h>

#include <string>

namespace kt {

// The newest schema; older ones are brought up to it.
inline constexpr int kClassSchemaVersion = 3;

// The group role every student's login is a member of.
inline constexpr const char* kStudentGroup = "kt_student";

// The schema version of the database conn is on; 0 without kt's schema, -1
// when it cannot be read.
int ClassSchemaVersion(PGconn* conn);

// Creates or brings up the schema (to target, the newest unless a test asks
// for an older one) in one transaction. False with error set (the server's
// message) when a step failed, leaving the database as it was, or when the
// schema is of a newer kt.
bool MigrateClassDatabase(PGconn* conn, std::string& error, int target = kClassSchemaVersion);

}  // namespace kt
