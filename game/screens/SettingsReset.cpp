// Resetting progress, in two steps: the button asks, and only the question's RESET empties
// the saved record (KEEP and the back button leave everything as it was). The store goes
// back to a new player's in one transaction; then what the running game holds in memory
// follows it: the sound switches (music starts again if it was off), the ruby labels, and a
// level played under the pause dialog, which is left as the dialog's home button leaves it
// (its stars and unlocks were the old player's).
#include "engine/base/Log.h"
#include "engine/storage/UserDefault.h"
#include "engine/ui/Text.h"
#include "game/screens/GameLayer.h"
#include "game/screens/PauseLayer.h"
#include "game/screens/SettingsLayer.h"
#include "game/services/Announcer.h"
#include "game/services/NewPlayer.h"
#include "game/services/SoundManager.h"
#include "game/services/XRGameEvCenter.h"

using namespace tw;

void SettingsLayer::askReset() {
    show(View::Confirm);
}

void SettingsLayer::confirmReset() {
    {
        // Leaving the held level, emptying the record and the switches' keys: one transaction.
        UserDefault::Batch batch;
        if (from == From::Pause) {
            if (pauseLayer) pauseLayer->exit();
            if (gameLayer) gameLayer->exit();
            from = From::Home; // back now leads home, where a new player starts
        }
        NewPlayer::resetToNewPlayer();
        // The switches are read again as at start-up, not written: a new player's store holds
        // no switch until one is turned.
        SoundManager* sound = SoundManager::getInstance();
        const bool musicWas = sound->isMusicOpened();
        sound->init();
        if (sound->isMusicOpened() && !musicWas) sound->playBGM();
        if (!sound->isMusicOpened() && musicWas) sound->stopBGM();
    }
    log("Settings: progress reset to a new player's");
    XRGameEvCenter::throwEvent(EVENT_GAME_TOOL_CHANGE, nullptr);
    show(View::Main);
    if (auto* text = dynamic_cast<ui::Text*>(note)) text->setString("Progress reset");
    Announcer::get().say("Progress reset");
}
