#include "class/class_results.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string_view>
#include <utility>

#include "class/server_reply.h"
#include "core/material/manuscript_file.h"
#include "core/practice/score_report.h"
#include "core/text/system_reason.h"

namespace kt {
namespace {

constexpr std::string_view kSuffix = ".ktr";
// A result the server refused (its test no longer open) is kept under this
// name: not sent again at every start, only when the learner asks.
constexpr std::string_view kRefusedSuffix = ".refused";

// The run id a file of the outbox is named by, and whether the server
// refused it before; none for a file that is no result's.
std::optional<std::pair<std::string, bool>> OutboxName(const std::string& name) {
  for (const std::string_view suffix : {kSuffix, kRefusedSuffix})
    if (name.ends_with(suffix) && IsRunId(name.substr(0, name.size() - suffix.size())))
      return std::make_pair(name.substr(0, name.size() - suffix.size()), suffix == kRefusedSuffix);
  return std::nullopt;
}

// Whether the login conn is of has stored the result of this run already.
bool StoredAlready(PGconn* conn, const std::string& runId) {
  const char* values[] = {runId.c_str()};
  PGresult* r =
      PQexecParams(conn, "SELECT 1 FROM kt.results WHERE run_id = $1", 1, nullptr, values, nullptr, nullptr, 0);
  const bool stored = PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) == 1;
  PQclear(r);
  return stored;
}

}  // namespace

SendOutcome SendResult(PGconn* conn, const ClassResult& r, std::string& error) {
  if (PQstatus(conn) != CONNECTION_OK) {
    error = std::string("连不上班级服务器：") + PQerrorMessage(conn);
    return SendOutcome::Unreachable;
  }
  const std::string test = std::to_string(r.testId), start = std::to_string(r.startUtc), end = std::to_string(r.endUtc),
                    seconds = std::to_string(r.elapsedSeconds), typed = SqlFigure(r.typedChars),
                    scored = SqlFigure(r.scoredChars), errors = SqlFigure(r.errorChars), top = SqlFigure(r.maxSpeed),
                    average = SqlFigure(r.averageSpeed), keys = std::to_string(r.keystrokes);
  const char* values[] = {r.runId.c_str(), test.c_str(),    start.c_str(),  end.c_str(),
                          seconds.c_str(), typed.c_str(),   scored.c_str(), errors.c_str(),
                          top.c_str(),     average.c_str(), keys.c_str(),   r.typedText.data()};
  const int lengths[] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, static_cast<int>(r.typedText.size())};
  const int formats[] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
  PGresult* res = PQexecParams(
      conn,
      "INSERT INTO kt.results (run_id, test_id, start_utc, end_utc, elapsed_seconds, typed, scored, errors,"
      " top_speed, average_speed, keystrokes, typed_text) VALUES ($1, $2, to_timestamp($3::bigint),"
      " to_timestamp($4::bigint), $5, $6, $7, $8, $9, $10, $11, $12) ON CONFLICT (run_id) DO NOTHING",
      12, nullptr, values, lengths, formats, 0);
  SendOutcome outcome;
  if (PQresultStatus(res) == PGRES_COMMAND_OK) {
    outcome = std::string_view(PQcmdTuples(res)) == "1" ? SendOutcome::Stored : SendOutcome::StoredBefore;
  } else {
    // Only the rules' answers are refusals (a test not open or not there, a
    // figure out of bounds). Anything else passes and the result is sent
    // again: a connection lost on the way (even before libpq has marked it
    // bad), a server shutting down, full or read-only.
    const char* state = PQresultErrorField(res, PG_DIAG_SQLSTATE);
    const std::string_view code = state ? state : "";
    const bool rule = PQstatus(conn) == CONNECTION_OK && (code == "42501" || code == "23503" || code == "23514");
    outcome = rule ? SendOutcome::Refused : SendOutcome::Unreachable;
    // The policy is checked before the conflict on the run id: a result
    // stored before its test closed, its answer lost, is refused when sent
    // again. It is stored, then.
    if (outcome == SendOutcome::Refused && code == "42501" && StoredAlready(conn, r.runId)) {
      PQclear(res);
      error.clear();
      return SendOutcome::StoredBefore;
    }
    // The rules refuse a result for a test that is not open (or not there):
    // said so, rather than in the server's words about its policy.
    if (outcome == SendOutcome::Refused && (code == "42501" || code == "23503"))
      error = std::string(kRefusedLead) + "测验已经截止或还没有开始";
    else
      error =
          std::string(outcome == SendOutcome::Refused ? kRefusedLead : "连不上班级服务器：") + ServerReason(res, conn);
  }
  PQclear(res);
  return outcome;
}

