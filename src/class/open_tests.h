#pragma once
// The tests of the class open now, as a learner's login reads them.

#include <libpq-fe.h>

#include <string>
#include <vector>

#include "core/classroom/class_test_run.h"

namespace kt {

// The tests open now (from their opening to their end), the soonest to end
// first; false with error set (the server's reason) when they cannot be read.
bool ReadOpenTests(PGconn* conn, std::vector<OpenTest>& tests, std::string& error);

}  // namespace kt
