#include "game/services/XRDataUser.h"

#include "engine/base/Log.h"
#include "engine/storage/UserDefault.h"
#include "game/core/World.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <map>
#include <string>

namespace {

tw::UserDefault* store() {
    return tw::UserDefault::getInstance();
}

// Keys carrying a world and/or level are built anew for every call.
struct Key {
    char text[64];
    Key(const char* format, int a) { std::snprintf(text, sizeof text, format, a); }
    Key(const char* format, int a, int b) { std::snprintf(text, sizeof text, format, a, b); }
};

bool getBool(const char* key, bool fallback) {
    return store()->getBoolForKey(key, fallback);
}
void setBool(const char* key, bool value) {
    store()->setBoolForKey(key, value);
}
void setInt(const char* key, int value) {
    store()->setIntegerForKey(key, value);
}

// A damaged or hand-edited save can hold any number, wider than an int too; the screens show
// what is read, so a value outside what the game can produce is brought into range, with one
// line per key and value (a few dozen keys at most, so a save damaged throughout does not
// flood the log).
int getIntIn(const char* key, int fallback, int low, int high) {
    constexpr size_t kMaxReported = 32;
    const long long value = store()->getInteger64ForKey(key, fallback);
    const int kept = int(std::clamp<long long>(value, low, high));
    static std::map<std::string, long long> reported;
    if (kept == value) return kept;
    auto it = reported.find(key);
    if (it != reported.end() ? it->second == value : reported.size() > kMaxReported) return kept;
    reported[key] = value;
    if (reported.size() > kMaxReported)
        tw::log("XRDataUser: more saved values out of range; not listed further");
    else
        tw::log("XRDataUser: saved %s = %lld is outside %d..%d, using %d", key, value, low, high,
                kept);
    return kept;
}

int getInt(const char* key, int fallback) {
    return getIntIn(key, fallback, INT_MIN, INT_MAX);
}

int saturatingAdd(int a, int b) {
    const long long sum = static_cast<long long>(a) + b;
    return int(std::clamp<long long>(sum, INT_MIN, INT_MAX));
}

constexpr int kMaxStars = 3;
constexpr int kLaunchCountCap = 5;

} // namespace

bool XRDataUser::isShowPingJia() {
    return getBool("user_data_game_pingjia", true);
}
void XRDataUser::setShowPingJia(bool on) {
    setBool("user_data_game_pingjia", on);
}
bool XRDataUser::canShowPingJia() {
    return getBool("user_data_game_CANPINGJIA", true);
}
void XRDataUser::setCanShowPingJia(bool on) {
    setBool("user_data_game_CANPINGJIA", on);
}
int XRDataUser::getGameCount() {
    return getInt("user_data_game_count", 0);
}
void XRDataUser::setGameCount(int count) {
    setInt("user_data_game_count", count);
}
void XRDataUser::countLaunch() {
    // A count a damaged save left at any value, however large or negative, comes back in range.
    setGameCount(std::clamp(getGameCount(), 0, kLaunchCountCap - 1) + 1);
}
bool XRDataUser::isFirstNetWork() {
    return getBool("user_data_first_network", true);
}
void XRDataUser::setFirstNetWork(bool on) {
    setBool("user_data_first_network", on);
}
bool XRDataUser::isFirstFlag() {
    return getBool("user_data_game_firstflag", true);
}
void XRDataUser::setFirstFlag(bool on) {
    setBool("user_data_game_firstflag", on);
}
bool XRDataUser::isInGame() {
    return getBool("user_data_game_ingame", false);
}
void XRDataUser::setInGame(bool on) {
    setBool("user_data_game_ingame", on);
}
int XRDataUser::getBestScore() {
    return getInt("user_data_best_score", 0);
}
void XRDataUser::setBestScore(int score) {
    setInt("user_data_best_score", score);
}
int XRDataUser::getRubiesNum() {
    return getIntIn("user_data_rubies", 20, 0, INT_MAX);
}
void XRDataUser::setRubiesNum(int rubies) {
    setInt("user_data_rubies", std::max(rubies, 0));
}
void XRDataUser::addRubies(int count) {
    setRubiesNum(saturatingAdd(getRubiesNum(), count));
}

