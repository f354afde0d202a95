#include "engine/platform/sdl/SqliteStoreFile.h"

#include "engine/base/Log.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>

namespace tw::sqlite_store {

namespace {

namespace fs = std::filesystem;

// The one table of a store, as SQLite keeps its text in the schema (without the "IF NOT
// EXISTS" it is created with).
constexpr const char* kCreateKv = "CREATE TABLE kv(key TEXT PRIMARY KEY, value)";

bool exists(const std::string& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

std::string folderOf(const std::string& path) {
    std::string parent = fs::path(path).parent_path().string();
    return parent.empty() ? "." : parent;
}

// Flushes a file (or a folder's entries) to the disk; a rename is only durable once its
// folder is synced.
bool syncPath(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fdatasync(fd) == 0;
    ::close(fd);
    return ok;
}

// A URI naming `path` for SQLite, with `query` appended: the bytes that would change what the
// URI means are escaped, so no file name can add a parameter of its own.
std::string uriFor(const std::string& path, const char* query) {
    std::string uri = "file:";
    if (!path.empty() && path[0] != '/') uri += "./"; // a relative name is not an authority
    for (unsigned char c : path) {
        if (c == '%' || c == '?' || c == '#' || c < 0x21 || c > 0x7e) {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            uri += hex;
        } else {
            uri += char(c);
        }
    }
    return uri + "?" + query;
}

bool writable(const std::string& path) {
    return ::access(path.c_str(), W_OK) == 0;
}

// Why SQLite would not write, in the player's terms: SQLite says "readonly database" for a
// folder it cannot make its side files in, too.
std::string readOnlyReason(const std::string& path, const char* sqliteMessage) {
    if (!writable(folderOf(path)))
        return "the folder " + folderOf(path) + " does not allow writing";
    if (exists(path) && !writable(path)) return "the file does not allow writing";
    return sqliteMessage;
}

// Sorts a failure of `db` while opening `path`.
Problem classify(sqlite3* db, int rc, const std::string& path) {
    Problem p;
    p.code = rc;
    p.message = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    const int err = db ? sqlite3_system_errno(db) : 0;
    switch (rc & 0xff) {
    case SQLITE_READONLY:
        p.message = readOnlyReason(path, p.message.c_str());
        p.trouble = Trouble::Unavailable;
        break;
    // What the disk, the folder, other programs or the machine refuse: the file is not at fault.
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_IOERR:
    case SQLITE_FULL:
    case SQLITE_CANTOPEN:
    case SQLITE_NOMEM:
    case SQLITE_PERM:
    case SQLITE_AUTH:
    case SQLITE_NOLFS:
    case SQLITE_PROTOCOL:
    case SQLITE_INTERRUPT:
        if (err != 0) p.message += std::string(" (") + std::strerror(err) + ")";
        p.trouble = Trouble::Unavailable;
        break;
    default: // corrupt, not a database, a format or schema SQLite cannot read
        p.trouble = Trouble::Damaged;
        break;
    }
    return p;
}

// A single-row pragma's text answer, or false with the problem.
bool pragmaText(sqlite3* db, const char* sql, const std::string& path, std::string& answer,
                Problem& problem) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(stmt, 0);
        answer = text ? reinterpret_cast<const char*>(text) : "";
        sqlite3_finalize(stmt);
        return true;
    }
    problem = classify(db, rc == SQLITE_DONE ? SQLITE_ERROR : sqlite3_extended_errcode(db), path);
    sqlite3_finalize(stmt);
    return false;
}

// integrity_check reads every page, so a damaged file is found now, not at some later read or
// write; unlike quick_check it also compares the key index with the table, which every write
// goes through (a save store is small: this costs next to nothing).
bool passesIntegrityCheck(sqlite3* db, const std::string& path, Problem& problem) {
    std::string answer;
    if (!pragmaText(db, "PRAGMA integrity_check", path, answer, problem)) return false;
    if (answer == "ok") return true;
    problem = {SQLITE_CORRUPT, "integrity check: " + answer, Trouble::Damaged};
    return false;
}

// A file holding anything besides that table is not our store: another program's database,
// or a kv table with a trigger, constraint or index that could refuse or drop our writes
// while every open and read looked fine.
bool hasOnlyOurTable(sqlite3* db, const std::string& path, Problem& problem) {
    sqlite3_stmt* stmt = nullptr;
    int rc =
        sqlite3_prepare_v2(db, "SELECT type, name, sql FROM sqlite_master", -1, &stmt, nullptr);
    auto text = [&](int column) {
        const unsigned char* t = sqlite3_column_text(stmt, column);
        return std::string(t ? reinterpret_cast<const char*>(t) : "");
    };
    std::string foreign;
    while (rc == SQLITE_OK && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        const std::string type = text(0), name = text(1), sql = text(2);
        const bool ours = (type == "table" && name == "kv" && sql == kCreateKv) ||
                          (type == "index" && name == "sqlite_autoindex_kv_1" && sql.empty());
        if (!ours && foreign.empty()) foreign = type + " " + name;
        rc = SQLITE_OK;
    }
    if (rc != SQLITE_DONE)
        problem = classify(db, sqlite3_extended_errcode(db), path);
    else if (!foreign.empty())
        problem = {SQLITE_CORRUPT, "not a save store: holds " + foreign, Trouble::Damaged};
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE && foreign.empty();
}

// Whether SQLite will let us write. It opens some files for reading only without a word (a
// header naming a newer file format, no write permission): such a store would take every
// write and keep none. Only a real page write shows it, so one is made and rolled back. A
// store busy with another writer is fine: its writes will wait for their turn.
bool acceptsWrites(sqlite3* db, const std::string& path, Problem& problem) {
    int rc = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if ((rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED) return true;
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(db, "PRAGMA user_version = 0", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        problem = classify(db, sqlite3_extended_errcode(db), path);
        // Readable, in a folder and a file we may write, yet SQLite refuses: the file is the
        // cause, and a rebuilt copy of its values will take writes.
        if ((problem.code & 0xff) == SQLITE_READONLY && writable(path) && writable(folderOf(path)))
            problem.trouble = Trouble::RefusesWrites;
        problem.message = "cannot write: " + problem.message;
    }
    if (sqlite3_get_autocommit(db) == 0) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return rc == SQLITE_OK;
}

bool execOrClassify(sqlite3* db, const char* sql, const std::string& path, Problem& problem) {
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK) return true;
    problem = classify(db, sqlite3_extended_errcode(db), path);
    return false;
}

// Every value of an open store into `out`; false when the rows could not all be read.
bool readRows(sqlite3* db, ValueMap& out) {
    sqlite3_stmt* rows = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT key, value FROM kv", -1, &rows, nullptr);
    while (rc == SQLITE_OK && (rc = sqlite3_step(rows)) == SQLITE_ROW) {
        const unsigned char* key = sqlite3_column_text(rows, 0);
        if (key) out[reinterpret_cast<const char*>(key)] = columnValue(rows, 1);
        rc = SQLITE_OK;
    }
    sqlite3_finalize(rows);
    return rc == SQLITE_DONE;
}

enum class ReadResult { Read, Damaged, Unreadable };

// Looks at the store through a connection that writes nothing: first one that honours other
// programs' locks and logs, which alone may call the file damaged; then, for a folder without
// room for side files or a file locked by a writer, one that takes the file as it stands.
ReadResult readOnly(const std::string& path, int busyMs, ValueMap* out, Problem& problem) {
    if (!exists(path)) return ReadResult::Unreadable;
    for (const char* query : {"mode=ro", "immutable=1"}) {
        sqlite3* db = nullptr;
        const int flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX;
        int rc = sqlite3_open_v2(uriFor(path, query).c_str(), &db, flags, nullptr);
        Problem p;
        bool ok = rc == SQLITE_OK;
        if (ok) {
            sqlite3_busy_timeout(db, busyMs);
            ok = passesIntegrityCheck(db, path, p) && hasOnlyOurTable(db, path, p);
        } else {
            p = classify(db, rc, path);
        }
        ValueMap values;
        if (ok) ok = readRows(db, values);
        sqlite3_close(db);
        if (ok) {
            if (out) *out = std::move(values);
            return ReadResult::Read;
        }
        // A file taken as it stands may be half way through another program's write.
        if (p.trouble == Trouble::Damaged && std::strcmp(query, "mode=ro") == 0) {
            problem = p;
            return ReadResult::Damaged;
        }
    }
    return ReadResult::Unreadable;
}

// "<store>.broken-<UTC time>", with "-2", "-3", ... when that or its side files are taken.
std::string unusedAsideName(const std::string& path) {
    char stamp[32];
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
    const std::string base = path + ".broken-" + stamp;
    std::string aside = base;
    for (int n = 2; exists(aside) || exists(aside + "-wal") || exists(aside + "-shm"); ++n)
        aside = base + "-" + std::to_string(n);
    return aside;
}

// Moves the store (and its WAL side files) to an unused name beside it. Returns the new name,
// or "" when the move failed (then nothing was changed or deleted).
std::string moveAside(const std::string& path) {
    const std::string aside = unusedAsideName(path);
    std::error_code ec;
    fs::rename(path, aside, ec);
    if (ec) return "";
    // A stale log beside a fresh store would be replayed into it: it goes with the store.
    for (const char* side : {"-wal", "-shm"}) {
        if (!exists(path + side)) continue;
        fs::rename(path + side, aside + side, ec);
        if (ec) return "";
    }
    syncPath(folderOf(path));
    return aside;
}

// Keeps the store's bytes under an unused name beside it, leaving the store in place: a second
// name for the same file where the file system allows, else a synced copy.
std::string keepAside(const std::string& path) {
    const std::string aside = unusedAsideName(path);
    for (const char* side : {"", "-wal", "-shm"}) {
        const std::string from = path + side, to = aside + side;
        if (!exists(from)) continue;
        std::error_code ec;
        fs::create_hard_link(from, to, ec);
        if (ec) {
            ec.clear();
            fs::copy_file(from, to, ec);
            if (ec || !syncPath(to)) return "";
        }
    }
    syncPath(folderOf(path));
    return aside;
}

void removeWithSideFiles(const std::string& path) {
    std::error_code ec;
    for (const char* side : {"", "-journal", "-wal", "-shm"})
        fs::remove(path + side, ec);
}

// A rebuilt store waits under this name, complete and synced, to replace the old one.
std::string rebuiltName(const std::string& path) {
    return path + ".rebuilt";
}

// The last step of a rebuild, and the only one that changes the store: the old file's side
// files would be replayed into the new one, so they go first; then one rename.
bool finishRebuild(const std::string& path) {
    std::error_code ec;
    for (const char* side : {"-wal", "-shm", "-journal"})
        fs::remove(path + side, ec);
    fs::rename(rebuiltName(path), path, ec);
    syncPath(folderOf(path));
    return !ec;
}

// Writes every value of the store at `path` into a new file `to`, in rollback-journal mode
// (no side files left once it is closed), synced. Returns how many, or -1.
int copyInto(const std::string& path, const std::string& to) {
    sqlite3* from = nullptr;
    sqlite3* fresh = nullptr;
    sqlite3_stmt* rows = nullptr;
    sqlite3_stmt* insert = nullptr;
    int copied = -1;
    const int roFlags = SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX;
    const int rwFlags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(uriFor(path, "mode=ro").c_str(), &from, roFlags, nullptr) == SQLITE_OK &&
        sqlite3_open_v2(to.c_str(), &fresh, rwFlags, nullptr) == SQLITE_OK &&
        sqlite3_exec(fresh,
                     "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL; "
                     "CREATE TABLE kv(key TEXT PRIMARY KEY, value); BEGIN",
                     nullptr, nullptr, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(from, "SELECT key, value FROM kv", -1, &rows, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(fresh, "INSERT OR REPLACE INTO kv(key, value) VALUES(?1, ?2)", -1,
                           &insert, nullptr) == SQLITE_OK) {
        int n = 0, rc;
        bool all = true;
        while ((rc = sqlite3_step(rows)) == SQLITE_ROW) {
            sqlite3_bind_value(insert, 1, sqlite3_column_value(rows, 0));
            sqlite3_bind_value(insert, 2, sqlite3_column_value(rows, 1));
            all = all && sqlite3_step(insert) == SQLITE_DONE;
            sqlite3_reset(insert);
            ++n;
        }
        if (rc == SQLITE_DONE && all &&
            sqlite3_exec(fresh, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK)
            copied = n;
    }
    sqlite3_finalize(rows);
    sqlite3_finalize(insert);
    sqlite3_close(from);
    const bool closed = sqlite3_close(fresh) == SQLITE_OK;
    return closed && copied >= 0 && syncPath(to) ? copied : -1;
}

// Replaces a store SQLite will not write with a copy of its values. Until the copy is whole
// and synced the old file stays the store, so a kill at any point leaves either the old file
// (the next start does it again) or the new one waiting under rebuiltName (the next start
// finishes the swap); the old bytes are kept under an aside name.
bool rebuild(const std::string& path, Problem& problem) {
    const std::string work = path + ".rebuild";
    removeWithSideFiles(work);
    const int copied = copyInto(path, work);
    std::string aside;
    if (copied >= 0) aside = keepAside(path);
    std::error_code ec;
    if (!aside.empty()) fs::rename(work, rebuiltName(path), ec);
    if (copied < 0 || aside.empty() || ec || !syncPath(folderOf(path)) || !finishRebuild(path)) {
        removeWithSideFiles(work);
        log("UserDefault: store %s cannot be used (%s) and could not be rebuilt; it is kept "
            "as it is",
            path.c_str(), problem.message.c_str());
        problem.trouble = Trouble::Unavailable;
        return false;
    }
    log("UserDefault: store %s cannot be used (%s); moved aside to %s, its %d values copied "
        "into a fresh store",
        path.c_str(), problem.message.c_str(), aside.c_str(), copied);
    return true;
}

// Replaces a damaged store with a fresh one; false when it cannot even be moved.
bool replaceDamaged(const std::string& path, Problem& problem) {
    const std::string aside = moveAside(path);
    if (aside.empty()) {
        log("UserDefault: store %s is unreadable (%s) and cannot be moved aside", path.c_str(),
            problem.message.c_str());
        problem.trouble = Trouble::Unavailable;
        return false;
    }
    log("UserDefault: store %s is unreadable (%s); moved aside to %s, starting afresh",
        path.c_str(), problem.message.c_str(), aside.c_str());
    return true;
}

} // namespace

KvStore::Value columnValue(sqlite3_stmt* stmt, int column) {
    KvStore::Value v;
    switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_INTEGER:
        v.kind = KvStore::Value::Kind::Integer;
        v.integer = sqlite3_column_int64(stmt, column);
        break;
    case SQLITE_FLOAT:
        v.kind = KvStore::Value::Kind::Real;
        v.real = sqlite3_column_double(stmt, column);
        break;
    case SQLITE_TEXT: {
        v.kind = KvStore::Value::Kind::Text;
        const unsigned char* text = sqlite3_column_text(stmt, column);
        v.text.assign(reinterpret_cast<const char*>(text),
                      size_t(sqlite3_column_bytes(stmt, column)));
        break;
    }
    case SQLITE_NULL:
        break; // as absent
    default:
        v.kind = KvStore::Value::Kind::Other;
        break;
    }
    return v;
}

sqlite3* openUsable(const std::string& path, int busyMs, Problem& problem) {
    sqlite3* db = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    const int rc = sqlite3_open_v2(path.c_str(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        problem = classify(db, rc, path);
        sqlite3_close(db);
        return nullptr;
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, busyMs);
    std::string mode;
    bool ok = passesIntegrityCheck(db, path, problem) && hasOnlyOurTable(db, path, problem) &&
              pragmaText(db, "PRAGMA journal_mode=WAL", path, mode, problem);
    if (ok && mode != "wal")
        log("UserDefault: store %s stays in journal mode %s", path.c_str(), mode.c_str());
    ok = ok && execOrClassify(db, "PRAGMA synchronous=FULL", path, problem) &&
         execOrClassify(db, "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY, value)", path,
                        problem) &&
         acceptsWrites(db, path, problem);
    if (ok) return db;
    sqlite3_close(db);
    return nullptr;
}

sqlite3* openOrRepair(const std::string& path, int busyMs, Problem& problem, ValueMap* readable) {
    if (exists(rebuiltName(path))) finishRebuild(path); // a rebuild killed before its last step
    if (sqlite3* db = openUsable(path, busyMs, problem)) return db;
    if (problem.trouble == Trouble::Unavailable) {
        // Not writable now. Whether it is also damaged, only a reader that changes nothing
        // can say; until then it is kept as it is and read as far as it can be.
        Problem seen;
        const ReadResult read = readOnly(path, busyMs, readable, seen);
        if (read != ReadResult::Damaged) {
            problem.valuesRead = read == ReadResult::Read;
            return nullptr;
        }
        problem = seen;
    }
    const bool repaired = problem.trouble == Trouble::Damaged ? replaceDamaged(path, problem)
                                                              : rebuild(path, problem);
    problem.startedAfresh = repaired && problem.trouble == Trouble::Damaged;
    if (!repaired) {
        problem.valuesRead = readOnly(path, busyMs, readable, problem) == ReadResult::Read;
        return nullptr;
    }
    return openUsable(path, busyMs, problem);
}

namespace {

// A folder or a link to nothing in the store's place: there is nothing to read, and SQLite
// will never make a store under that name.
bool nothingStoredThere(const std::string& path) {
    std::error_code ec;
    if (fs::is_directory(fs::status(path, ec))) return true;
    ec.clear();
    return fs::is_symlink(fs::symlink_status(path, ec)) && !fs::exists(fs::status(path, ec));
}

// Whether the store's own name will never take writes while the folder around it does: then
// a stand-in beside it can hold the changes for good.
bool neverWritableHere(const std::string& path) {
    if (!writable(folderOf(path))) return false;
    if (nothingStoredThere(path)) return true;
    std::error_code ec;
    return fs::is_regular_file(fs::status(path, ec)) && !writable(path);
}

// Inserts `values` in one transaction; values of a kind the map cannot hold back (blobs) are
// not among them. Returns how many, or -1.
int insertValues(sqlite3* db, const ValueMap& values) {
    sqlite3_stmt* insert = nullptr;
    int written = -1;
    if (sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO kv(key, value) VALUES(?1, ?2)", -1, &insert,
                           nullptr) == SQLITE_OK) {
        int n = 0;
        bool all = true;
        for (const auto& [key, v] : values) {
            if (v.kind == KvStore::Value::Kind::Other || v.kind == KvStore::Value::Kind::Missing)
                continue;
            sqlite3_bind_text(insert, 1, key.data(), int(key.size()), SQLITE_TRANSIENT);
            if (v.kind == KvStore::Value::Kind::Integer) sqlite3_bind_int64(insert, 2, v.integer);
            if (v.kind == KvStore::Value::Kind::Real) sqlite3_bind_double(insert, 2, v.real);
            if (v.kind == KvStore::Value::Kind::Text)
                sqlite3_bind_text(insert, 2, v.text.data(), int(v.text.size()), SQLITE_TRANSIENT);
            all = all && sqlite3_step(insert) == SQLITE_DONE;
            sqlite3_reset(insert);
            sqlite3_clear_bindings(insert);
            ++n;
        }
        if (all && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK) written = n;
    }
    sqlite3_finalize(insert);
    if (written < 0 && sqlite3_get_autocommit(db) == 0)
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return written;
}

// Writes `values` into a new store at `to` (rollback-journal mode, so no side files are left),
// synced. Returns how many, or -1.
int writeValues(const ValueMap& values, const std::string& to) {
    sqlite3* db = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    int written = -1;
    if (sqlite3_open_v2(to.c_str(), &db, flags, nullptr) == SQLITE_OK &&
        sqlite3_exec(db,
                     "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL; "
                     "CREATE TABLE kv(key TEXT PRIMARY KEY, value)",
                     nullptr, nullptr, nullptr) == SQLITE_OK)
        written = insertValues(db, values);
    const bool closed = sqlite3_close(db) == SQLITE_OK;
    return closed && written >= 0 && syncPath(to) ? written : -1;
}

// Makes the stand-in of the store at `path`: a copy of every row straight from the file where
// SQLite can read it, else the values read before. It takes its name only once complete and
// synced, so a kill half way leaves no stand-in (the next start makes it again). Returns how
// many values it holds, or -1.
int makeStandIn(const std::string& path, const ValueMap& values) {
    const std::string standIn = standInName(path), work = standIn + ".rebuild";
    removeWithSideFiles(work);
    int copied = nothingStoredThere(path) ? -1 : copyInto(path, work);
    if (copied < 0) {
        removeWithSideFiles(work);
        copied = writeValues(values, work);
    }
    std::error_code ec;
    if (copied >= 0) fs::rename(work, standIn, ec);
    if (copied < 0 || ec || !syncPath(folderOf(path))) {
        removeWithSideFiles(work);
        return -1;
    }
    return copied;
}

} // namespace

std::string standInName(const std::string& path) {
    return path + ".fresh";
}

sqlite3* openWhereWritable(std::string& path, int busyMs, Problem& problem, ValueMap* readable) {
    const std::string standIn = standInName(path);
    if (exists(standIn)) {
        log("UserDefault: store %s is kept as it is; saving goes on in %s, which is newer",
            path.c_str(), standIn.c_str());
        const std::string old = path;
        path = standIn;
        sqlite3* db = openOrRepair(path, busyMs, problem, readable);
        // A damaged stand-in was moved aside: the old store's values start the fresh one, so
        // that no more than the stand-in's own changes are lost.
        ValueMap values;
        Problem seen;
        if (db && problem.startedAfresh && readOnly(old, busyMs, &values, seen) == ReadResult::Read)
            log("UserDefault: %d values of %s start %s again", insertValues(db, values),
                old.c_str(), path.c_str());
        return db;
    }
    ValueMap values;
    if (sqlite3* db = openOrRepair(path, busyMs, problem, &values)) return db;
    const bool canMove =
        neverWritableHere(path) && (problem.valuesRead || nothingStoredThere(path));
    const int copied = canMove ? makeStandIn(path, values) : -1;
    if (copied < 0) {
        if (readable) *readable = std::move(values);
        return nullptr;
    }
    log("UserDefault: store %s can be read but not written (%s); it is kept as it is and its "
        "%d values go on in %s",
        path.c_str(), problem.message.c_str(), copied, standIn.c_str());
    path = standIn;
    return openOrRepair(path, busyMs, problem, readable);
}

} // namespace tw::sqlite_store
