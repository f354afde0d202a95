// The browser's save store over a storage of our own that can refuse writes (a full quota),
// be emptied under the game, or be left half written by a closed page. A reload is a new
// store on the same storage; what it reads must always be a whole completion.
#include "engine/base/Log.h"
#include "engine/platform/web/BrowserKvStore.h"
#include "engine/storage/UserDefault.h"

#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using tw::KvStore;
using tw::web::BrowserKvStore;

// localStorage as the store sees it: items with a total size limit, and a count of writes
// after which every write is refused (the quota filling up mid-way).
struct Storage {
    std::map<std::string, std::string> items;
    int writesLeft = -1; // -1: no limit
};

class FakeItems : public tw::web::ItemStorage {
  public:
    explicit FakeItems(Storage& s) : _s(s) {}
    std::optional<std::string> get(const std::string& name) override {
        auto it = _s.items.find(name);
        if (it == _s.items.end()) return std::nullopt;
        return it->second;
    }
    bool set(const std::string& name, const std::string& text) override {
        if (_s.writesLeft == 0) return false;
        if (_s.writesLeft > 0) --_s.writesLeft;
        _s.items[name] = text;
        return true;
    }
    void remove(const std::string& name) override { _s.items.erase(name); }
    std::vector<std::string> namesStartingWith(const std::string& prefix) override {
        std::vector<std::string> out;
        for (const auto& [name, text] : _s.items)
            if (name.rfind(prefix, 0) == 0) out.push_back(name);
        return out;
    }

  private:
    Storage& _s;
};

struct Notices {
    std::vector<std::string> shown;
};

std::unique_ptr<BrowserKvStore> open(Storage& s, Notices* notices = nullptr,
                                     const std::string& tab = "") {
    return std::make_unique<BrowserKvStore>(
        std::make_unique<FakeItems>(s), "tilewend/save.db",
        [notices](const std::string& message) {
            if (notices) notices->shown.push_back(message);
        },
        tab);
}

// A second tab of the game on the same storage.
std::unique_ptr<BrowserKvStore> openTab(Storage& s, const std::string& tab) {
    return open(s, nullptr, tab);
}

long long integer(KvStore& store, const std::string& key) {
    KvStore::Value v = store.get(key);
    return v.kind == KvStore::Value::Kind::Integer ? v.integer : -1;
}

// Finishing level 1 of world 0 with 3 stars in 12 moves, as the game writes it.
void completeLevel1(KvStore& store) {
    store.beginBatch();
    store.setInteger("user_data_level_stars_0_1", 3);
    store.setInteger("user_data_level_unlock_0_2", 1);
    store.setInteger("user_data_level_unlock_num_0", 1);
    store.setInteger("user_data_best_moves_0_1", 12);
    store.endBatch();
}

// All four values of the completion, or none of them.
void expectWholeOrNone(KvStore& store, const std::string& when) {
    const long long stars = integer(store, "user_data_level_stars_0_1");
    const bool done = stars == 3;
    EXPECT_TRUE(done || stars == -1) << when;
    EXPECT_EQ(integer(store, "user_data_level_unlock_0_2"), done ? 1 : -1) << when;
    EXPECT_EQ(integer(store, "user_data_level_unlock_num_0"), done ? 1 : -1) << when;
    EXPECT_EQ(integer(store, "user_data_best_moves_0_1"), done ? 12 : -1) << when;
}

TEST(BrowserStore, ItemsKeepTheirNamesAndTexts) {
    Storage s;
    auto store = open(s);
    store->setInteger("user_data_rubies", 23);
    store->setText("user_data_appid", "0");
    completeLevel1(*store);
    EXPECT_EQ(s.items["tilewend/save.db/user_data_rubies"], "i:23");
    EXPECT_EQ(s.items["tilewend/save.db/user_data_appid"], "t:0");
    EXPECT_EQ(s.items["tilewend/save.db/user_data_level_stars_0_1"], "i:3");
    EXPECT_EQ(s.items.count("tilewend/save.db#journal"), 0u); // gone once all were written
    store = open(s);
    EXPECT_EQ(integer(*store, "user_data_rubies"), 23);
    expectWholeOrNone(*store, "reload");
    EXPECT_EQ(integer(*store, "user_data_level_stars_0_1"), 3);
}

