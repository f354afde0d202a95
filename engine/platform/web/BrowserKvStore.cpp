#include "engine/platform/web/BrowserKvStore.h"

#include "engine/base/Log.h"

namespace tw::web {

namespace {

constexpr const char* kCannotSave =
    "Progress cannot be saved: the browser refuses to store it (storage full or switched off). "
    "It is kept while this page stays open.";

} // namespace

// The journal and the marker are named beside the key items, never among them: "<name>#...".
BrowserKvStore::BrowserKvStore(std::unique_ptr<ItemStorage> items, const std::string& name,
                               Notice tellPlayer)
    : _items(std::move(items)), _prefix(name + "/"), _journalName(name + "#journal"),
      _markerName(name + "#here"), _tellPlayer(std::move(tellPlayer)) {
    if (!_items) {
        log("UserDefault: this page cannot use local storage; settings are kept until it closes");
        tellPlayerOnce(kCannotSave);
        return;
    }
    load();
    _markerStored = _items->set(_markerName, "1");
    replayJournal();
}

void BrowserKvStore::load() {
    for (const std::string& name : _items->namesStartingWith(_prefix)) {
        if (auto text = _items->get(name)) _mirror[name.substr(_prefix.size())] = *text;
    }
}

// A journal left in storage holds changes that were not all written: they are the newest
// values, written again now (or kept pending, should the browser still refuse).
void BrowserKvStore::replayJournal() {
    auto text = _items->get(_journalName);
    if (!text) return;
    Journal journal;
    if (!parseJournal(*text, journal)) {
        log("UserDefault: the unfinished save in %s is damaged; it is dropped",
            _journalName.c_str());
        _items->remove(_journalName);
        return;
    }
    _journalStored = true;
    if (journal.cleared) {
        _mirror.clear();
        _pending.clear();
        _pendingCleared = true;
    }
    for (auto& [key, value] : journal.changes)
        change(key, value);
    save();
}

KvStore::Value BrowserKvStore::get(const std::string& key) {
    restoreIfCleared();
    std::optional<std::string> text;
    if (auto it = _pending.find(key); it != _pending.end()) {
        text = it->second;
    } else if (_pendingCleared) {
        return {};
    } else if (_items) {
        // Read through: another tab of the game may have saved a newer value.
        text = _items->get(itemName(key));
        if (text)
            _mirror[key] = *text;
        else
            _mirror.erase(key);
    } else if (auto m = _mirror.find(key); m != _mirror.end()) {
        text = m->second;
    }
    if (!text) return {};
    bool ok = false;
    Value v = parseStored(*text, ok);
    if (!ok && _reportedDamaged.insert(key).second)
        log("UserDefault: saved value of %s is damaged; using the default", key.c_str());
    return v;
}

void BrowserKvStore::setInteger(const std::string& key, long long value) {
    change(key, storedInteger(value));
    save();
}

void BrowserKvStore::setText(const std::string& key, const std::string& value) {
    change(key, storedText(value));
    save();
}

void BrowserKvStore::remove(const std::string& key) {
    change(key, std::nullopt);
    save();
}

void BrowserKvStore::clear() {
    _mirror.clear();
    _pending.clear();
    _pendingCleared = true;
    save();
}

void BrowserKvStore::beginBatch() {
    ++_batchDepth;
}

void BrowserKvStore::endBatch() {
    if (_batchDepth == 0 || --_batchDepth > 0) return;
    save();
}

void BrowserKvStore::retry() {
    save();
}

void BrowserKvStore::change(const std::string& key, std::optional<std::string> text) {
    _reportedDamaged.erase(key);
    if (text)
        _mirror[key] = *text;
    else
        _mirror.erase(key);
    _pending[key] = std::move(text);
}

// Storage emptied under the running game (the player cleared the site's data, the browser
// evicted it): what the game shows is written back whole, so a reload never finds the
// changes made after the clearing on top of defaults for everything before.
void BrowserKvStore::restoreIfCleared() {
    if (!_items || !_markerStored || _items->get(_markerName)) return;
    log("UserDefault: the browser's storage was emptied while the game ran; saving all %zu "
        "values again",
        _mirror.size());
    _markerStored = false;
    _journalStored = false;
    for (const auto& [key, text] : _mirror)
        _pending.try_emplace(key, text);
    save();
}

void BrowserKvStore::save() {
    if (!_items || _batchDepth > 0) return;
    restoreIfCleared();
    if (!hasUnsaved()) return;
    if (!_markerStored) _markerStored = _items->set(_markerName, "1");
    if (!writeAll()) return refused();
    _pending.clear();
    _pendingCleared = false;
    if (_refusing) log("UserDefault: the browser takes saves again; all changes saved");
    _refusing = false;
}

// One change is one item, which the browser writes whole; more go through the journal.
bool BrowserKvStore::writeAll() {
    Journal journal;
    journal.cleared = _pendingCleared;
    for (const auto& change : _pending)
        journal.changes.push_back(change);
    if (journal.changes.size() == 1 && !journal.cleared && !_journalStored) return apply(journal);
    if (!_items->set(_journalName, writeJournal(journal))) return false;
    _journalStored = true;
    if (!apply(journal)) return false;
    _items->remove(_journalName);
    _journalStored = false;
    return true;
}

bool BrowserKvStore::apply(const Journal& journal) {
    if (journal.cleared) {
        for (const std::string& name : _items->namesStartingWith(_prefix))
            _items->remove(name);
    }
    for (const auto& [key, text] : journal.changes) {
        if (!text)
            _items->remove(itemName(key));
        else if (!_items->set(itemName(key), *text))
            return false;
    }
    return true;
}

void BrowserKvStore::refused() {
    if (!_refusing)
        log("UserDefault: the browser refused to save %zu changes (storage full or off); they "
            "are kept and saved when it takes them",
            _pending.size() + (_pendingCleared ? 1 : 0));
    _refusing = true;
    tellPlayerOnce(kCannotSave);
}

void BrowserKvStore::tellPlayerOnce(const std::string& message) {
    if (_toldPlayer) return;
    _toldPlayer = true;
    if (_tellPlayer) _tellPlayer(message);
}

} // namespace tw::web