std::string OutboxFolder(const std::string& workFolder) { return workFolder + "/待上传成绩"; }

std::string OutboxFile(const std::string& workFolder, const std::string& runId) {
  return OutboxFolder(workFolder) + "/" + runId + std::string(kSuffix);
}

bool PutInOutbox(const std::string& workFolder, const ClassResult& result, std::string& error) {
  std::error_code ec;
  std::filesystem::create_directories(OutboxFolder(workFolder), ec);
  if (ec) {
    error = "未能建立文件夹“" + OutboxFolder(workFolder) + "”：" + SystemReason(ec.value());
    return false;
  }
  const std::string path = OutboxFile(workFolder, result.runId);
  if (auto reason = ReplaceFile(path, ClassResultBytes(result))) {
    error = "未能写入“" + path + "”：" + *reason;
    return false;
  }
  return true;
}

OutboxSend SendOutbox(PGconn* conn, const std::string& workFolder, bool refusedToo) {
  namespace fs = std::filesystem;
  OutboxSend send;
  std::error_code ec;
  for (fs::directory_iterator it(OutboxFolder(workFolder), ec), end; !ec && it != end; it.increment(ec)) {
    const std::optional<std::pair<std::string, bool>> named = OutboxName(it->path().filename().string());
    if (!named || (named->second && !refusedToo)) continue;
    // Read as material is: never waiting on a FIFO, never more than a
    // manuscript may be.
    const FileRead read = ReadMaterialFile(it->path().string());
    ++send.waiting;
    if (read.status != FileRead::Ok) {
      send.problems.push_back(DescribeReadFailure(it->path().string(), read));
      continue;
    }
    const std::optional<ClassResult> result = ParseClassResult(read.bytes);
    if (!result) {
      send.problems.push_back("“" + it->path().string() + "”不是 kt 的成绩文件，没有上传。");
      continue;
    }
    std::string error;
    const SendOutcome outcome = SendResult(conn, *result, error);
    if (outcome == SendOutcome::Stored || outcome == SendOutcome::StoredBefore) {
      // Taken out only once the server has it.
      std::error_code removeError;
      fs::remove(it->path(), removeError);
      --send.waiting;
      ++send.sent;
      send.storedIds.push_back(named->first);
    } else {
      if (outcome == SendOutcome::Refused) {
        ++send.refused;
        send.refusedIds.push_back(named->first);
        if (send.refusedReason.empty()) send.refusedReason = error;
        std::error_code renameError;
        if (!named->second)
          fs::rename(it->path(), OutboxFolder(workFolder) + "/" + named->first + std::string(kRefusedSuffix),
                     renameError);
      }
      send.problems.push_back(error);
    }
  }
  return send;
}

bool ListenForResults(PGconn* conn, std::string& error) {
  if (RunStatement(conn, "LISTEN kt_results", error)) return true;
  error = "未能收听成绩：" + error;
  return false;
}

std::vector<std::int64_t> TakeToldResults(PGconn* conn) {
  std::vector<std::int64_t> tests;
  PQconsumeInput(conn);
  while (PGnotify* told = PQnotifies(conn)) {
    char* end = nullptr;
    const long long test = std::strtoll(told->extra, &end, 10);
    if (std::string_view(told->relname) == "kt_results" && end && *end == '\0' && test > 0) tests.push_back(test);
    PQfreemem(told);
  }
  return tests;
}

}  // namespace kt
