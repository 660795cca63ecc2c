/*
 * Builds, runs and removes a private PostgreSQL cluster, with helpers that log in to it and make
 * results to store. Start finds the server programs, makes a temporary folder, runs initdb, writes
 * the login rules and starts the server; each step needs the one before it, and a failure returns
 * false with a reason. Data, logs and socket share the folder, so the destructor stops the server
 * before deleting it. Stop and Restart leave the data in place.
 */
#include "pg_cluster.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <vector>

namespace kt::testing {
namespace {

// The newest server installed by Debian's postgresql packages.
std::string ServerBinDir() {
  namespace fs = std::filesystem;
  // With an error code a missing folder ends the loop instead of throwing, and the empty result
  // tells Start that there is no server.
  std::error_code ec;
  std::string best;
  for (fs::directory_iterator it("/usr/lib/postgresql", ec), end; !ec && it != end; it.increment(ec))
    if (fs::exists(it->path() / "bin/initdb") && it->path().string() > best) best = it->path().string();
  return best.empty() ? best : best + "/bin";
}

}  // namespace

std::map<std::string, std::string> FirstPasswords(const std::string& path) {
  std::ifstream file(path);
  std::map<std::string, std::string> byLogin;
  std::string line;
  // A file that cannot be opened fails here and in the loop, so the map comes back empty.
  std::getline(file, line);  // the header
  while (std::getline(file, line)) {
    // The fields are found from the right, so earlier ones may hold commas: "a, b,s1,pw" gives the
    // login s1 and the password pw.
    const std::size_t last = line.rfind(','), before = line.rfind(',', last - 1);
    if (last != std::string::npos && before != std::string::npos)
      byLogin[line.substr(before + 1, last - before - 1)] = line.substr(last + 1);
  }
  return byLogin;
}

PGconn* LogIn(const std::string& socket, const std::string& user, const std::string& password) {
  // The two arrays run in parallel and both end in a null. As the password is a value of its own,
  // it needs no quoting.
  const char* keys[] = {"host", "dbname", "user", "password", nullptr};
  const char* values[] = {socket.c_str(), "postgres", user.c_str(), password.c_str(), nullptr};
  // A failed login still returns a connection object. The caller checks PQstatus and releases it
  // with PQfinish in either case.
  return PQconnectdbParams(keys, values, 0);
}

ClassResult FinishedResult(std::int64_t testId, double averageSpeed, float typedChars, float scoredChars) {
  ClassResult r;
  r.runId = NewRunId();
  r.testId = testId;
  r.endUtc = std::time(nullptr);
  r.startUtc = r.endUtc - 300;
  r.elapsedSeconds = 300;
  r.typedChars = typedChars;
  r.scoredChars = scoredChars;
  r.averageSpeed = averageSpeed;
  r.keystrokes = 600;
  r.typedText = "\xD6\xD0";
  return r;
}

PgCluster::~PgCluster() {
  std::string ignored;
  // A destructor has nobody to report to, so the error is dropped. The -w makes pg_ctl wait until
  // the server has ended, before its files are removed.
  if (started_) RunServerProgram("pg_ctl -D " + folder_ + "/data -m immediate -w stop", ignored);
  if (!folder_.empty()) {
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }
}

bool PgCluster::RunServerProgram(const std::string& arguments, std::string& error) const {
  // The shell of the calling user opens the log, as the redirection lies outside what runuser
  // runs.
  const std::string command = (asPostgres_ ? "runuser -u postgres -- " : "") + binDir_ + "/" + arguments + " >>" +
                              folder_ + "/programs.log 2>&1";
  if (std::system(command.c_str()) == 0) return true;
  error = "failed: " + command;
  return false;
}

bool PgCluster::Start(std::string& error) {
  binDir_ = ServerBinDir();
  if (binDir_.empty()) {
    error = "no PostgreSQL server in /usr/lib/postgresql (scripts/setup test installs it)";
    return false;
  }
  std::string pattern = (std::filesystem::temp_directory_path() / "kt-pg-XXXXXX").string();
  // mkdtemp writes the chosen name over the X characters, so it needs a writable array with a
  // closing NUL.
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  if (!mkdtemp(name.data())) {
    error = "no temporary folder";
    return false;
  }
  // From here on the destructor removes the folder, even when a later step fails.
  folder_ = name.data();
  asPostgres_ = geteuid() == 0;
  if (asPostgres_) {
    const passwd* postgres = getpwnam("postgres");
    // mkdtemp makes a folder that its owner alone can enter, so when root made it, it must be
    // given to postgres before initdb runs.
    if (!postgres || chown(folder_.c_str(), postgres->pw_uid, postgres->pw_gid) != 0) {
      error = "no postgres user to run the server as root";
      return false;
    }
  }
  // Must come before the login rules are written: initdb wants an empty data folder and puts its
  // own pg_hba.conf there.
  if (!RunServerProgram("initdb -D " + folder_ + "/data -A trust -U kt_teacher --no-sync -E UTF8 --locale=C.UTF-8",
                        error))
    return false;
  // The teacher trusted; every other login by its password.
  const std::string hba = folder_ + "/data/pg_hba.conf";
  if (std::FILE* f = std::fopen(hba.c_str(), "w")) {
    // The server uses the first line that matches, so the teacher's has to stand above the one for
    // all.
    std::fputs("local all kt_teacher trust\nlocal all all scram-sha-256\n", f);
    std::fclose(f);
  } else {
    error = "cannot write " + hba;
    return false;
  }
  return StartServer(error);
}

bool PgCluster::StartServer(std::string& error) {
  // Here -w waits until the server takes connections, so a test can log in as soon as this
  // returns. Turning fsync off gives up durability across a system crash for speed.
  started_ = RunServerProgram("pg_ctl -D " + folder_ + "/data -l " + folder_ + "/server.log -w -o \"-k " + folder_ +
                                  " -c listen_addresses='' -c fsync=off -c max_connections=100\" start",
                              error);
  return started_;
}

bool PgCluster::Stop(std::string& error) {
  // After a failed stop started_ stays true, so the destructor tries again.
  if (!RunServerProgram("pg_ctl -D " + folder_ + "/data -m immediate -w stop", error)) return false;
  started_ = false;
  return true;
}

bool PgCluster::Restart(std::string& error) { return StartServer(error); }

std::string PgCluster::Conninfo(const std::string& user) const {
  // A host that starts with a slash is a socket folder to libpq. No password is included, which is
  // enough for the trusted teacher.
  return "host=" + folder_ + " dbname=postgres user=" + user;
}

}  // namespace kt::testing
