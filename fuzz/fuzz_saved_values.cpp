// libFuzzer target: the player's saved choices, counts and records as the game's services read
// them back from a store holding anything under their keys (a damaged or hand-edited save).
// The input is split at newlines into one value a key, in kKeys' order; a value's first byte
// picks how it is stored: 'i' an integer (the rest in decimal), 'r' a real, anything else the
// rest as text. Every reader answers within its range, and a count raised once is one more
// (or stays at its top); a board in progress is either checked against its level or dropped
// with one log line.

#include "engine/base/Log.h"
#include "engine/storage/KvStore.h"
#include "engine/storage/UserDefault.h"
#include "game/core/LevelReader.h"
#include "game/services/BoardInProgress.h"
#include "game/services/Haptics.h"
#include "game/services/MadePuzzles.h"
#include "game/services/PlayerSettings.h"
#include "game/services/PlayerStats.h"

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {
void check(bool ok) {
    if (!ok) std::abort();
}

const char* const kKeys[] = {PlayerSettings::kReducedMotionKey,
                             "settingVibration",
                             "endlessCount",
                             "endlessSolved",
                             "tw_stats_slides",
                             "tw_stats_hints_bought",
                             "dailySolved",
                             BoardInProgress::kKey};

// The store in memory, keeping each value's kind as the platform stores do.
class MemoryStore : public tw::KvStore {
  public:
    Value get(const std::string& key) override {
        auto it = values.find(key);
        return it == values.end() ? Value{} : it->second;
    }
    void setInteger(const std::string& key, long long v) override {
        values[key] = Value{Value::Kind::Integer, v, 0, {}};
    }
    void setReal(const std::string& key, double v) {
        values[key] = Value{Value::Kind::Real, 0, v, {}};
    }
    void setText(const std::string& key, const std::string& v) override {
        values[key] = Value{Value::Kind::Text, 0, 0, v};
    }
    void remove(const std::string& key) override { values.erase(key); }
    void clear() override { values.clear(); }
    std::map<std::string, Value> values;
};

void put(MemoryStore& store, const char* key, std::string_view v) {
    if (v.empty()) return; // no value under this key
    const std::string rest(v.substr(1));
    if (v[0] == 'i')
        store.setInteger(key, std::strtoll(rest.c_str(), nullptr, 10));
    else if (v[0] == 'r')
        store.setReal(key, std::strtod(rest.c_str(), nullptr));
    else
        store.setText(key, rest);
}

const std::vector<tw::core::LevelSlot>& levels() {
    static const std::vector<tw::core::LevelSlot> read =
        tw::core::readLevelFile(TW_ASSETS_DIR "/lv.json").levels;
    return read;
}

const tw::core::Board* startOf(int levelId) {
    return levelId >= 1 && size_t(levelId) <= levels().size()
               ? &levels()[size_t(levelId - 1)].record.board
               : nullptr;
}

void checkCount(int (*read)(), void (*raise)()) {
    const int before = read();
    check(before >= 0);
    raise();
    const int after = read();
    check(after == (before == INT_MAX ? INT_MAX : before + 1));
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static int lines = 0;
    tw::setLogSink([](const std::string&) { ++lines; });
    auto owned = std::make_unique<MemoryStore>();
    MemoryStore* store = owned.get();
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    for (const char* key : kKeys) {
        const size_t end = rest.find('\n');
        put(*store, key, rest.substr(0, end));
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    }
    tw::UserDefault::useStore(std::move(owned));
    tw::UserDefault::getInstance();

    PlayerSettings::reload();
    if (PlayerSettings::hasReducedMotionChoice()) {
        const std::string saved =
            tw::UserDefault::getInstance()->getStringForKey(PlayerSettings::kReducedMotionKey);
        check(saved == "0" || saved == "1");
    }
    const bool vibration = tw::Haptics::enabled();
    tw::Haptics::setEnabled(!vibration);
    check(tw::Haptics::enabled() == !vibration);

    check(MadePuzzles::endlessBegun() >= 0);
    MadePuzzles::nextEndlessSeed(tw::core::gen::Difficulty::Hard);
    check(MadePuzzles::endlessBegun() >= 0);
    checkCount(MadePuzzles::endlessSolved, MadePuzzles::countEndlessSolved);
    checkCount(playerstats::slidesMade, playerstats::countSlide);
    checkCount(playerstats::hintsBought, playerstats::countHintBought);

    const tw::core::daily::SolvedDays days = MadePuzzles::solvedDays();
    check(days.days.size() <= tw::core::daily::kMaxSolvedDays);
    MadePuzzles::recordDay({9999, 12, 31}, 9, 8); // the newest day: never the one trimmed
    check(MadePuzzles::solvedDays().find({9999, 12, 31}) != nullptr);

    const bool kept = BoardInProgress::isSaved();
    lines = 0;
    const auto board = BoardInProgress::load(startOf);
    if (board) {
        check(kept && lines == 0);
        check(tw::core::checkSavedBoard(*board, *startOf(board->levelId)).empty());
    } else {
        // A board refused is dropped with its one line; none kept says nothing.
        check(lines == (kept ? 1 : 0));
        check(!BoardInProgress::isSaved());
    }

    tw::UserDefault::destroyInstance();
    tw::setLogSink(nullptr);
    return 0;
}
