#pragma once
// A connection to the class's server as kt makes it: named by a libpq
// service (~/.pg_service.conf, PGSERVICE) or by a connection string, its
// password from libpq's password file or asked for when the server wants
// one, kept in memory only for the connection's start and never written to
// kt's files, logs or messages. Everything else (sslmode among it) is the
// service's or the string's.

#include <libpq-fe.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace kt {

using ClassConnection = std::unique_ptr<PGconn, decltype(&PQfinish)>;

// Asks the user for the password of the login named; nullopt on Cancel.
using PasswordAsker = std::function<std::optional<std::string>(const std::string& login)>;

// Connects as connection names: a string holding '=' or a URI
// ("postgresql://...") is a connection string, anything else a service
// name. When the server asks for a password that the password file did not
// give, askPassword is asked once. On failure error says why (in Chinese,
// with the server's reason, never the password) and the connection is null.
ClassConnection ConnectToClass(const std::string& connection, const PasswordAsker& askPassword, std::string& error);

// Once at start, before any thread: a server that does not answer is given
// up after 10 s, and with statementTimeout a statement after 15 s (a lock or
// a standby that never answers would hold a learner's send, and kt's quit,
// for ever), unless the service, the string or the environment says
// otherwise. A connection that dies under a statement is found by the
// keepalives kt asks for.
void UseClassConnectionDefaults(bool statementTimeout);

// The connection as kt keeps it for the next start: a service name as it
// is, a connection string (or URI) as "key=value" pairs without any
// password in it. Empty when the string cannot be read.
std::string ConnectionToKeep(const std::string& connection);

// The file of the working folder that names the class kt last took a test
// of, so that results left waiting are sent at the next start.
inline constexpr const char* kClassConnectionFile = "班级连接.txt";
// Keeps connection (as ConnectionToKeep gives it) in workFolder; false with
// error set (in Chinese).
bool KeepClassConnection(const std::string& workFolder, const std::string& connection, std::string& error);
// The class kept in workFolder; empty when none is.
std::string KeptClassConnection(const std::string& workFolder);

}  // namespace kt
