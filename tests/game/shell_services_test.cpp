/*
 * Checks the small services around the game: telling screen shapes apart, seeding and reading the
 * time, choosing the design size, ordering the search folders and switching sound. The pure
 * functions run through tables of cases, while the others work on state shared by the whole
 * process. WallClock gives the system clock back after each test, and Sound builds on FreshStore
 * because the switches are written to the save store. The sound tests judge by the player's list
 * of what was played, so that list is emptied before the part under test.
 */
#include "engine/assets/FileUtils.h"
#include "engine/base/Clock.h"
#include "engine/audio/AudioPlayer.h"
#include "game/app/GameApp.h"
#include "game/app/XRResourceUtil.h"
#include "game/services/SoundManager.h"
#include "game/services/XRDataUser.h"
#include "game/services/XRUtilGame.h"
#include "shell_support.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

TEST(DeviceShape, PhonesPadsAndInBetween) {
    struct Case {
        float w, h;
        bool phone, pad;
    };
    // The long side divided by the short side decides: 2048 / 1536 = 1.33 is a pad, 1920 / 1080 =
    // 1.78 a phone and 1620 / 1080 = 1.5 neither. The rows with 1000 fix the edges: 1.489 is still
    // a pad and 1.511 already a phone, while 1.49 and 1.51 are neither. A zero side is neither
    // too.
    const Case cases[] = {
        {1080, 1920, true, false},
        {1536, 2048, false, true},
        {1080, 1620, false, false},
        {720, 1280, true, false},
        {720, 1560, true, false},
        {960, 1280, false, true},
        // The ratio is taken in single precision: 1490 / 1000 lands just above 1.49.
        {1000, 1489, false, true},
        {1000, 1490, false, false},
        {1000, 1510, false, false},
        {1000, 1511, true, false},
        {0, 1280, false, false},
        {0, 0, false, false},
    };
    for (const Case& c : cases) {
        // A landscape size answers as its portrait twin.
        for (tw::Size s : {tw::Size(c.w, c.h), tw::Size(c.h, c.w)}) {
            EXPECT_EQ(XRUtilGame::isPhoneSize(s), c.phone) << s.width << "x" << s.height;
            EXPECT_EQ(XRUtilGame::isPadSize(s), c.pad) << s.width << "x" << s.height;
        }
    }
}

class WallClock : public ::testing::Test {
  protected:
    void TearDown() override { tw::Clock::restoreSystemClock(); }
    // Near 1766000000 neighbouring doubles are about 0.24 microseconds apart, so the pinned time
    // can lie slightly below the microsecond asked for.
    void setClock(int64_t s, int64_t us) { tw::Clock::pin(double(s) + double(us) / 1e6); }
};

// Stands in for the seed, which cannot be read back: equal seeds give equal draws. Each call moves
// the shared generator on, so it must be seeded anew before the next comparison.
std::vector<long> draws() {
    std::vector<long> out;
    for (int k = 0; k < 4; ++k)
        out.push_back(lrand48());
    return out;
}

TEST_F(WallClock, SeedIsSecondsTimesAMillionPlusMicroseconds) {
    struct Case {
        int64_t s, us;
        long seed; // s * 1000000 + us, wrapped to 32 bits
    };
    // In the last row 2147 * 1000000 + 483648 = 2147483648, one more than a signed 32-bit number
    // can hold, so the seed wraps to -2147483648.
    const Case cases[] = {
        {100, 5, 100000005L},
        {1766000000, 123456, static_cast<int32_t>((1766000000LL * 1000000 + 123456) & 0xffffffff)},
        {2147, 483648, -2147483647L - 1},
    };
    for (const Case& c : cases) {
        setClock(c.s, c.us);
        XRUtilGame::initRandSeed();
        std::vector<long> got = draws();
        srand48(c.seed);
        EXPECT_EQ(got, draws()) << c.s << "." << c.us;
    }
}

TEST_F(WallClock, WholeSecondsTruncatedTo32Bits) {
    // One microsecond short of 132: the fraction is cut off, not rounded.
    setClock(131, 999999);
    EXPECT_EQ(XRUtilGame::getCurrentTime(), 131);
    // Only the low 32 bits are kept, so 2^32 + 7 comes back as 7.
    setClock((int64_t(1) << 32) + 7, 0);
    EXPECT_EQ(XRUtilGame::getCurrentTime(), 7);
    tw::Clock::restoreSystemClock();
    EXPECT_GT(XRUtilGame::getCurrentTime(), 1700000000); // the real clock, after 2023
}

