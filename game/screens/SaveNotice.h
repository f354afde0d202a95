#pragma once

#include "engine/scene/Node.h"

namespace tw {
enum class SaveHold;
}

// The player's word that progress cannot be saved yet (a full disk, a save file another
// program holds, no folder that takes it): a ribbon with two lines over every screen near the
// window's bottom, shown for a few seconds the first time it happens in a session. It takes
// no touch. The browser's page says the same its own way.
class SaveNotice : public tw::Node {
  public:
    static SaveNotice* create();
    bool init() override;

    // The words for a reason, as the notice shows them.
    static const char* message(tw::SaveHold why);

  private:
    void look(float dt);
    void show(tw::SaveHold why);
    void place();

    float _sinceLook = 0;
    tw::Node* _ribbon = nullptr;
};
