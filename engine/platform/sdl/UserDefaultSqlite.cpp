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

using Clock = std::chrono::steady_clock;

long long msBetween(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(to - from).count();
}

// Writers taking turns with one store wait for each other's lock many times a second. The waits
// of one stretch of contention (none starting more than kJoinWaits after the last one ended)
// make one line, written once the stretch is over (or a minute into one that goes on): how
// many, how long in all.
class LockWaits {
  public:
    static constexpr auto kJoinWaits = std::chrono::seconds(1);
    static constexpr auto kLongestStretch = std::chrono::minutes(1);

    void refused(Clock::time_point now) {
        if (_waitingSince) return;
        if (_waits == 0) _stretchSince = now;
        _waitingSince = now;
        ++_waits;
    }
    void saved(Clock::time_point now, size_t changes) {
        if (!_waitingSince) return;
        _waitedMs += msBetween(*_waitingSince, now);
        _waitingSince.reset();
        _changes += changes;
        _lastEnd = now;
    }
    bool waiting() const { return _waitingSince.has_value(); }
    long long currentWaitMs(Clock::time_point now) const {
        return _waitingSince ? msBetween(*_waitingSince, now) : 0;
    }
    // Some waits have ended, and (unless `closing`) none came for kJoinWaits since.
    bool stretchOver(Clock::time_point now, bool closing) const {
        return _waits > 0 && !_waitingSince &&
               (closing || now - _lastEnd >= kJoinWaits || now - _stretchSince >= kLongestStretch);
    }
    int waits() const { return _waits; }
    long long waitedMs() const { return _waitedMs; }
    size_t changes() const { return _changes; }
    void startAgain() { *this = LockWaits(); }

  private:
    std::optional<Clock::time_point> _waitingSince;
    Clock::time_point _stretchSince, _lastEnd;
    int _waits = 0;
    long long _waitedMs = 0;
    size_t _changes = 0;
};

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
    void reportLockWaits(bool closing);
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
    LockWaits _locks; // waits for other connections' locks, logged a stretch at a time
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
    if (_hold == SaveHold::Locked) _locks.refused(Clock::now());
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
    const bool saved = _pending.empty() || save(kCloseBusyMs);
    reportLockWaits(true);
    if (!saved) {
        if (_locks.waiting())
            log("UserDefault: store %s stayed locked by another connection for %lld ms, until "
                "it closed",
                _path.c_str(), _locks.currentWaitMs(Clock::now()));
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
    return _locks.currentWaitMs(Clock::now()) > kLongLockMs ? SaveHold::Locked : SaveHold::None;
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
    reportLockWaits(false);
    if (writePending()) {
        if (_failing)
            log("UserDefault: store %s takes writes again; all changes saved", _path.c_str());
        _failing = false;
        _hold = SaveHold::None;
        _locks.saved(Clock::now(), _pending.size());
        _pending.reset();
        return true;
    }
    const int code = sqlite3_extended_errcode(_db) & 0xff;
    if (code == SQLITE_BUSY || code == SQLITE_LOCKED) {
        _locks.refused(Clock::now());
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

void SqliteKvStore::reportLockWaits(bool closing) {
    if (!_locks.stretchOver(Clock::now(), closing)) return;
    log("UserDefault: store %s was locked by another connection %d times, %lld ms in all; the "
        "%zu changes that waited are saved",
        _path.c_str(), _locks.waits(), _locks.waitedMs(), _locks.changes());
    _locks.startAgain();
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
        if (!_stop) reportLockWaits(false);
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
