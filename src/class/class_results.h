#pragma once
// A learner's results on their way to the class's server: sent once each
// (the server keeps a run id once), and kept in the outbox of the working
// folder, written before anything is sent, until the server has them.

#include <libpq-fe.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/classroom/class_result.h"

namespace kt {

enum class SendOutcome {
  Stored,        // the server has it now
  StoredBefore,  // it had it already: sent before, its answer lost
  Refused,       // the server will not take it (a closed test, not this student's)
  Unreachable,   // no answer: no connection, or it broke
};

// How a refusal's reason begins.
inline constexpr std::string_view kRefusedLead = "班级服务器没有收下成绩：";

// Sends the result as the login conn is of; error set unless stored.
SendOutcome SendResult(PGconn* conn, const ClassResult& result, std::string& error);

// The outbox in a working folder, and the file a result waits in there.
std::string OutboxFolder(const std::string& workFolder);
std::string OutboxFile(const std::string& workFolder, const std::string& runId);

// Puts the result in the outbox (a whole file or none); false with error.
bool PutInOutbox(const std::string& workFolder, const ClassResult& result, std::string& error);

struct OutboxSend {
  int sent = 0;     // taken from the outbox: the server has them
  int waiting = 0;  // still in it, to be sent later
  int refused = 0;  // of those, the ones the server refused (a test not open)
  // The run ids the server has now, and those it refused, with the reason
  // of the first refusal.
  std::vector<std::string> storedIds, refusedIds;
  std::string refusedReason;
  // Why some wait (the server's or the system's reason; a file that is no
  // result), one line each, in Chinese.
  std::vector<std::string> problems;
};

// Sends the results of the outbox; each the server has is taken out of it.
// One the server refuses (its test not open) stays, and is sent again only
// with refusedToo (the learner asking, after the teacher opened the test
// again), not at every start.
OutboxSend SendOutbox(PGconn* conn, const std::string& workFolder, bool refusedToo = false);

// The teacher's side: conn is told of each result stored from now on. Its
// socket (PQsocket) becomes readable when one is; false with error set.
bool ListenForResults(PGconn* conn, std::string& error);
// The tests of the results told of since the last call, one for each
// result, in the order stored; reads what the socket has without waiting.
std::vector<std::int64_t> TakeToldResults(PGconn* conn);

}  // namespace kt
