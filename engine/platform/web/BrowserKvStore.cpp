#include "engine/platform/web/BrowserKvStore.h"

#include "engine/base/Log.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <random>

namespace tw::web {

namespace {

constexpr const char* kCannotSave =
    "Progress cannot be saved: the browser refuses to store it (storage full or switched off). "
    "It is kept while this page stays open.";

// Tabs opened at the same moment must not share a journal: 64 random bits.
std::string randomTab() {
    std::random_device device;
    const uint64_t bits = (uint64_t(device()) << 32) ^ device();
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(bits));
    return text;
}

} // namespace

// The journals and the marker are named beside the key items, never among them: "<name>#...".
// "<name>#journal" alone is the name every tab shared before; journals under it are still read.
BrowserKvStore::BrowserKvStore(std::unique_ptr<ItemStorage> items, const std::string& name,
                               Notice tellPlayer, const std::string& tab)
    : _items(std::move(items)), _prefix(name + "/"), _journalPrefix(name + "#journal"),
      _journalName(_journalPrefix + "-" + (tab.empty() ? randomTab() : tab)),
      _markerName(name + "#here"), _tellPlayer(std::move(tellPlayer)) {
    if (!_items) {
        log("UserDefault: this page cannot use local storage; settings are kept until it closes");
        tellPlayerOnce(kCannotSave);
        return;
    }
    load();
    _markerStored = _items->set(_markerName, "1");
    if (takeInJournals()) save();
}

void BrowserKvStore::load() {
    for (const std::string& name : _items->namesStartingWith(_prefix)) {
        if (auto text = _items->get(name)) _mirror[name.substr(_prefix.size())] = *text;
    }
}

// A journal in storage holds changes some tab has not all written: a closed page's, or one
// the browser still refuses. They are newer than the items, so they are taken in (our own
// unsaved changes of the same keys stay on top) and written with ours; the journal itself is
// left for its tab until all of it is written. One taken in before is taken in again only when
// its tab has rewritten it.
bool BrowserKvStore::takeInJournals() {
    std::vector<std::string> names = _items->namesStartingWith(_journalPrefix);
    std::sort(names.begin(), names.end()); // the shared name of old first
    bool took = false;
    for (const std::string& name : names) {
        if (name != _journalPrefix && name.rfind(_journalPrefix + "-", 0) != 0) continue;
        if (name == _journalName && _journalStored) continue; // ours, of this session
        auto text = _items->get(name);
        if (!text) continue;
        if (auto seen = _takenJournals.find(name);
            seen != _takenJournals.end() && seen->second == *text)
            continue;
        Journal journal;
        if (!parseJournal(*text, journal)) {
            log("UserDefault: the unfinished save in %s is damaged; it is dropped", name.c_str());
            _items->remove(name);
            continue;
        }
        takeIn(journal);
        _takenJournals[name] = *text;
        took = true;
    }
    return took;
}

void BrowserKvStore::takeIn(const Journal& journal) {
    auto ours = [this](const std::string& key) {
        return _pending.count(key) != 0 && _takenKeys.count(key) == 0;
    };
    if (journal.cleared) {
        // Every key is gone but the ones this tab changed and has not saved yet.
        std::map<std::string, std::string> kept;
        for (auto it = _pending.begin(); it != _pending.end();) {
            if (!ours(it->first)) {
                it = _pending.erase(it);
                continue;
            }
            if (it->second) kept[it->first] = *it->second;
            ++it;
        }
        _mirror = std::move(kept);
        _takenKeys.clear();
        _pendingCleared = true;
    }
    for (const auto& [key, value] : journal.changes) {
        if (ours(key)) continue;
        change(key, value);
        _takenKeys.insert(key);
    }
}

// Everything the journals taken in held is written: each goes, unless its tab has written a
// newer one meanwhile (that one is taken in at the next save).
void BrowserKvStore::removeWrittenJournals() {
    for (const auto& [name, text] : _takenJournals) {
        auto now = _items->get(name);
        if (now && *now == text) _items->remove(name);
    }
    _takenJournals.clear();
    _takenKeys.clear();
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
    _takenKeys.erase(key);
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
    _takenJournals.clear(); // gone with the rest; what they held is pending
    for (const auto& [key, text] : _mirror)
        _pending.try_emplace(key, text);
    save();
}

void BrowserKvStore::save() {
    if (!_items || _batchDepth > 0) return;
    restoreIfCleared();
    takeInJournals(); // other tabs' unwritten changes first, ours on top
    if (!hasUnsaved()) return;
    if (!_markerStored) _markerStored = _items->set(_markerName, "1");
    if (!writeAll()) return refused();
    _pending.clear();
    _pendingCleared = false;
    if (_refusing) log("UserDefault: the browser takes saves again; all changes saved");
    _refusing = false;
}

// One change is one item, which the browser writes whole; more go through our journal.
bool BrowserKvStore::writeAll() {
    Journal journal;
    journal.cleared = _pendingCleared;
    for (const auto& change : _pending)
        journal.changes.push_back(change);
    if (journal.changes.size() == 1 && !journal.cleared && !_journalStored) {
        if (!apply(journal)) return false;
    } else {
        if (!_items->set(_journalName, writeJournal(journal))) return false;
        _journalStored = true;
        if (!apply(journal)) return false;
        _items->remove(_journalName);
        _journalStored = false;
    }
    removeWrittenJournals();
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