// The browser refuses the n-th write of the completion (and every one after it), then the page
// is closed: whatever n, the reload shows the whole completion or none of it.
TEST(BrowserStore, ACompletionIsNeverHalfSaved) {
    for (int refusedFrom = 0; refusedFrom <= 6; ++refusedFrom) {
        const std::string when = "writes refused from the " + std::to_string(refusedFrom) + "th";
        Storage s;
        {
            auto store = open(s);
            store->setInteger("user_data_rubies", 20);
            s.writesLeft = refusedFrom;
            completeLevel1(*store);
            expectWholeOrNone(*store, when + ", same page");
            EXPECT_EQ(integer(*store, "user_data_level_stars_0_1"), 3) << when;
        }
        s.writesLeft = -1;
        auto reloaded = open(s);
        expectWholeOrNone(*reloaded, when + ", after a reload");
        EXPECT_EQ(integer(*reloaded, "user_data_rubies"), 20) << when;
    }
}

// Refused changes are kept and read back; a retry saves them once the browser takes writes
// again; the player is told once, however many writes fail.
TEST(BrowserStore, RefusedWritesAreKeptRetriedAndToldOnce) {
    Storage s;
    Notices notices;
    std::vector<std::string> logs;
    tw::setLogSink([&](const std::string& line) { logs.push_back(line); });
    auto store = open(s, &notices);
    s.writesLeft = 0;
    store->setInteger("user_data_rubies", 23);
    completeLevel1(*store);
    store->setInteger("user_data_rubies", 24);
    EXPECT_EQ(integer(*store, "user_data_rubies"), 24);
    EXPECT_EQ(integer(*store, "user_data_level_stars_0_1"), 3);
    EXPECT_EQ(s.items.count("tilewend/save.db/user_data_rubies"), 0u);
    EXPECT_EQ(notices.shown.size(), 1u);
    EXPECT_EQ(logs.size(), 1u) << "one line for the whole episode";
    store->retry(); // still full: nothing changes, nobody is told again
    EXPECT_TRUE(store->hasUnsaved());

    s.writesLeft = -1;
    store->retry();
    EXPECT_FALSE(store->hasUnsaved());
    EXPECT_EQ(s.items["tilewend/save.db/user_data_rubies"], "i:24");
    EXPECT_EQ(s.items["tilewend/save.db/user_data_best_moves_0_1"], "i:12");
    s.writesLeft = 0; // a second episode: logged, but the player already knows
    store->setInteger("user_data_rubies", 25);
    tw::setLogSink(nullptr);
    EXPECT_EQ(notices.shown.size(), 1u);
    ASSERT_FALSE(notices.shown.empty());
    EXPECT_NE(notices.shown[0].find("cannot be saved"), std::string::npos);
}

// The site's data is cleared while the game runs, then a level is completed: the reload finds
// the progress from before the clearing as well, not the new values on top of defaults.
TEST(BrowserStore, StorageEmptiedMidGameIsWrittenBackWhole) {
    Storage s;
    auto store = open(s);
    store->setInteger("user_data_rubies", 31);
    store->setInteger("user_data_level_stars_0_1", 2);
    store->setInteger("user_data_level_unlock_0_2", 1);
    s.items.clear();
    store->beginBatch();
    store->setInteger("user_data_level_stars_0_2", 3);
    store->setInteger("user_data_level_unlock_0_3", 1);
    store->setInteger("user_data_level_unlock_num_0", 2);
    store->endBatch();
    store = open(s);
    EXPECT_EQ(integer(*store, "user_data_rubies"), 31);
    EXPECT_EQ(integer(*store, "user_data_level_stars_0_1"), 2);
    EXPECT_EQ(integer(*store, "user_data_level_unlock_0_2"), 1);
    EXPECT_EQ(integer(*store, "user_data_level_stars_0_2"), 3);
    EXPECT_EQ(integer(*store, "user_data_level_unlock_0_3"), 1);
    EXPECT_EQ(integer(*store, "user_data_level_unlock_num_0"), 2);
}

// A journal that is not one we wrote whole (edited, cut short) is dropped with a log line;
// the items stand.
TEST(BrowserStore, DamagedJournalIsDroppedAndItemsStand) {
    Storage s;
    open(s)->setInteger("user_data_rubies", 31);
    s.items["tilewend/save.db#journal"] = "tilewend journal 1\ns\tuser_data_rubies\ti:99\n";
    std::vector<std::string> logs;
    tw::setLogSink([&](const std::string& line) { logs.push_back(line); });
    auto store = open(s);
    tw::setLogSink(nullptr);
    EXPECT_EQ(integer(*store, "user_data_rubies"), 31);
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_NE(logs[0].find("damaged"), std::string::npos) << logs[0];
    EXPECT_EQ(s.items.count("tilewend/save.db#journal"), 0u);
}