TEST(DesignResolution, FitsTheBaseSizeInsideTheWindowShape) {
    struct Case {
        float fw, fh, dw, dh;
    };
    // One side of the 720 x 1280 base stays and the other grows. 1536 x 2048 is wider in shape, so
    // the width becomes 1280 * 1536 / 2048 = 960; 1080 x 2340 is taller, so the height becomes 720
    // * 2340 / 1080 = 1560. An empty frame gets the base size.
    const Case cases[] = {{1080, 1920, 720, 1280},        {1536, 2048, 960, 1280},
                          {1080, 2340, 720, 1560},        {480, 800, 768, 1280},
                          {1920, 1080, 2275.5557f, 1280}, {0, 0, 720, 1280}};
    for (const Case& c : cases) {
        tw::Size d = GameApp::designSizeForFrame({c.fw, c.fh});
        EXPECT_NEAR(d.width, c.dw, 0.01) << c.fw << "x" << c.fh;
        EXPECT_NEAR(d.height, c.dh, 0.01) << c.fw << "x" << c.fh;
    }
}

// A file in both "res" and "sound" comes from "sound": the folder added last is looked at first.
TEST(SearchFolders, SoundWinsOverRes) {
    namespace fs = std::filesystem;
    tw::FileUtils* files = tw::FileUtils::getInstance();
    std::vector<std::string> savedPaths = files->getSearchPaths();
    std::string savedRoot = files->getDefaultResourceRootPath();
    const twtest::ScratchFolder scratch("tw_shell_res_");
    ASSERT_TRUE(scratch.made());
    std::string root = scratch.path() + "/";
    for (const char* dir : {"ui", "res", "tile", "guide", "sound"})
        fs::create_directories(root + dir);
    // Each file holds the name of its folder, so the text read back tells which copy was found.
    std::ofstream(root + "res/click.mp3") << "res";
    std::ofstream(root + "sound/click.mp3") << "sound";
    std::ofstream(root + "ui/only_ui.csb") << "ui";

    files->setDefaultResourceRootPath(root);
    // Folders left in the list by earlier code could otherwise answer before those initLocal adds.
    files->setSearchPaths({});
    XRResourceUtil::initLocal();
    EXPECT_EQ(files->getStringFromFile("click.mp3"), "sound");
    EXPECT_EQ(files->getStringFromFile("only_ui.csb"), "ui");

    files->setSearchPaths(savedPaths);
    files->setDefaultResourceRootPath(savedRoot);
}

class Sound : public shelltest::FreshStore {
  protected:
    void SetUp() override {
        FreshStore::SetUp();
        audio()->setSilent(true);
        sound = SoundManager::getInstance();
        sound->setMusicSwitch(true);
        sound->setSoundSwitch(true);
        // Comes last because setMusicSwitch(true) can start the music itself, which would leave an
        // entry in the list.
        audio()->clearPlayed();
    }
    static tw::AudioPlayer* audio() { return tw::AudioPlayer::getInstance(); }
    std::vector<std::string> played() const { return audio()->played(); }
    SoundManager* sound = nullptr;
};

TEST_F(Sound, SwitchesAreStoredAndGateWhatPlays) {
    sound->setSoundSwitch(false);
    EXPECT_FALSE(XRDataUser::getSoundSwitch());
    sound->playSound("button.mp3");
    sound->playBGM(); // music is its own switch
    EXPECT_EQ(played(), std::vector<std::string>{"music:background_1.mp3"});

    audio()->clearPlayed();
    sound->setMusicSwitch(false);
    EXPECT_FALSE(XRDataUser::getMusicSwitch());
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
    sound->playBGM();
    sound->setSoundSwitch(true);
    sound->playSound("slide.mp3");
    sound->setMusicSwitch(true);
    EXPECT_TRUE(XRDataUser::getMusicSwitch());
    // The playBGM call made while music was off leaves no entry. The last entry comes from
    // setMusicSwitch(true) alone, as no playBGM follows it.
    EXPECT_EQ(played(), (std::vector<std::string>{"stop-music", "effect:slide.mp3",
                                                  "music:background_1.mp3"}));
}

TEST_F(Sound, PreloadSetsTheVolumes) {
    // Start values that differ from the expected 0.7 and 1.0, so the checks pass only if preload
    // sets both.
    audio()->setBackgroundMusicVolume(0.1f);
    audio()->setEffectsVolume(0.1f);
    EXPECT_TRUE(sound->preload());
    EXPECT_FLOAT_EQ(audio()->getBackgroundMusicVolume(), 0.7f);
    EXPECT_FLOAT_EQ(audio()->getEffectsVolume(), 1.0f);
    EXPECT_TRUE(played().empty()); // preloading plays nothing
}

} // namespace
