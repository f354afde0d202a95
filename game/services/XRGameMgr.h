#pragma once

// The game-state flags. The started flag gates the board's touch input.
class XRGameMgr {
  public:
    static XRGameMgr* getInstance();
    XRGameMgr() = default; // the game uses getInstance(); tests may make their own
    void init() {}

    void readyGame();
    void startGame();
    void pauseGame();
    void resumeGame();
    void overGame();
    void backHome();

    bool isStarted() const { return started; }
    bool isPaused() const { return paused; }
    bool isOver() const { return over; }

  private:
    bool started = false;
    bool paused = false;
    bool over = false;
};

extern XRGameMgr* gManager;