TEST(BrowserStore, ClearAndRemoveReachStorageAndOtherDataIsLeftAlone) {
    Storage s;
    s.items["other/app"] = "theirs";
    auto store = open(s);
    store->setInteger("a", 1);
    store->setInteger("b", 2);
    store->remove("a");
    EXPECT_EQ(s.items.count("tilewend/save.db/a"), 0u);
    store->clear();
    store->setInteger("c", 3);
    store = open(s);
    EXPECT_EQ(integer(*store, "b"), -1);
    EXPECT_EQ(integer(*store, "c"), 3);
    EXPECT_EQ(s.items["other/app"], "theirs");
}

TEST(BrowserStore, WithoutStorageValuesLastTheSession) {
    Notices notices;
    BrowserKvStore store(nullptr, "tilewend/save.db",
                         [&](const std::string& message) { notices.shown.push_back(message); });
    store.setInteger("user_data_rubies", 23);
    EXPECT_EQ(integer(store, "user_data_rubies"), 23);
    EXPECT_EQ(notices.shown.size(), 1u);
}

// Numbers another build or a hand edit left beyond an int read as the nearest int through the
// game's reader, not as the default.
TEST(BrowserStore, NumbersBeyondAnIntReadAsTheNearestInt) {
    struct Case {
        const char* stored;
        long long wide;
        int asInt;
    };
    const Case cases[] = {
        {"i:99999999999", 99999999999LL, INT_MAX}, {"i:2147483648", 2147483648LL, INT_MAX},
        {"i:-2147483649", -2147483649LL, INT_MIN}, {"i:4294967299", 4294967299LL, INT_MAX},
        {"t:99999999999", 99999999999LL, INT_MAX}, {"i:2147483647", INT_MAX, INT_MAX},
    };
    for (const Case& c : cases) {
        Storage s;
        s.items["tilewend/save.db/user_data_rubies"] = c.stored;
        tw::UserDefault::useStore(open(s));
        tw::UserDefault* store = tw::UserDefault::getInstance();
        EXPECT_EQ(store->getIntegerForKey("user_data_rubies", 20), c.asInt) << c.stored;
        EXPECT_EQ(store->getInteger64ForKey("user_data_rubies", 20), c.wide) << c.stored;
        tw::UserDefault::destroyInstance();
        EXPECT_EQ(s.items["tilewend/save.db/user_data_rubies"], c.stored) << "left as it is";
    }
}

// Finishing level 5 of world 1 with 2 stars in 20 moves and spending rubies, in another tab.
void completeLevel5OfWorld1(KvStore& store) {
    store.beginBatch();
    store.setInteger("user_data_level_stars_1_5", 2);
    store.setInteger("user_data_level_unlock_1_6", 1);
    store.setInteger("user_data_best_moves_1_5", 20);
    store.endBatch();
}

bool hasLevel5OfWorld1(KvStore& store) {
    return integer(store, "user_data_level_stars_1_5") == 2 &&
           integer(store, "user_data_level_unlock_1_6") == 1 &&
           integer(store, "user_data_best_moves_1_5") == 20;
}

// Tab A saves a completion: the journal takes the last free space and the values are refused.
// A is closed. Tab B's next batch save must leave A's journal alone (it is the only copy of A's
// level), so the reload finds both completions.
TEST(BrowserStore, AnotherTabsSaveKeepsAClosedTabsJournal) {
    Storage s;
    auto a = openTab(s, "a");
    auto b = openTab(s, "b");
    s.writesLeft = 1;
    completeLevel1(*a);
    a.reset();
    s.writesLeft = -1;
    completeLevel5OfWorld1(*b);
    auto reloaded = open(s);
    expectWholeOrNone(*reloaded, "after the reload");
    EXPECT_EQ(integer(*reloaded, "user_data_level_stars_0_1"), 3) << "tab A's level was lost";
    EXPECT_TRUE(hasLevel5OfWorld1(*reloaded));
    reloaded.reset();
    for (const auto& [name, text] : s.items)
        EXPECT_EQ(name.find("#journal"), std::string::npos) << name << " left once all is written";
}

