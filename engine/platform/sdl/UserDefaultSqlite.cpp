// The desktop save store: one SQLite file, table kv(key TEXT PRIMARY KEY, value), in WAL mode
// so other connections read the last committed write while we hold ours open.

#include "engine/base/Log.h"
#include "engine/storage/KvStore.h"

#include <SDL.h>
#include <sqlite3.h>

#include <ctime>
#include <filesystem>
#include <system_error>

namespace tw {

namespace {

namespace fs = std::filesystem;

struct OpenError {
    int code = SQLITE_OK;
    std::string message;
    // The file passed the integrity check and holds our table: its values can be trusted
    // (it failed for another reason, such as refusing writes).
    bool valuesSound = false;
};

class SqliteKvStore : public KvStore {
  public:
    static std::unique_ptr<SqliteKvStore> open(const std::string& path, OpenError& error);
    ~SqliteKvStore() override;

    Value get(const std::string& key) override;
    void setInteger(const std::string& key, long long value) override;
    void setText(const std::string& key, const std::string& value) override;
    void remove(const std::string& key) override;
    void clear() override;
    void beginBatch() override;
    void endBatch() override;
    // Copies the values of the store file at `path` into this one, reading it only. Returns
    // how many, or -1 when it could not be read.
    int copyFrom(const std::string& path);

  private:
    explicit SqliteKvStore(sqlite3* db) : _db(db) {}
    bool prepareAll(OpenError& error);
    // Runs a prepared write (one statement: its own transaction) and leaves it reusable.
    void runWrite(sqlite3_stmt* stmt, const std::string& key, const char* what);

    sqlite3* _db;
    int _batchDepth = 0;
    sqlite3_stmt* _get = nullptr;
    sqlite3_stmt* _set = nullptr;
    sqlite3_stmt* _delete = nullptr;
    sqlite3_stmt* _clear = nullptr;
};

// A single-row pragma's text answer, or false with the error.
bool pragmaText(sqlite3* db, const char* sql, std::string& answer, OpenError& error) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(stmt, 0);
        answer = text ? reinterpret_cast<const char*>(text) : "";
        sqlite3_finalize(stmt);
        return true;
    }
    error.code = rc == SQLITE_DONE ? SQLITE_ERROR : sqlite3_extended_errcode(db);
    error.message = sqlite3_errmsg(db);
    sqlite3_finalize(stmt);
    return false;
}

// The one table of a store, as SQLite keeps its text in the schema (without the "IF NOT
// EXISTS" it is created with).
constexpr const char* kCreateKv = "CREATE TABLE kv(key TEXT PRIMARY KEY, value)";

// A file holding anything besides that table is not our store: another program's database,
// or a kv table with a trigger, constraint or index that could refuse or drop our writes
// while every open and read looked fine.
bool hasOnlyOurTable(sqlite3* db, OpenError& error) {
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
    if (rc != SQLITE_DONE) {
        error.code = sqlite3_extended_errcode(db);
        error.message = sqlite3_errmsg(db);
    } else if (!foreign.empty()) {
        error.code = SQLITE_CORRUPT;
        error.message = "not a save store: holds " + foreign;
    }
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE && foreign.empty();
}

// Whether SQLite will let us write. It opens some files for reading only without a word (a
// header naming a newer file format, no write permission): such a store would take every
// write and keep none. Only a real page write shows it, so one is made and rolled back. A
// store busy with another writer is fine.
bool acceptsWrites(sqlite3* db, OpenError& error) {
    int rc = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if ((rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED) return true;
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(db, "PRAGMA user_version = 0", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        error.code = sqlite3_extended_errcode(db);
        error.message = std::string("cannot write: ") + sqlite3_errmsg(db);
    }
    if (sqlite3_get_autocommit(db) == 0) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return rc == SQLITE_OK;
}

std::unique_ptr<SqliteKvStore> SqliteKvStore::open(const std::string& path, OpenError& error) {
    sqlite3* db = nullptr;
    int rc =
        sqlite3_open_v2(path.c_str(), &db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        error.code = rc;
        error.message = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        sqlite3_close(db);
        return nullptr;
    }
    std::unique_ptr<SqliteKvStore> store(new SqliteKvStore(db));
    sqlite3_busy_timeout(db, 2000); // another process may be writing its last value
    std::string answer;
    // integrity_check reads every page, so a damaged file is found now, not at some later read
    // or write; unlike quick_check it also compares the key index with the table, which every
    // write goes through (a save store is small: this costs next to nothing).
    if (!pragmaText(db, "PRAGMA integrity_check", answer, error)) return nullptr;
    if (answer != "ok") {
        error.code = SQLITE_CORRUPT;
        error.message = "integrity check: " + answer;
        return nullptr;
    }
    if (!hasOnlyOurTable(db, error)) return nullptr;
    error.valuesSound = true; // whatever fails from here, the values read back as written
    if (!pragmaText(db, "PRAGMA journal_mode=WAL", answer, error)) return nullptr;
    if (answer != "wal" && path != ":memory:")
        log("UserDefault: store %s stays in journal mode %s", path.c_str(), answer.c_str());
    if (sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr) != SQLITE_OK ||
        sqlite3_exec(db, "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY, value)", nullptr,
                     nullptr, nullptr) != SQLITE_OK) {
        error.code = sqlite3_extended_errcode(db);
        error.message = sqlite3_errmsg(db);
        return nullptr;
    }
    if (!acceptsWrites(db, error) || !store->prepareAll(error)) return nullptr;
    error.valuesSound = false;
    return store;
}

