// The desktop save store: one SQLite file, table kv(key TEXT PRIMARY KEY, value), in WAL mode
// so other connections read the last committed write while we hold ours open.
//
// A write the file does not take at once (full disk, read-only folder, another program's
// lock) is kept in memory, read back as the current value, and saved together with the
// others at the next write, by a background retry or when the store closes. Waiting for a
// lock is kept to a few milliseconds, so a held lock never stalls a frame.

#include "engine/base/AppIdentity.h"
#include "engine/base/Log.h"
#include "engine/platform/sdl/SqliteStoreFile.h"
#include "engine/storage/KvStore.h"
#include "engine/storage/PendingWrites.h"

#include <SDL.h>
#include <sqlite3.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>

namespace tw {

namespace {

namespace fs = std::filesystem;
using namespace sqlite_store;

constexpr int kStartBusyMs = 50;  // start-up: another program may be writing its last value
constexpr int kFrameBusyMs = 3;   // a write from a frame: then retried later
constexpr int kCloseBusyMs = 500; // the last chance for what is still unsaved (once open)
constexpr auto kRetryEvery = std::chrono::milliseconds(500);
// Writers taking turns wait for each other a few milliseconds at a time; a lock held longer
// than this is one the player should hear of.
constexpr long long kLongLockMs = 5000;

SaveHold holdFor(int sqliteCode) {
    switch (sqliteCode & 0xff) {
    case SQLITE_FULL:
        return SaveHold::DiskFull;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return SaveHold::Locked;
    case SQLITE_READONLY:
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return SaveHold::NoWritablePlace;
    default:
        return SaveHold::Refused;
    }
}

class SqliteKvStore : public KvStore {
  public:
    explicit SqliteKvStore(std::string path);
    ~SqliteKvStore() override;

    Value get(const std::string& key) override;
    SaveHold saveHold() override;
    void setInteger(const std::string& key, long long value) override;
    void setText(const std::string& key, const std::string& value) override;
    void remove(const std::string& key) override;
    void clear() override;
    void beginBatch() override;
    void endBatch() override;

  private:
    // Everything below runs with _mutex held.
    bool adopt(sqlite3* db);
    void closeDb();
    Value readSaved(const std::string& key);
    void pend();
    bool save(int busyMs);
    bool writePending();
    long long lockedMs() const;
    bool step(sqlite3_stmt* stmt);
    void retryLoop();

    std::string _path; // the store's, or its stand-in's once it has one (SqliteStoreFile.h)
    std::mutex _mutex;
    sqlite3* _db = nullptr;
    sqlite3_stmt* _get = nullptr;
    sqlite3_stmt* _set = nullptr;
    sqlite3_stmt* _delete = nullptr;
    sqlite3_stmt* _clear = nullptr;
    ValueMap _readable; // without a connection: the values the file let us read
    PendingWrites _pending;
    int _batchDepth = 0;
    bool _failing = false;           // reported once until a save works again
    SaveHold _hold = SaveHold::None; // why, while _failing
    // Since when another connection's lock has kept the changes waiting; one line per wait,
    // when it ends, with its length (writers taking turns meet many short waits).
    std::optional<std::chrono::steady_clock::time_point> _lockedSince;
    std::thread _retry;
    std::condition_variable _wake;
    bool _stop = false;
};

SqliteKvStore::SqliteKvStore(std::string path) : _path(std::move(path)) {
    std::error_code ec;
    const fs::path parent = fs::path(_path).parent_path();
    if (!parent.empty()) fs::create_directories(parent, ec);
    Problem problem;
    std::lock_guard<std::mutex> lock(_mutex);
    if (adopt(openWhereWritable(_path, kStartBusyMs, problem, &_readable))) return;
    _failing = true;
    _hold = holdFor(problem.code);
    if (_hold == SaveHold::Locked) _lockedSince = std::chrono::steady_clock::now();
    if (_readable.empty())
        log("UserDefault: cannot use store %s (%s); settings are kept in memory until they can "
            "be saved",
            _path.c_str(), problem.message.c_str());
    else
        log("UserDefault: store %s cannot be written now (%s); its %zu values are read and "
            "changes are kept in memory until they can be saved",
            _path.c_str(), problem.message.c_str(), _readable.size());
}

SqliteKvStore::~SqliteKvStore() {
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _stop = true;
    }
    _wake.notify_all();
    if (_retry.joinable()) _retry.join();
    std::lock_guard<std::mutex> lock(_mutex);
    if (!_pending.empty() && !_db) {
        Problem problem;
        adopt(openWhereWritable(_path, kStartBusyMs, problem, nullptr));
    }
    _batchDepth = 0; // a batch still open when the store closes is saved, not dropped
    if (!_pending.empty() && !save(kCloseBusyMs)) {
        if (_lockedSince)
            log("UserDefault: store %s stayed locked by another connection for %lld ms, until "
                "it closed",
                _path.c_str(), lockedMs());
        log("UserDefault: %zu changes could not be saved to %s", _pending.size(), _path.c_str());
    }
    closeDb();
}

bool SqliteKvStore::adopt(sqlite3* db) {
    if (!db) return false;
    _db = db;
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
            log("UserDefault: store %s cannot be used (%s)", _path.c_str(), sqlite3_errmsg(_db));
            closeDb();
            return false;
        }
    }
    _readable.clear(); // the file itself is read from now on
    return true;
}

