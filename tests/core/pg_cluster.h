#pragma once
// A throw-away PostgreSQL server for the class database's tests: a new
// cluster in a temporary folder, reached on a Unix socket there only (no
// TCP), with kt_teacher as its superuser (trusted) and every other login
// asked for its password, stopped and removed at the end. PostgreSQL will not run as root, and the tests
// may (CI does): as root the server runs as the postgres user.

#include <libpq-fe.h>

#include <cstdint>
#include <map>
#include <string>

#include "core/classroom/class_result.h"

namespace kt::testing {

// The first passwords of a teacher's passwords file, by login. The login
// and the password, its last two fields, never hold a comma.
std::map<std::string, std::string> FirstPasswords(const std::string& path);

// A login to the postgres database of a server's socket folder, with its
// password given as a value of its own.
PGconn* LogIn(const std::string& socket, const std::string& user, const std::string& password);

// A finished run of a class test, five minutes long and ended now, with a
// run id of its own.
ClassResult FinishedResult(std::int64_t testId, double averageSpeed, float typedChars, float scoredChars);

class PgCluster {
 public:
  PgCluster() = default;
  PgCluster(const PgCluster&) = delete;
  PgCluster& operator=(const PgCluster&) = delete;
  ~PgCluster();

  // Makes and starts the cluster; false with the reason when it cannot.
  bool Start(std::string& error);
  // Stops the server at once, as a crash or a pulled cable would end it,
  // and starts it again on the same cluster.
  bool Stop(std::string& error);
  bool Restart(std::string& error);
  // The connection string of a login to the cluster's postgres database.
  std::string Conninfo(const std::string& user) const;
  // The folder of the server's socket.
  const std::string& SocketFolder() const { return folder_; }

 private:
  // Runs a server program (initdb, pg_ctl) as the cluster's user.
  bool RunServerProgram(const std::string& arguments, std::string& error) const;
  bool StartServer(std::string& error);

  std::string binDir_;
  std::string folder_;
  bool asPostgres_ = false;
  bool started_ = false;
};

}  // namespace kt::testing
