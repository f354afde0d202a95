#include "engine/assets/FileUtils.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/base/Log.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>
#include <memory>
#include <string>
#include <vector>

namespace {

using tw::AudioPlayer;

std::string dataDir() {
    return std::string(TW_SOURCE_DIR) + "/tests/engine/data/widgets/";
}

// Stands in for the device; every call lands in `calls`.
struct FakeDevice : tw::AudioBackend {
    std::vector<std::string>* calls;
    bool openOk = true, musicPlaying = false;
    explicit FakeDevice(std::vector<std::string>* c) : calls(c) {}
    void note(const std::string& s) { calls->push_back(s); }
    static std::string base(const std::string& p) { return p.substr(p.find_last_of('/') + 1); }
    bool open() override { return note("open"), openOk; }
    void close() override { note("close"); }
    std::string lastError() const override { return "fake failure"; }
    bool loadMusic(const std::string& p) override { return note("loadMusic " + base(p)), true; }
    bool playMusic(const std::string& p, bool loop) override {
        musicPlaying = true;
        return note("playMusic " + base(p) + (loop ? " loop" : "")), true;
    }
    void stopMusic() override { musicPlaying = false, note("stopMusic"); }
    void pauseMusic() override { note("pauseMusic"); }
    void resumeMusic() override { note("resumeMusic"); }
    bool isMusicPlaying() const override { return musicPlaying; }
    void setMusicVolume(float v) override { note("musicVolume " + std::to_string(int(v * 100))); }
    bool loadEffect(const std::string& p) override {
        return note("loadEffect " + base(p)), base(p) != "not_audio.mp3";
    }
    bool playEffect(const std::string& p, bool, float pan, float volume) override {
        note("playEffect " + base(p) + " pan " + std::to_string(int(pan * 100)) + " volume " +
             std::to_string(int(volume * 100 + 0.5f)));
        return true;
    }
    void stopAllEffects() override { note("stopAllEffects"); }
};

class AudioTest : public ::testing::Test {
  protected:
    void SetUp() override {
        tw::FileUtils::getInstance()->setSearchPaths({dataDir()});
        tw::setLogSink([this](const std::string& l) { logs.push_back(l); });
        player()->setSilent(false);
        player()->clearPlayed();
        player()->setBackgroundMusicVolume(1);
        player()->setEffectsVolume(1);
    }
    void TearDown() override {
        player()->end();
        player()->setSilent(false);
        tw::setLogSink(nullptr);
        tw::FileUtils::getInstance()->setSearchPaths({});
    }
    static AudioPlayer* player() { return AudioPlayer::getInstance(); }
    FakeDevice* useFake() {
        auto fake = std::make_unique<FakeDevice>(&calls);
        FakeDevice* raw = fake.get();
        player()->setBackend(std::move(fake));
        return raw;
    }
    std::vector<std::string> calls, logs;
};

TEST_F(AudioTest, MusicAndEffectsReachTheDeviceWithTheirVolumes) {
    useFake();
    player()->preloadBackgroundMusic("click.mp3");
    player()->setBackgroundMusicVolume(0.7f);
    player()->setEffectsVolume(0.5f);
    player()->playBackgroundMusic("click.mp3", true);
    EXPECT_TRUE(player()->isBackgroundMusicPlaying());
    EXPECT_NE(player()->playEffect("click.mp3", false, 1.0f, -0.25f, 0.8f), 0u);
    player()->playEffect("click.mp3", false, 1.0f, 7.0f, 3.0f); // out of range: clamped
    player()->stopBackgroundMusic();
    EXPECT_FALSE(player()->isBackgroundMusicPlaying());
    EXPECT_EQ(calls, (std::vector<std::string>{
                         "open", "musicVolume 100", "loadMusic click.mp3", "musicVolume 70",
                         "loadMusic click.mp3", "playMusic click.mp3 loop", "loadEffect click.mp3",
                         "playEffect click.mp3 pan -25 volume 40", "loadEffect click.mp3",
                         "playEffect click.mp3 pan 100 volume 50", "stopMusic"}));
    EXPECT_EQ(player()->played(), (std::vector<std::string>{"music:click.mp3", "effect:click.mp3",
                                                            "effect:click.mp3", "stop-music"}));
    EXPECT_TRUE(logs.empty());
}

TEST_F(AudioTest, MissingOrUndecodableFilesAreSilentWithOneLineEach) {
    useFake();
    EXPECT_EQ(player()->playEffect("nothere.mp3"), 0u);
    EXPECT_EQ(player()->playEffect("nothere.mp3"), 0u);
    player()->preloadEffect("not_audio.mp3");
    EXPECT_EQ(player()->playEffect("not_audio.mp3"), 0u);
    player()->playBackgroundMusic("nothere.mp3");
    EXPECT_FALSE(player()->isBackgroundMusicPlaying());
    ASSERT_EQ(logs.size(), 2u);
    EXPECT_NE(logs[0].find("not found: nothere.mp3"), std::string::npos) << logs[0];
    EXPECT_NE(logs[1].find("cannot decode not_audio.mp3"), std::string::npos) << logs[1];
    EXPECT_EQ(player()->played().size(), 4u) << "requests are recorded even when nothing plays";
}

TEST_F(AudioTest, SilentModeOpensNoDeviceAndRecordsEverything) {
    useFake();
    player()->setSilent(true);
    player()->preloadBackgroundMusic("click.mp3");
    player()->playBackgroundMusic("click.mp3");
    EXPECT_NE(player()->playEffect("click.mp3"), 0u);
    EXPECT_TRUE(player()->isBackgroundMusicPlaying());
    player()->stopBackgroundMusic();
    EXPECT_TRUE(calls.empty()) << calls.front();
    EXPECT_EQ(player()->played(),
              (std::vector<std::string>{"music:click.mp3", "effect:click.mp3", "stop-music"}));
}

TEST_F(AudioTest, DeviceThatWillNotOpenLeavesThePlayerSilent) {
    FakeDevice* fake = useFake();
    fake->openOk = false;
    player()->playEffect("click.mp3");
    player()->playEffect("click.mp3");
    EXPECT_EQ(calls, (std::vector<std::string>{"open"}));
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_NE(logs[0].find("cannot open the audio device"), std::string::npos);
}

// The real mixer on SDL's dummy driver: MP3 decoding and its failure.
TEST_F(AudioTest, SdlMixerDecodesMp3AndRefusesOtherBytes) {
    setenv("SDL_AUDIODRIVER", "dummy", 0); // a machine without sound hardware still mixes
    player()->end();                       // back to the platform's backend
    player()->preloadEffect("click.mp3");
    player()->preloadBackgroundMusic("click.mp3");
    if (!logs.empty() && logs[0].find("cannot open the audio device") != std::string::npos)
        GTEST_SKIP() << "no audio device here: " << logs[0];
    EXPECT_TRUE(logs.empty()) << logs.front();
    EXPECT_NE(player()->playEffect("click.mp3"), 0u);
    player()->playBackgroundMusic("click.mp3", true);
    EXPECT_TRUE(player()->isBackgroundMusicPlaying());
    player()->stopBackgroundMusic();
    EXPECT_EQ(player()->playEffect("not_audio.mp3"), 0u);
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_NE(logs[0].find("cannot decode not_audio.mp3"), std::string::npos) << logs[0];
}

// Effects preloaded together decode in the background: a good one plays, a broken one is
// reported once, when it is first asked for, and a file that is missing at once.
TEST_F(AudioTest, EffectsPreloadedTogetherPlayOrReportOnFirstUse) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    player()->end();
    player()->preloadBackgroundMusic("click.mp3"); // opens the device
    if (!logs.empty() && logs[0].find("cannot open the audio device") != std::string::npos)
        GTEST_SKIP() << "no audio device here: " << logs[0];
    player()->preloadEffects({"click.mp3", "not_audio.mp3", "click.mp3", "nothere.mp3"});
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_NE(logs[0].find("not found: nothere.mp3"), std::string::npos) << logs[0];
    EXPECT_NE(player()->playEffect("click.mp3"), 0u);
    EXPECT_EQ(player()->playEffect("not_audio.mp3"), 0u);
    EXPECT_EQ(player()->playEffect("not_audio.mp3"), 0u);
    ASSERT_EQ(logs.size(), 2u);
    EXPECT_NE(logs[1].find("cannot decode not_audio.mp3"), std::string::npos) << logs[1];
}