void SqliteKvStore::closeDb() {
    for (sqlite3_stmt** s : {&_get, &_set, &_delete, &_clear}) {
        sqlite3_finalize(*s);
        *s = nullptr;
    }
    sqlite3_close(_db);
    _db = nullptr;
}

KvStore::Value SqliteKvStore::get(const std::string& key) {
    std::lock_guard<std::mutex> lock(_mutex);
    if (const Value* pending = _pending.find(key)) return *pending;
    if (_db) return readSaved(key);
    auto it = _readable.find(key);
    return it == _readable.end() ? Value{} : it->second;
}

// Only what is unsaved can be lost: a store that cannot be written but holds no change of ours
// is no news to the player yet.
SaveHold SqliteKvStore::saveHold() {
    std::lock_guard<std::mutex> lock(_mutex);
    if (_pending.empty()) return SaveHold::None;
    if (_failing && _hold != SaveHold::Locked) return _hold;
    return _lockedSince && lockedMs() > kLongLockMs ? SaveHold::Locked : SaveHold::None;
}

KvStore::Value SqliteKvStore::readSaved(const std::string& key) {
    sqlite3_bind_text(_get, 1, key.data(), int(key.size()), SQLITE_TRANSIENT);
    Value v;
    const int rc = sqlite3_step(_get);
    if (rc == SQLITE_ROW)
        v = columnValue(_get, 0);
    else if (rc != SQLITE_DONE)
        log("UserDefault: reading %s failed (%s); using the default", key.c_str(),
            sqlite3_errmsg(_db));
    sqlite3_reset(_get);
    sqlite3_clear_bindings(_get);
    return v;
}

void SqliteKvStore::setInteger(const std::string& key, long long value) {
    std::lock_guard<std::mutex> lock(_mutex);
    Value v;
    v.kind = Value::Kind::Integer;
    v.integer = value;
    _pending.set(key, std::move(v));
    pend();
}

void SqliteKvStore::setText(const std::string& key, const std::string& value) {
    std::lock_guard<std::mutex> lock(_mutex);
    Value v;
    v.kind = Value::Kind::Text;
    v.text = value;
    _pending.set(key, std::move(v));
    pend();
}

void SqliteKvStore::remove(const std::string& key) {
    std::lock_guard<std::mutex> lock(_mutex);
    _pending.remove(key);
    pend();
}

void SqliteKvStore::clear() {
    std::lock_guard<std::mutex> lock(_mutex);
    _pending.clear();
    pend();
}

void SqliteKvStore::beginBatch() {
    std::lock_guard<std::mutex> lock(_mutex);
    ++_batchDepth;
}

void SqliteKvStore::endBatch() {
    std::lock_guard<std::mutex> lock(_mutex);
    if (_batchDepth == 0 || --_batchDepth > 0) return;
    pend();
}