int SqliteKvStore::copyFrom(const std::string& path) {
    sqlite3* old = nullptr;
    sqlite3_stmt* rows = nullptr;
    int copied = -1;
    if (sqlite3_open_v2(path.c_str(), &old, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(old, "SELECT key, value FROM kv", -1, &rows, nullptr) == SQLITE_OK) {
        copied = 0;
        sqlite3_exec(_db, "BEGIN", nullptr, nullptr, nullptr);
        while (sqlite3_step(rows) == SQLITE_ROW) {
            sqlite3_bind_value(_set, 1, sqlite3_column_value(rows, 0));
            sqlite3_bind_value(_set, 2, sqlite3_column_value(rows, 1));
            copied += sqlite3_step(_set) == SQLITE_DONE;
            sqlite3_reset(_set);
            sqlite3_clear_bindings(_set);
        }
        if (sqlite3_exec(_db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) copied = -1;
    }
    sqlite3_finalize(rows);
    sqlite3_close(old);
    return copied;
}

bool SqliteKvStore::prepareAll(OpenError& error) {
    struct {
        sqlite3_stmt** stmt;
        const char* sql;
    } statements[] = {
        {&_get, "SELECT value FROM kv WHERE key = ?1"},
        {&_set, "INSERT OR REPLACE INTO kv(key, value) VALUES(?1, ?2)"},
        {&_delete, "DELETE FROM kv WHERE key = ?1"},
        {&_clear, "DELETE FROM kv"},
    };
    for (auto& s : statements) {
        if (sqlite3_prepare_v2(_db, s.sql, -1, s.stmt, nullptr) != SQLITE_OK) {
            error.code = sqlite3_extended_errcode(_db);
            error.message = sqlite3_errmsg(_db);
            return false;
        }
    }
    return true;
}

SqliteKvStore::~SqliteKvStore() {
    // A batch still open when the store closes is saved, not dropped with the connection.
    if (!sqlite3_get_autocommit(_db)) sqlite3_exec(_db, "COMMIT", nullptr, nullptr, nullptr);
    for (sqlite3_stmt* s : {_get, _set, _delete, _clear})
        sqlite3_finalize(s);
    sqlite3_close(_db);
}

KvStore::Value SqliteKvStore::get(const std::string& key) {
    Value v;
    sqlite3_bind_text(_get, 1, key.data(), int(key.size()), SQLITE_TRANSIENT);
    int rc = sqlite3_step(_get);
    if (rc == SQLITE_ROW) {
        switch (sqlite3_column_type(_get, 0)) {
        case SQLITE_INTEGER:
            v.kind = Value::Kind::Integer;
            v.integer = sqlite3_column_int64(_get, 0);
            break;
        case SQLITE_FLOAT:
            v.kind = Value::Kind::Real;
            v.real = sqlite3_column_double(_get, 0);
            break;
        case SQLITE_TEXT: {
            v.kind = Value::Kind::Text;
            const unsigned char* text = sqlite3_column_text(_get, 0);
            v.text.assign(reinterpret_cast<const char*>(text),
                          size_t(sqlite3_column_bytes(_get, 0)));
            break;
        }
        case SQLITE_NULL:
            break; // as absent
        default:
            v.kind = Value::Kind::Other;
            break;
        }
    } else if (rc != SQLITE_DONE) {
        log("UserDefault: reading %s failed (%s); using the default", key.c_str(),
            sqlite3_errmsg(_db));
    }
    sqlite3_reset(_get);
    sqlite3_clear_bindings(_get);
    return v;
}

void SqliteKvStore::runWrite(sqlite3_stmt* stmt, const std::string& key, const char* what) {
    if (sqlite3_step(stmt) != SQLITE_DONE)
        log("UserDefault: %s %s failed (%s)", what, key.c_str(), sqlite3_errmsg(_db));
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
}

void SqliteKvStore::setInteger(const std::string& key, long long value) {
    sqlite3_bind_text(_set, 1, key.data(), int(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int64(_set, 2, value);
    runWrite(_set, key, "writing");
}

void SqliteKvStore::setText(const std::string& key, const std::string& value) {
    sqlite3_bind_text(_set, 1, key.data(), int(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(_set, 2, value.data(), int(value.size()), SQLITE_TRANSIENT);
    runWrite(_set, key, "writing");
}

void SqliteKvStore::remove(const std::string& key) {
    sqlite3_bind_text(_delete, 1, key.data(), int(key.size()), SQLITE_TRANSIENT);
    runWrite(_delete, key, "deleting");
}

void SqliteKvStore::clear() {
    runWrite(_clear, "every key", "deleting");
}

void SqliteKvStore::beginBatch() {
    if (_batchDepth++ > 0) return;
    if (sqlite3_exec(_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
        log("UserDefault: cannot start a batch (%s); its values are saved one by one",
            sqlite3_errmsg(_db));
}

void SqliteKvStore::endBatch() {
    if (_batchDepth == 0 || --_batchDepth > 0) return;
    if (sqlite3_get_autocommit(_db)) return; // the batch never started: already saved
    if (sqlite3_exec(_db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        log("UserDefault: saving a batch failed (%s)", sqlite3_errmsg(_db));
        sqlite3_exec(_db, "ROLLBACK", nullptr, nullptr, nullptr);
    }
}

bool exists(const std::string& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

// Moves the store (and its WAL side files) to a new name beside it that nothing has used:
// "<store>.broken-<UTC time>", with "-2", "-3", ... when that is taken. Returns the new
// name, or "" when the move failed (then nothing was changed or deleted).
std::string moveAside(const std::string& path) {
    char stamp[32];
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
    std::string base = path + ".broken-" + stamp;
    std::string aside = base;
    for (int n = 2; exists(aside) || exists(aside + "-wal") || exists(aside + "-shm"); ++n)
        aside = base + "-" + std::to_string(n);
    std::error_code ec;
    fs::rename(path, aside, ec);
    if (ec) return "";
    // A stale log beside a fresh store would be replayed into it: it goes with the store.
    for (const char* side : {"-wal", "-shm"}) {
        if (!exists(path + side)) continue;
        fs::rename(path + side, aside + side, ec);
        if (ec) return "";
    }
    return aside;
}

// Worth moving aside: the file is there but is not a store we can use. A store busy in
// another process is healthy and is left alone.
bool isBrokenStore(const std::string& path, const OpenError& error) {
    int primary = error.code & 0xff;
    return exists(path) && primary != SQLITE_BUSY && primary != SQLITE_LOCKED;
}

} // namespace

std::unique_ptr<KvStore> openPlatformKvStore(const std::string& path) {
    std::error_code ec;
    fs::path parent = fs::path(path).parent_path();
    if (!parent.empty()) fs::create_directories(parent, ec);

    OpenError error;
    if (auto store = SqliteKvStore::open(path, error)) return store;
    if (isBrokenStore(path, error)) {
        std::string aside = moveAside(path);
        if (!aside.empty()) {
            OpenError fresh;
            auto store = SqliteKvStore::open(path, fresh);
            // A file that only refuses writes still reads true: the player keeps its values.
            const int kept = store && error.valuesSound ? store->copyFrom(aside) : -1;
            if (kept >= 0)
                log("UserDefault: store %s cannot be used (%s); moved aside to %s, its %d "
                    "values copied into a fresh store",
                    path.c_str(), error.message.c_str(), aside.c_str(), kept);
            else
                log("UserDefault: store %s is unreadable (%s); moved aside to %s, starting "
                    "afresh",
                    path.c_str(), error.message.c_str(), aside.c_str());
            if (store) return store;
            error = fresh;
        }
    }
    log("UserDefault: cannot use store %s (%s); settings are kept in memory until exit",
        path.c_str(), error.message.c_str());
    OpenError memoryError;
    return SqliteKvStore::open(":memory:", memoryError);
}

std::string platformUserDataFolder() {
    char* pref = SDL_GetPrefPath("vantor", "tilewend");
    if (!pref) return "";
    std::string folder = pref;
    SDL_free(pref);
    return folder;
}

} // namespace tw