// Many effects at once, each under its own name, so that many decode side by side. Decoding
// them in parallel inside the mixer corrupted its heap now and then; a few rounds made that
// likely.
TEST_F(AudioTest, ManyEffectsPreloadedTogetherAllPlay) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("tw_audio_many_" + std::to_string(getpid()));
    fs::create_directories(dir);
    std::vector<std::string> files;
    for (int i = 0; i < 12; ++i) {
        std::string name = (i % 4 == 3 ? "bad" : "fx") + std::to_string(i) + ".mp3";
        fs::copy_file(dataDir() + (i % 4 == 3 ? "not_audio.mp3" : "click.mp3"), dir / name,
                      fs::copy_options::overwrite_existing);
        files.push_back(name);
    }
    tw::FileUtils::getInstance()->setSearchPaths({dir.string() + "/"});
    for (int round = 0; round < 8; ++round) {
        player()->end();
        logs.clear();
        player()->preloadBackgroundMusic(files[0]); // opens the device
        if (!logs.empty() && logs[0].find("cannot open the audio device") != std::string::npos) {
            fs::remove_all(dir);
            GTEST_SKIP() << "no audio device here: " << logs[0];
        }
        player()->preloadEffects(files);
        for (const std::string& f : files)
            EXPECT_EQ(player()->playEffect(f) != 0u, f.rfind("fx", 0) == 0) << f;
        EXPECT_EQ(logs.size(), 3u) << "round " << round; // one per file that will not decode
    }
    fs::remove_all(dir);
}

// A fake device decodes nothing ahead, so the same call loads each file on the spot.
TEST_F(AudioTest, EffectsPreloadedTogetherLoadAtOnceWhereNothingDecodesAhead) {
    useFake();
    player()->preloadEffects({"click.mp3", "not_audio.mp3"});
    EXPECT_EQ(calls, (std::vector<std::string>{"open", "musicVolume 100", "loadEffect click.mp3",
                                               "loadEffect not_audio.mp3"}));
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_NE(logs[0].find("cannot decode not_audio.mp3"), std::string::npos) << logs[0];
}

} // namespace
