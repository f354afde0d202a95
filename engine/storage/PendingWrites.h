#pragma once

#include "engine/storage/KvStore.h"

#include <cstddef>
#include <map>
#include <string>

namespace tw {

// The values a store has taken but not saved yet: newer than what is on disk, so reads look
// here first. A deleted key is held as a Missing value; clear() means every saved key is gone
// except the ones set after it. Saving all of them at once is what keeps a batch whole.
class PendingWrites {
  public:
    void set(const std::string& key, KvStore::Value value) { _values[key] = std::move(value); }
    void remove(const std::string& key) { _values[key] = KvStore::Value{}; }
    void clear() {
        _values.clear();
        _cleared = true;
    }

    // The value `key` will have once saved, or nullptr when the saved one still stands.
    const KvStore::Value* find(const std::string& key) const {
        static const KvStore::Value missing;
        auto it = _values.find(key);
        if (it != _values.end()) return &it->second;
        return _cleared ? &missing : nullptr;
    }

    bool empty() const { return _values.empty() && !_cleared; }
    std::size_t size() const { return _values.size() + (_cleared ? 1 : 0); }
    bool cleared() const { return _cleared; }
    const std::map<std::string, KvStore::Value>& values() const { return _values; }

    // Everything was saved.
    void reset() {
        _values.clear();
        _cleared = false;
    }

  private:
    std::map<std::string, KvStore::Value> _values;
    bool _cleared = false;
};

} // namespace tw
