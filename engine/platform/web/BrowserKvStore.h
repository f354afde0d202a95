#pragma once

// The save store in the browser, over the page's item storage (localStorage): one item per
// key, "<prefix><key>", holding the value's stored text (StoredValue.h). Several changes at
// once (a batch, or changes the browser refused before) first go into one journal item, which
// a start replays, so a refused write, a closed page or storage cleared mid-game never leaves
// half of a level's completion saved. Refused changes are kept, read back and tried again.
// Every page (tab) keeps its own journal, "<name>#journal-<tab>": another tab's journal may hold
// the only copy of a closed page's changes, so it is only ever removed by a tab that has
// written all of it. A tab takes in the journals it finds at its start and before each save,
// and removes its own once everything in it is written.

#include "engine/platform/web/StoredValue.h"
#include "engine/storage/KvStore.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace tw::web {

// What the store needs of the page's storage: localStorage in the browser, a map in tests.
class ItemStorage {
  public:
    virtual ~ItemStorage() = default;
    virtual std::optional<std::string> get(const std::string& name) = 0;
    // False when the browser refuses (storage full or switched off).
    virtual bool set(const std::string& name, const std::string& text) = 0;
    virtual void remove(const std::string& name) = 0;
    virtual std::vector<std::string> namesStartingWith(const std::string& prefix) = 0;
};

class BrowserKvStore : public KvStore {
  public:
    using Notice = std::function<void(const std::string& message)>;

    // `items` null: the page has no storage, values last the session. `tellPlayer` is called
    // once, the first time progress cannot be saved. `tab` names this page's journal among
    // the other tabs' ("": one made up at random).
    BrowserKvStore(std::unique_ptr<ItemStorage> items, const std::string& name, Notice tellPlayer,
                   const std::string& tab = "");

    Value get(const std::string& key) override;
    void setInteger(const std::string& key, long long value) override;
    void setText(const std::string& key, const std::string& value) override;
    void remove(const std::string& key) override;
    void clear() override;
    void beginBatch() override;
    void endBatch() override;

    // Tries the unsaved changes again (the page calls it now and then).
    void retry();
    bool hasUnsaved() const { return !_pending.empty() || _pendingCleared; }

  private:
    std::string itemName(const std::string& key) const { return _prefix + key; }
    void load();
    bool takeInJournals();
    void takeIn(const Journal& journal);
    void removeWrittenJournals();
    void change(const std::string& key, std::optional<std::string> text);
    void save();
    bool writeAll();
    bool apply(const Journal& journal);
    void restoreIfCleared();
    void refused();
    void tellPlayerOnce(const std::string& message);

    std::unique_ptr<ItemStorage> _items;
    const std::string _prefix, _journalPrefix, _journalName, _markerName;
    Notice _tellPlayer;
    std::map<std::string, std::string> _mirror;                 // every value as the game sees it
    std::map<std::string, std::optional<std::string>> _pending; // not saved yet
    std::set<std::string> _takenKeys; // pending keys that came from other tabs' journals
    // Other tabs' journals taken in, by name, with the text they had: removed once written,
    // unless their tab has written a newer one meanwhile.
    std::map<std::string, std::string> _takenJournals;
    bool _pendingCleared = false;
    bool _journalStored = false; // our journal item is in storage, newer than the items
    bool _markerStored = false;  // our marker item is in storage (it vanishes with a clear)
    int _batchDepth = 0;
    bool _refusing = false;
    bool _toldPlayer = false;
    std::set<std::string> _reportedDamaged;
};

} // namespace tw::web
