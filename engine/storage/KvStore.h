#pragma once

#include <memory>
#include <string>

namespace tw {

// Why the player's changes cannot be saved just now (they are kept meanwhile).
enum class SaveHold {
    None,            // saved, or about to be
    DiskFull,        // the disk has no room
    Locked,          // another program holds the store, for longer than a short turn
    NoWritablePlace, // neither the store nor a fresh one beside it can be written
    Refused,         // the store refuses writes for another reason
};

// The storage under UserDefault: each platform supplies one (SQLite on the desktop).
// Values keep the type they were written with; UserDefault converts on reading.
class KvStore {
  public:
    struct Value {
        enum class Kind { Missing, Integer, Real, Text, Other };
        Kind kind = Kind::Missing;
        long long integer = 0;
        double real = 0;
        std::string text;
    };

    virtual ~KvStore() = default;
    virtual Value get(const std::string& key) = 0;
    virtual void setInteger(const std::string& key, long long value) = 0;
    virtual void setText(const std::string& key, const std::string& value) = 0;
    virtual void remove(const std::string& key) = 0;
    virtual void clear() = 0;
    // Writes between these two are saved together, at the end: all of them or none. They
    // nest; only the outermost end saves. The default saves every write at once.
    virtual void beginBatch() {}
    virtual void endBatch() {}
    // Why changes wait unsaved; None where the platform tells the player itself (the browser).
    virtual SaveHold saveHold() { return SaveHold::None; }
};

// Opens (creating if needed) the platform store at `path`. Never null: a damaged store is
// moved aside and replaced; one that can be read but never written where it is goes on in a
// fresh store beside it (the desktop); one that cannot be written now (full disk, read-only folder,
// another program's lock, a refusing browser) is read as far as it can be, and the changes
// are kept in memory and saved when it takes them.
std::unique_ptr<KvStore> openPlatformKvStore(const std::string& path);

// The platform's per-user data folder, with a trailing '/' ("" when it has none).
std::string platformUserDataFolder();

} // namespace tw