// A change was added: saved now unless a batch is open; what is left waits for the retries.
void SqliteKvStore::pend() {
    if (_batchDepth > 0) return;
    if (_db) save(kFrameBusyMs);
    if (!_pending.empty() && !_retry.joinable()) _retry = std::thread([this] { retryLoop(); });
}

// Saves every pending change in one transaction: all of them, or none.
bool SqliteKvStore::save(int busyMs) {
    if (_pending.empty()) return true;
    if (!_db) return false;
    sqlite3_busy_timeout(_db, busyMs);
    if (writePending()) {
        if (_failing)
            log("UserDefault: store %s takes writes again; all changes saved", _path.c_str());
        else if (_lockedSince)
            log("UserDefault: store %s was locked by another connection for %lld ms; %zu "
                "changes waited and are saved",
                _path.c_str(), lockedMs(), _pending.size());
        _failing = false;
        _hold = SaveHold::None;
        _lockedSince.reset();
        _pending.reset();
        return true;
    }
    const int code = sqlite3_extended_errcode(_db) & 0xff;
    if (code == SQLITE_BUSY || code == SQLITE_LOCKED) {
        if (!_lockedSince) _lockedSince = std::chrono::steady_clock::now();
    } else {
        if (!_failing)
            log("UserDefault: saving to %s failed (%s); %zu changes are kept and saved as soon "
                "as the store takes them",
                _path.c_str(), sqlite3_errmsg(_db), _pending.size());
        _failing = true;
        _hold = holdFor(code);
    }
    if (!sqlite3_get_autocommit(_db)) sqlite3_exec(_db, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
}

long long SqliteKvStore::lockedMs() const {
    if (!_lockedSince) return 0;
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                 *_lockedSince)
        .count();
}

bool SqliteKvStore::writePending() {
    if (sqlite3_exec(_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return false;
    if (_pending.cleared() && !step(_clear)) return false;
    for (const auto& [key, v] : _pending.values()) {
        sqlite3_stmt* stmt = v.kind == Value::Kind::Missing ? _delete : _set;
        sqlite3_bind_text(stmt, 1, key.data(), int(key.size()), SQLITE_TRANSIENT);
        if (v.kind == Value::Kind::Integer) sqlite3_bind_int64(stmt, 2, v.integer);
        if (v.kind == Value::Kind::Real) sqlite3_bind_double(stmt, 2, v.real);
        if (v.kind == Value::Kind::Text)
            sqlite3_bind_text(stmt, 2, v.text.data(), int(v.text.size()), SQLITE_TRANSIENT);
        if (!step(stmt)) return false;
    }
    return sqlite3_exec(_db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool SqliteKvStore::step(sqlite3_stmt* stmt) {
    const bool done = sqlite3_step(stmt) == SQLITE_DONE;
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return done;
}

// Off the main thread: opening the file again (it may take a while) happens without the lock,
// so reads and writes go on meanwhile; saving holds it for a few milliseconds at most.
void SqliteKvStore::retryLoop() {
    std::unique_lock<std::mutex> lock(_mutex);
    while (!_stop) {
        _wake.wait_for(lock, kRetryEvery, [this] { return _stop; });
        if (_stop || _pending.empty() || _batchDepth > 0) continue;
        if (!_db) {
            std::string path = _path;
            lock.unlock();
            Problem problem;
            sqlite3* db = openWhereWritable(path, kFrameBusyMs, problem, nullptr);
            lock.lock();
            if (_db || _stop) {
                sqlite3_close(db);
                continue;
            }
            if (adopt(db)) _path = path;
        }
        save(kFrameBusyMs);
    }
}

} // namespace

std::unique_ptr<KvStore> openPlatformKvStore(const std::string& path) {
    return std::make_unique<SqliteKvStore>(path);
}

std::string platformUserDataFolder() {
    const AppIdentity& id = appIdentity();
    char* pref = SDL_GetPrefPath(id.org.c_str(), id.app.c_str());
    if (!pref) return "";
    std::string folder = pref;
    SDL_free(pref);
    return folder;
}

} // namespace tw
