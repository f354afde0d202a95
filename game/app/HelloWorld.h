#pragma once

#include "engine/scene/Scene.h"

// The loading scene: an empty layer that sets the search paths and, one tick later, runs
// the game's initialisation and hands over to the main scene. A platform that can build the
// first screen while its renderer starts runs the initialisation earlier (startGame).
class HelloWorld : public tw::Layer {
  public:
    static tw::Scene* createScene();
    static HelloWorld* create();
    bool init() override;
    void initGame(float dt);
    // The initialisation at once instead of at the tick; it runs only once either way.
    void startGame();
    // The launch bookkeeping of initGame: flags, and the counter that stops at 5.
    static void recordLaunch();

  private:
    bool _started = false;
};