// A journal under the one name every tab shared before is still read, and goes once written.
TEST(BrowserStore, AJournalUnderTheOldSharedNameIsReplayed) {
    Storage s;
    s.items["tilewend/save.db#journal"] =
        "tilewend journal 1\ns\tuser_data_level_stars_0_1\ti:3\ns\tuser_data_level_unlock_0_2\ti:"
        "1\ns\tuser_data_level_unlock_num_0\ti:1\ns\tuser_data_best_moves_0_1\ti:12\nend\n";
    auto store = open(s);
    EXPECT_EQ(integer(*store, "user_data_level_stars_0_1"), 3);
    expectWholeOrNone(*store, "replayed");
    EXPECT_EQ(s.items.count("tilewend/save.db#journal"), 0u);
    EXPECT_EQ(s.items["tilewend/save.db/user_data_best_moves_0_1"], "i:12");
}

// Two tabs, A completing level 1 while storage fills up part way through (after `room`
// writes), B completing another level, with every order of their opening, saving and closing,
// a moment where room is made again (the tabs still open retry, as the page does every few
// seconds) and a reload (a third tab opened and closed) at any point. A reload never shows half
// a completion, and at the end each tab's completion is there unless the browser refused every
// byte of it until that tab was closed.
TEST(BrowserStore, EveryOrderOfTwoTabsKeepsBothCompletions) {
    enum Step { AOpen, ASave, AClose, BOpen, BSave, BClose };
    // Every interleaving of A's three steps with B's three.
    std::vector<std::vector<Step>> orders;
    for (int mask = 0; mask < 64; ++mask) {
        if (__builtin_popcount(mask) != 3) continue;
        std::vector<Step> order;
        int a = 0, b = 0;
        for (int k = 0; k < 6; ++k)
            order.push_back((mask >> k) & 1 ? Step(AOpen + a++) : Step(BOpen + b++));
        orders.push_back(order);
    }
    ASSERT_EQ(orders.size(), 20u);
    const char* names[] = {"A opens", "A saves", "A closes", "B opens", "B saves", "B closes"};
    int cases = 0;
    for (const auto& order : orders)
        for (int room : {0, 1, 2})
            for (size_t freeAt = 0; freeAt <= order.size(); ++freeAt)
                for (size_t reloadAt = 0; reloadAt <= order.size(); ++reloadAt) {
                    std::string when;
                    for (size_t k = 0; k <= order.size(); ++k) {
                        if (k == freeAt) when += "room made, ";
                        if (k == reloadAt) when += "reload, ";
                        if (k < order.size()) when += std::string(names[order[k]]) + ", ";
                    }
                    when += "room " + std::to_string(room);
                    Storage s;
                    std::unique_ptr<BrowserKvStore> a, b;
                    bool aWritten = false, bWritten = false; // anything of it took storage
                    auto hasRoom = [&] { return s.writesLeft != 0; };
                    for (size_t k = 0; k <= order.size(); ++k) {
                        if (k == freeAt) {
                            s.writesLeft = -1;
                            if (a) a->retry(), aWritten = true;
                            if (b) b->retry(), bWritten = true;
                        }
                        if (k == reloadAt) {
                            auto r = open(s);
                            expectWholeOrNone(*r, when + ": at the reload");
                        }
                        if (k == order.size()) break;
                        switch (order[k]) {
                        case AOpen:
                            a = openTab(s, "a");
                            break;
                        case ASave:
                            if (freeAt > k) s.writesLeft = room;
                            aWritten = aWritten || hasRoom();
                            completeLevel1(*a);
                            break;
                        case AClose:
                            a.reset();
                            break;
                        case BOpen:
                            b = openTab(s, "b");
                            break;
                        case BSave:
                            bWritten = bWritten || hasRoom();
                            completeLevel5OfWorld1(*b);
                            break;
                        case BClose:
                            b.reset();
                            break;
                        }
                    }
                    s.writesLeft = -1;
                    auto last = open(s);
                    expectWholeOrNone(*last, when + ": at the end");
                    if (aWritten) {
                        EXPECT_EQ(integer(*last, "user_data_level_stars_0_1"), 3) << when;
                    }
                    if (bWritten) {
                        EXPECT_TRUE(hasLevel5OfWorld1(*last)) << when;
                    }
                    ++cases;
                }
    EXPECT_EQ(cases, 20 * 3 * 7 * 7);
}

} // namespace
