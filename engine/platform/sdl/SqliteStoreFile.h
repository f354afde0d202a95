#pragma once

// The save store's file on the desktop: opening it for use, telling a damaged file from one
// that cannot be written just now (full disk, read-only folder, another program's lock), and
// replacing the first kind without ever losing what can still be read.

#include "engine/storage/KvStore.h"

#include <map>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace tw::sqlite_store {

using ValueMap = std::map<std::string, KvStore::Value>;

enum class Trouble {
    Damaged,       // fails the integrity check or is not our store: moved aside
    RefusesWrites, // reads true but SQLite will not write it (a newer file format): rebuilt
    Unavailable,   // healthy as far as can be told, but not writable now: kept as it is
};

struct Problem {
    int code = 0;
    std::string message;
    Trouble trouble = Trouble::Unavailable;
};

// A connection to the store at `path`, checked, in WAL mode, with its table, taking writes;
// or null with the problem. Waits at most `busyMs` for another connection's lock.
sqlite3* openUsable(const std::string& path, int busyMs, Problem& problem);

// As openUsable, and a damaged store is moved aside (a fresh one takes its place) and one that
// refuses writes is rebuilt under its name from its values, each with a log line. Null when
// the store cannot be used now; then `readable`, when given, gets whatever values the file
// still lets us read.
sqlite3* openOrRepair(const std::string& path, int busyMs, Problem& problem,
                      ValueMap* readable = nullptr);

// One row's value as the store hands it out.
KvStore::Value columnValue(sqlite3_stmt* stmt, int column);

} // namespace tw::sqlite_store
