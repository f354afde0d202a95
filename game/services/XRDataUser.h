#pragma once

#include "game/core/World.h"

#include <string>

// The one gateway to the saved player record. Every call goes straight to the key-value
// store, so a read always sees the last write and nothing is lost if the process dies.
// Counts the screens show are read within what the game can produce (rubies from 0, stars
// 0..3, completed levels 0..the world's size); a saved value outside is logged once per key.
class XRDataUser {
  public:
    static bool isShowPingJia();
    static void setShowPingJia(bool on);
    static bool canShowPingJia();
    static void setCanShowPingJia(bool on);
    static int getGameCount();
    static void setGameCount(int count);
    // One more launch, the count stopping at 5.
    static void countLaunch();
    static bool isFirstNetWork();
    static void setFirstNetWork(bool on);
    static bool isFirstFlag();
    static void setFirstFlag(bool on);
    static bool isInGame();
    static void setInGame(bool on);
    static int getBestScore();
    static void setBestScore(int score);
    static int getRubiesNum();
    static void setRubiesNum(int rubies);
    // Credits (or, negative, debits) rubies; the balance stops at INT_MAX and never goes below 0.
    static void addRubies(int count);

    static int getStarNum(GameStage stage, int level);
    static void setStarNum(GameStage stage, int level, int stars);
    static bool isLevelUnlock(GameStage stage, int level);
    static void setLevelUnlock(GameStage stage, int level, bool unlocked);
    static int getUnlockNum(GameStage stage);
    static void setUnlockNum(GameStage stage, int level);
    static int getBestMoves(GameStage stage, int level);
    static void setBestMoves(GameStage stage, int level, int moves);
    static bool getLevelFinished(int level);
    static void setLevelFinished(int level, bool finished);

    static std::string getAppId();
    static void setAppId(const std::string& appId);
    static bool getAdSwitch();
    static void setAdSwitch(bool on);
    static std::string getLuckyTime();
    static void setLuckyTime(const std::string& seconds);
    static int getVideoType();
    static void setVideoType(int type);
    static bool getSoundSwitch();
    static void setSoundSwitch(bool on);
    static bool getMusicSwitch();
    static void setMusicSwitch(bool on);
    static int getCurLevel();
    static void setCurLevel(int level);
    static int getPropTime();
    static void setPropTime(int count);
    static int getPropTip();
    static void setPropTip(int count);
    // Set once the first world's third level is finished: the first levels stop showing
    // a new player the slide gesture.
    static bool isLessonDone();
    static void setLessonDone(bool done);
};
