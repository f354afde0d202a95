// The player's saved choices and counts read back from a damaged or hand-edited store: each
// answers with its safe value and one log line naming its key, however often it is asked;
// a value the game wrote reads back silently.
#include "engine/storage/UserDefault.h"
#include "game/services/Haptics.h"
#include "game/services/MadePuzzles.h"
#include "game/services/PlayerSettings.h"
#include "shell_support.h"

#include <functional>
#include <string>

namespace {

using SavedSettings = shelltest::FreshStore;

tw::UserDefault* store() {
    return tw::UserDefault::getInstance();
}

struct Damage {
    const char* key;
    std::function<void()> write;  // the damaged value
    std::function<int()> read;    // what the game makes of it
    int fallback;                 // the safe answer
    std::function<void()> repair; // the game's own write of a good value
    int repaired;                 // what that reads as
};

TEST_F(SavedSettings, DamagedValuesReadAsTheSafeOneWithOneLine) {
    const Damage cases[] = {
        {PlayerSettings::kReducedMotionKey,
         [] { store()->setStringForKey(PlayerSettings::kReducedMotionKey, "yes please"); },
         [] { return int(PlayerSettings::hasReducedMotionChoice()); }, 0,
         [] { PlayerSettings::setReducedMotion(true); }, 1},
        {"settingVibration", [] { store()->setStringForKey("settingVibration", "maybe"); },
         [] { return int(tw::Haptics::enabled()); }, 1, [] { tw::Haptics::setEnabled(false); }, 0},
        {"endlessCount", [] { store()->setStringForKey("endlessCount", "lots"); },
         [] { return MadePuzzles::endlessBegun(); }, 0,
         [] { MadePuzzles::nextEndlessSeed(tw::core::gen::Difficulty::Easy); }, 1},
        {"endlessSolved", [] { store()->setIntegerForKey("endlessSolved", -3); },
         [] { return MadePuzzles::endlessSolved(); }, 0, [] { MadePuzzles::countEndlessSolved(); },
         1},
    };
    for (const Damage& c : cases) {
        SCOPED_TRACE(c.key);
        store()->clear();
        PlayerSettings::reload();
        c.write();
        shelltest::LogCapture log;
        EXPECT_EQ(c.read(), c.fallback);
        PlayerSettings::reload(); // asked again from the store, not from memory
        EXPECT_EQ(c.read(), c.fallback);
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_NE(log.lines[0].find(c.key), std::string::npos) << log.lines[0];
        c.repair();
        PlayerSettings::reload();
        EXPECT_EQ(c.read(), c.repaired);
        EXPECT_EQ(log.lines.size(), 1u);
    }
}

TEST_F(SavedSettings, AbsentValuesAreANewPlayersSilently) {
    PlayerSettings::reload();
    shelltest::LogCapture log;
    EXPECT_FALSE(PlayerSettings::hasReducedMotionChoice());
    EXPECT_TRUE(tw::Haptics::enabled());
    EXPECT_EQ(MadePuzzles::endlessBegun(), 0);
    EXPECT_EQ(MadePuzzles::endlessSolved(), 0);
    EXPECT_TRUE(log.lines.empty());
}

// A reduced-motion choice saved as 0 or 1 of any kind is the player's.
TEST_F(SavedSettings, ReducedMotionChoiceOfAnyKindReads) {
    struct Case {
        std::function<void()> write;
        bool on;
    };
    const Case cases[] = {
        {[] { store()->setBoolForKey(PlayerSettings::kReducedMotionKey, true); }, true},
        {[] { store()->setIntegerForKey(PlayerSettings::kReducedMotionKey, 0); }, false},
        {[] { store()->setStringForKey(PlayerSettings::kReducedMotionKey, "1"); }, true},
    };
    shelltest::LogCapture log;
    for (const Case& c : cases) {
        store()->clear();
        c.write();
        PlayerSettings::reload();
        EXPECT_TRUE(PlayerSettings::hasReducedMotionChoice());
        EXPECT_EQ(PlayerSettings::reducedMotion(), c.on);
    }
    EXPECT_TRUE(log.lines.empty());
}

} // namespace
