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
    bool valuesRead = false;    // unavailable, but every value it holds was read
    bool startedAfresh = false; // damaged, moved aside, and a fresh store took its name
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

// Where a store that can be read but never be written under its name (a read-only file, a
// folder, a dangling link) goes on: a fresh store beside it, holding its values and every change
// since. Once there, it is the newer of the two and the one a start opens.
std::string standInName(const std::string& path);

// As openOrRepair, at `path` or, where the store cannot ever be written there, at its stand-in:
// made now (from `values`, what the old store let us read) when it is not there yet, the old
// file left untouched. `path` becomes the store's path in use.
sqlite3* openWhereWritable(std::string& path, int busyMs, Problem& problem, ValueMap* readable);

// One row's value as the store hands it out.
KvStore::Value columnValue(sqlite3_stmt* stmt, int column);

} // namespace tw::sqlite_store