int XRDataUser::getStarNum(GameStage stage, int level) {
    return getIntIn(Key("user_data_level_stars_%d_%d", stage, level).text, 0, 0, kMaxStars);
}
void XRDataUser::setStarNum(GameStage stage, int level, int stars) {
    setInt(Key("user_data_level_stars_%d_%d", stage, level).text, stars);
}
bool XRDataUser::isLevelUnlock(GameStage stage, int level) {
    // The first level of every world is open from the start.
    return getBool(Key("user_data_level_unlock_%d_%d", stage, level).text, level <= 1);
}
void XRDataUser::setLevelUnlock(GameStage stage, int level, bool unlocked) {
    setBool(Key("user_data_level_unlock_%d_%d", stage, level).text, unlocked);
}
int XRDataUser::getUnlockNum(GameStage stage) {
    // The highest level completed in the world: 0 before the first.
    return getIntIn(Key("user_data_level_unlock_num_%d", stage).text, 0, 0,
                    tw::core::levelsInWorld(stage));
}
void XRDataUser::setUnlockNum(GameStage stage, int level) {
    setInt(Key("user_data_level_unlock_num_%d", stage).text, level);
}
int XRDataUser::getBestMoves(GameStage stage, int level) {
    // 0 stands for "none yet"; a finish takes at least one move, never fewer than none.
    return getIntIn(Key("user_data_best_moves_%d_%d", stage, level).text, 0, 0, INT_MAX);
}
void XRDataUser::setBestMoves(GameStage stage, int level, int moves) {
    setInt(Key("user_data_best_moves_%d_%d", stage, level).text, moves);
}
bool XRDataUser::getLevelFinished(int level) {
    return getBool(Key("user_data_level_finish_%d", level).text, false);
}
void XRDataUser::setLevelFinished(int level, bool finished) {
    setBool(Key("user_data_level_finish_%d", level).text, finished);
}

std::string XRDataUser::getAppId() {
    return store()->getStringForKey("user_data_appid", "0");
}
void XRDataUser::setAppId(const std::string& appId) {
    store()->setStringForKey("user_data_appid", appId);
}
bool XRDataUser::getAdSwitch() {
    return getBool("user_data_ad_switch", false);
}
void XRDataUser::setAdSwitch(bool on) {
    setBool("user_data_ad_switch", on);
}
std::string XRDataUser::getLuckyTime() {
    return store()->getStringForKey("user_data_lucky_time", "0");
}
void XRDataUser::setLuckyTime(const std::string& seconds) {
    store()->setStringForKey("user_data_lucky_time", seconds);
}
int XRDataUser::getVideoType() {
    return getInt("user_data_video_type", 0);
}
void XRDataUser::setVideoType(int type) {
    setInt("user_data_video_type", type);
}
bool XRDataUser::getSoundSwitch() {
    return getBool("user_data_sound_switch", true);
}
void XRDataUser::setSoundSwitch(bool on) {
    setBool("user_data_sound_switch", on);
}
bool XRDataUser::getMusicSwitch() {
    return getBool("user_data_music_switch", true);
}
void XRDataUser::setMusicSwitch(bool on) {
    setBool("user_data_music_switch", on);
}
int XRDataUser::getCurLevel() {
    return getInt("user_data_level", 1);
}
void XRDataUser::setCurLevel(int level) {
    setInt("user_data_level", level);
}
int XRDataUser::getPropTime() {
    return getInt("user_data_tool_time", 3);
}
void XRDataUser::setPropTime(int count) {
    setInt("user_data_tool_time", count);
}
int XRDataUser::getPropTip() {
    return getInt("user_data_tool_tip", 3);
}
void XRDataUser::setPropTip(int count) {
    setInt("user_data_tool_tip", count);
}
bool XRDataUser::isLessonDone() {
    return getBool("tw_lesson_done", false);
}
void XRDataUser::setLessonDone(bool done) {
    setBool("tw_lesson_done", done);
}
