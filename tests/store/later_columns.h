#pragma once
// What versions 10 and 9 of the history added, for the tests that take a
// file back to an earlier version to see it brought up again: version 10's
// first.

namespace kt {

inline constexpr const char* kDropVersion10[] = {
    "DROP TABLE key_days",
    "DROP TABLE time_totals",
    "ALTER TABLE runs DROP COLUMN typed_times",
    "UPDATE schema_version SET version = 9",
};

inline constexpr const char* kDropVersion9[] = {
    "ALTER TABLE runs DROP COLUMN keys_per_second", "ALTER TABLE runs DROP COLUMN backspaces",
    "ALTER TABLE runs DROP COLUMN taken_back",      "ALTER TABLE runs DROP COLUMN key_accuracy",
    "ALTER TABLE runs DROP COLUMN word_rate",       "ALTER TABLE runs DROP COLUMN pauses",
    "ALTER TABLE runs DROP COLUMN pause_seconds",   "ALTER TABLE runs DROP COLUMN item_times",
    "ALTER TABLE runs DROP COLUMN key_times",
};

}  // namespace kt
