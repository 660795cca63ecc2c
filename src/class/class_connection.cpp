#include "class/class_connection.h"

#include <cstdlib>
#include <vector>

#include "class/server_reply.h"
#include "core/material/manuscript_file.h"
#include "core/practice/score_report.h"

namespace kt {
namespace {

bool IsConnectionString(const std::string& connection) {
  return connection.find('=') != std::string::npos || connection.rfind("postgresql://", 0) == 0 ||
         connection.rfind("postgres://", 0) == 0;
}

ClassConnection Connect(const std::string& connection, const std::string* password) {
  // The connection string goes as dbname, which libpq expands (its values
  // override the keepalives given before it); a service as a value of its
  // own, so that no text of the user's is parsed as options.
  std::vector<const char*> keys = {"keepalives_idle", "keepalives_interval", "keepalives_count", "tcp_user_timeout"};
  std::vector<const char*> values = {"20", "5", "3", "30000"};
  if (IsConnectionString(connection)) {
    keys.push_back("dbname");
  } else {
    keys.push_back("service");
  }
  values.push_back(connection.c_str());
  if (password) {
    keys.push_back("password");
    values.push_back(password->c_str());
  }
  keys.push_back("application_name");
  values.push_back("kt");
  keys.push_back(nullptr);
  values.push_back(nullptr);
  return ClassConnection(PQconnectdbParams(keys.data(), values.data(), 1), &PQfinish);
}

}  // namespace

ClassConnection ConnectToClass(const std::string& connection, const PasswordAsker& askPassword, std::string& error) {
  ClassConnection conn = Connect(connection, nullptr);
  if (conn && PQstatus(conn.get()) != CONNECTION_OK && PQconnectionNeedsPassword(conn.get()) && askPassword) {
    const std::string login = PQuser(conn.get()) ? PQuser(conn.get()) : "";
    std::optional<std::string> password = askPassword(login);
    if (!password) {
      error = "没有连接班级服务器：没有输入密码。";
      return ClassConnection(nullptr, &PQfinish);
    }
    conn = Connect(connection, &*password);
    // The password is not kept past the connection's start.
    password->assign(password->size(), '\0');
  }
  if (conn && PQstatus(conn.get()) == CONNECTION_OK) return conn;
  // The two a learner can mend are said in Chinese; anything else in
  // libpq's words, its first line.
  std::string reason = conn ? FirstLine(PQerrorMessage(conn.get())) : "内存不足";
  if (conn && PQconnectionUsedPassword(conn.get()) &&
      reason.find("password authentication failed") != std::string::npos)
    reason = std::string("登录名“") + (PQuser(conn.get()) ? PQuser(conn.get()) : "") + "”的密码不对";
  else if (!IsConnectionString(connection) && reason.find("definition of service") != std::string::npos)
    reason = "没有名为“" + connection + "”的服务（服务写在 ~/.pg_service.conf 或 PGSERVICEFILE 所指的文件中）";
  error = "未能连接班级服务器：" + reason + "。";
  return ClassConnection(nullptr, &PQfinish);
}

void UseClassConnectionDefaults(bool statementTimeout) {
  // libpq reads its environment only for what the string and the service
  // leave unset: the defaults go there, before any thread is started.
  setenv("PGCONNECT_TIMEOUT", "10", 0);
  if (statementTimeout) setenv("PGOPTIONS", "-c statement_timeout=15s", 0);
}

std::string ConnectionToKeep(const std::string& connection) {
  if (!IsConnectionString(connection)) return connection;
  char* error = nullptr;
  PQconninfoOption* options = PQconninfoParse(connection.c_str(), &error);
  if (error) PQfreemem(error);
  if (!options) return {};
  std::string kept;
  for (const PQconninfoOption* o = options; o->keyword; ++o) {
    // Nothing libpq counts as secret (a password, a key's passphrase).
    if (!o->val || std::string_view(o->dispchar) == "*" || std::string_view(o->keyword) == "password") continue;
    // Each value quoted, with its quotes and backslashes escaped.
    std::string value;
    for (const char* c = o->val; *c; ++c) {
      if (*c == '\\' || *c == '\'') value += '\\';
      value += *c;
    }
    kept += (kept.empty() ? "" : " ") + std::string(o->keyword) + "='" + value + "'";
  }
  PQconninfoFree(options);
  return kept;
}

bool KeepClassConnection(const std::string& workFolder, const std::string& connection, std::string& error) {
  const std::string kept = ConnectionToKeep(connection);
  const std::string path = workFolder + "/" + kClassConnectionFile;
  if (kept.empty()) {
    error = "未能读取班级服务器的连接";
    return false;
  }
  if (auto reason = ReplaceFile(path, kept + "\n")) {
    error = "未能写入“" + path + "”：" + *reason;
    return false;
  }
  return true;
}

std::string KeptClassConnection(const std::string& workFolder) {
  const FileRead read = ReadMaterialFile(workFolder + "/" + kClassConnectionFile);
  if (read.status != FileRead::Ok) return {};
  return FirstLine(read.bytes);
}

}  // namespace kt
