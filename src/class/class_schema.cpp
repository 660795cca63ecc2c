#include "class/class_schema.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <span>

#include "class/server_reply.h"

namespace kt {
namespace {

// Version 1. The students' group is a role of the whole server, made once.
// A student's login is made by kt.add_student, which the teacher calls with
// bound values: the function itself quotes the login and the password
// (format's %I and %L), so that no text from outside is ever part of a
// statement kt sends. A result names its student by the login that sent it
// and is stored once per run id.
const char* const kVersion1[] = {
    "DO $$ BEGIN IF NOT EXISTS (SELECT FROM pg_roles WHERE rolname = 'kt_student') THEN"
    " CREATE ROLE kt_student NOLOGIN; END IF; END $$",
    "CREATE SCHEMA kt",
    "CREATE TABLE kt.schema_version (version integer NOT NULL)",
    "INSERT INTO kt.schema_version VALUES (1)",
    "CREATE TABLE kt.students (id bigserial PRIMARY KEY, name text NOT NULL, number text NOT NULL UNIQUE,"
    " login name NOT NULL UNIQUE)",
    "CREATE TABLE kt.tests (id bigserial PRIMARY KEY, title text NOT NULL UNIQUE, manuscript bytea NOT NULL,"
    " entry_mode smallint NOT NULL CHECK (entry_mode BETWEEN 0 AND 2),"
    " limit_kind smallint NOT NULL CHECK (limit_kind BETWEEN 0 AND 1), limit_value real NOT NULL CHECK (limit_value > "
    "0),"
    " open_from timestamptz NOT NULL DEFAULT now(), open_until timestamptz NOT NULL, CHECK (open_until > open_from))",
    "CREATE TABLE kt.results (id bigserial PRIMARY KEY,"
    " run_id text NOT NULL UNIQUE CHECK (run_id ~ '^[0-9a-f]{32}$'),"
    " test_id bigint NOT NULL REFERENCES kt.tests (id), student_login name NOT NULL DEFAULT current_user,"
    " start_utc timestamptz NOT NULL, end_utc timestamptz NOT NULL, elapsed_seconds integer NOT NULL,"
    " typed real NOT NULL, scored real NOT NULL, errors real NOT NULL, top_speed real NOT NULL,"
    " average_speed double precision NOT NULL, keystrokes integer NOT NULL, typed_text bytea NOT NULL,"
    " submitted_at timestamptz NOT NULL DEFAULT now())",
    // A ranking reads each student's fastest result of a test in this order.
    "CREATE INDEX results_by_test ON kt.results (test_id, student_login, average_speed DESC, submitted_at)",
    // Each result stored tells those listening on kt_results which test it
    // is of (the teacher's window), so that nobody needs to ask again and again.
    "CREATE FUNCTION kt.tell_of_result() RETURNS trigger LANGUAGE plpgsql AS $$"
    " BEGIN PERFORM pg_notify('kt_results', NEW.test_id::text); RETURN NULL; END $$",
    "CREATE TRIGGER results_told AFTER INSERT ON kt.results FOR EACH ROW EXECUTE FUNCTION kt.tell_of_result()",
    "ALTER TABLE kt.results ENABLE ROW LEVEL SECURITY",
    "CREATE POLICY own_results ON kt.results FOR SELECT TO kt_student USING (student_login = current_user)",
    "CREATE POLICY own_results_to_open_tests ON kt.results FOR INSERT TO kt_student"
    " WITH CHECK (student_login = current_user AND EXISTS (SELECT FROM kt.tests t"
    "  WHERE t.id = test_id AND now() >= t.open_from AND now() < t.open_until))",
    "REVOKE ALL ON SCHEMA kt FROM PUBLIC",
    "GRANT USAGE ON SCHEMA kt TO kt_student",
    "GRANT SELECT ON kt.tests TO kt_student",
    "GRANT SELECT, INSERT ON kt.results TO kt_student",
    "GRANT USAGE ON SEQUENCE kt.results_id_seq TO kt_student",
    // The password comes as the verifier libpq makes of it (SCRAM), never as
    // itself: no statement the server runs or logs holds it.
    "CREATE FUNCTION kt.add_student(student_name text, student_number text, password_verifier text) RETURNS name"
    " LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$"
    " DECLARE login name := 'kt_' || lower(student_number);"
    " BEGIN"
    "  IF student_number !~ '^[A-Za-z0-9_-]{1,32}$' THEN"
    "   RAISE EXCEPTION 'a student number is letters, digits, - and _: %', student_number;"
    "  END IF;"
    "  IF password_verifier !~ '^SCRAM-SHA-256\\$' THEN"
    "   RAISE EXCEPTION 'a password is given as its SCRAM verifier';"
    "  END IF;"
    "  IF EXISTS (SELECT FROM pg_roles WHERE rolname = login) THEN"
    "   RAISE EXCEPTION 'the login % is there already', login;"
    "  END IF;"
    "  EXECUTE format('CREATE ROLE %I LOGIN PASSWORD %L IN ROLE kt_student', login, password_verifier);"
    "  INSERT INTO kt.students (name, number, login) VALUES (student_name, student_number, login);"
    "  RETURN login;"
    " END $$",
    "REVOKE ALL ON FUNCTION kt.add_student(text, text, text) FROM PUBLIC",
};

// Version 2: the classes. Everything of version 1 belongs to the first
// class; a result belongs to its test's class, which the server fills in,
// so that a distributed PostgreSQL can keep each class's rows together.
const char* const kVersion2[] = {
    "CREATE TABLE kt.classes (id bigserial PRIMARY KEY, name text NOT NULL UNIQUE)",
    "INSERT INTO kt.classes (name) VALUES ('本班')",
    "ALTER TABLE kt.students ADD COLUMN class_id bigint NOT NULL DEFAULT 1 REFERENCES kt.classes (id)",
    "ALTER TABLE kt.tests ADD COLUMN class_id bigint NOT NULL DEFAULT 1 REFERENCES kt.classes (id)",
    "ALTER TABLE kt.results ADD COLUMN class_id bigint NOT NULL DEFAULT 1 REFERENCES kt.classes (id)",
    "CREATE FUNCTION kt.result_class() RETURNS trigger LANGUAGE plpgsql AS $$"
    " BEGIN NEW.class_id := COALESCE((SELECT t.class_id FROM kt.tests t WHERE t.id = NEW.test_id), NEW.class_id);"
    " RETURN NEW; END $$",
    "CREATE TRIGGER results_class BEFORE INSERT ON kt.results FOR EACH ROW EXECUTE FUNCTION kt.result_class()",
    "GRANT SELECT ON kt.classes TO kt_student",
    "UPDATE kt.schema_version SET version = 2",
};

// Version 3: what a student may write is named column by column (never a
// result's id, class or time of arrival; the login the policy holds to the
// student's own), a test is open by the
// clock at the insert (not at a transaction's start), a test's manuscript is
// read only once it opens, a student adds results only in the class
// database they were added to, and the figures are numbers a run can make.
const char* const kVersion3[] = {
    "REVOKE INSERT ON kt.results FROM kt_student",
    "GRANT INSERT (run_id, test_id, student_login, start_utc, end_utc, elapsed_seconds, typed, scored, errors,"
    " top_speed, average_speed, keystrokes, typed_text) ON kt.results TO kt_student",
    "ALTER TABLE kt.results ALTER submitted_at SET DEFAULT clock_timestamp()",
    // Inside it current_user is the teacher: the login comes as its value.
    "CREATE FUNCTION kt.enrolled(who name) RETURNS boolean LANGUAGE sql STABLE SECURITY DEFINER"
    " SET search_path = pg_catalog, pg_temp AS $$ SELECT EXISTS (SELECT FROM kt.students WHERE login = who) $$",
    "REVOKE ALL ON FUNCTION kt.enrolled(name) FROM PUBLIC",
    "GRANT EXECUTE ON FUNCTION kt.enrolled(name) TO kt_student",
    "DROP POLICY own_results_to_open_tests ON kt.results",
    "CREATE POLICY own_results_to_open_tests ON kt.results FOR INSERT TO kt_student"
    " WITH CHECK (student_login = current_user AND kt.enrolled(current_user) AND EXISTS (SELECT FROM kt.tests t"
    "  WHERE t.id = test_id AND clock_timestamp() >= t.open_from AND clock_timestamp() < t.open_until))",
    // A student of another class database (kt_student is a role of the
    // whole server) reads nothing of this one.
    "DROP POLICY own_results ON kt.results",
    "CREATE POLICY own_results ON kt.results FOR SELECT TO kt_student"
    " USING (student_login = current_user AND kt.enrolled(current_user))",
    "ALTER TABLE kt.tests ENABLE ROW LEVEL SECURITY",
    "CREATE POLICY opened_tests ON kt.tests FOR SELECT TO kt_student"
    " USING (clock_timestamp() >= open_from AND kt.enrolled(current_user))",
    "ALTER TABLE kt.results ADD CONSTRAINT results_figures CHECK (typed BETWEEN 0 AND 1e9 AND scored BETWEEN 0 AND 1e9"
    " AND errors BETWEEN 0 AND 1e9 AND top_speed BETWEEN 0 AND 1e6 AND average_speed BETWEEN 0 AND 1e6"
    " AND keystrokes >= 0 AND octet_length(typed_text) <= 16777216) NOT VALID",
    "UPDATE kt.schema_version SET version = 3",
};

// Each version's statements, from version 1 on.
const std::span<const char* const> kVersions[] = {kVersion1, kVersion2, kVersion3};
static_assert(std::size(kVersions) == kClassSchemaVersion);

}  // namespace

int ClassSchemaVersion(PGconn* conn) {
  // Whether the table is there first: a query naming a table that is not
  // fails as a whole.
  const auto single = [conn](const char* sql, std::string& value) {
    PGresult* r = PQexec(conn, sql);
    const bool ok = PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) == 1 && !PQgetisnull(r, 0, 0);
    if (ok) value = PQgetvalue(r, 0, 0);
    PQclear(r);
    return ok;
  };
  std::string value;
  if (!single("SELECT to_regclass('kt.schema_version') IS NOT NULL", value)) return -1;
  if (value != "t") return 0;
  return single("SELECT max(version) FROM kt.schema_version", value) ? std::atoi(value.c_str()) : -1;
}

bool MigrateClassDatabase(PGconn* conn, std::string& error, int target) {
  // The version is read inside the transaction, behind a lock of the
  // database's own: a second teacher's init at the same moment waits, then
  // finds the schema made.
  if (!RunStatement(conn, "BEGIN", error)) return false;
  bool ok = RunStatement(conn, "SELECT pg_advisory_xact_lock(hashtext('kt class schema'))", error);
  const int version = ok ? ClassSchemaVersion(conn) : -1;
  if (ok && version < 0) {
    error = PQerrorMessage(conn);
    ok = false;
  }
  if (ok && version > kClassSchemaVersion) {
    error = "由较新版本的 kt 建立";
    ok = false;
  }
  for (int v = std::max(version, 0); ok && v < target; ++v)
    for (const char* sql : kVersions[v])
      if (!(ok = RunStatement(conn, sql, error))) break;
  if (ok && RunStatement(conn, "COMMIT", error)) return true;
  std::string ignored;
  RunStatement(conn, "ROLLBACK", ignored);
  return false;
}

}  // namespace kt
