#pragma once

#include <memory>
#include <string>

namespace tw {

class KvStore;
enum class SaveHold;

// Persistent key-value store (one SQLite table kv(key TEXT PRIMARY KEY, value), WAL journal,
// every set is its own transaction) in the writable folder. A damaged store is moved aside
// (kept, never deleted) with a log line, and a fresh one is used. A store that cannot be
// written now (full disk, read-only folder, another program's lock) is read and kept; sets are
// read back at once and saved as soon as it takes them.
// Bools and ints are stored as integers, text as text. Reading a key written with another
// type converts where the value says so plainly ("42" as an int, 7 as "7", "true" as a
// bool) and gives the default otherwise; a number too large for the type asked for reads as
// the nearest one it can hold.
class UserDefault {
  public:
    static UserDefault* getInstance();
    // Closes the store; the next getInstance() opens it again (tests, process end).
    static void destroyInstance();
    // The next getInstance() uses `store` instead of opening the platform's (the browser
    // store's rules tested natively, tools); once destroyed, the platform's is opened again.
    static void useStore(std::unique_ptr<KvStore> store);

    bool getBoolForKey(const char* key, bool defaultValue = false);
    // A whole number beyond int range reads as INT_MIN or INT_MAX.
    int getIntegerForKey(const char* key, int defaultValue = 0);
    // The saved number in full (64 bits), for readers that report what they bring in range.
    long long getInteger64ForKey(const char* key, long long defaultValue = 0);
    std::string getStringForKey(const char* key, const std::string& defaultValue = "");
    void setBoolForKey(const char* key, bool value);
    void setIntegerForKey(const char* key, int value);
    void setStringForKey(const char* key, const std::string& value);
    void deleteValueForKey(const char* key);
    void clear(); // removes every key

    // Several sets saved as one transaction when it ends: one flush to disk instead of one
    // per value, all of them kept or (if the process dies first) none.
    class Batch {
      public:
        Batch();
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
    };

    // Why changes made this session are not saved yet (None: they are, or are about to be).
    // Safe to ask every frame.
    SaveHold getSaveHold();

    // Where the store file lives (default: <writable path>/save.db).
    static std::string getStorePath();

    virtual ~UserDefault();

  protected:
    UserDefault() = default;
};

} // namespace tw
