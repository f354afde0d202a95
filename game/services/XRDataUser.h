#pragma once

#include "game/core/World.h"

#include <string>

// The one gateway to the saved player record. Every call goes straight to the key-value
// store, so a read always sees the last write and nothing is lost if the process dies.
class XRDataUser {
  public:
    static bool isShowPingJia();
    static void setShowPingJia(bool on);
    static bool canShowPingJia();
    static void setCanShowPingJia(bool on);
    static int getGameCount();
    static void setGameCount(int count);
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
};
