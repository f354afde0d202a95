// Home's doors to the puzzles the device makes: the round DAILY button beside the switches,
// and ENDLESS in the row of offers once every level is finished.
#include "engine/ui/Button.h"
#include "game/core/World.h"
#include "game/screens/DailyLayer.h"
#include "game/screens/EndlessLayer.h"
#include "game/screens/HomeLayer.h"
#include "game/services/XRDataUser.h"

using namespace tw;

namespace {
constexpr int kDailyTag = 1030;
constexpr int kEndlessTag = 1031;

// Every world's progress count at its last level: all of them finished.
bool everyLevelFinished() {
    for (int w = 0; w < core::kWorldCount; ++w)
        if (XRDataUser::getUnlockNum(GameStage(w)) < core::kWorldSizes[w]) return false;
    return true;
}
} // namespace

void HomeLayer::wireMadePuzzles() {
    auto handler = [this](Ref* sender, screen::TouchType type) {
        const int tag = screen::pressedTag(sender, type);
        if (tag == kDailyTag && dailyLayer) {
            exit();
            dailyLayer->enter();
        } else if (tag == kEndlessTag && endlessLayer) {
            exit();
            endlessLayer->enterFrom(this);
        }
    };
    screen::wireButton(rootNode, "btn_daily", kDailyTag, handler);
    endlessButton = screen::wireButton(rootNode, "btn_endless", kEndlessTag, handler);
}

void HomeLayer::refreshEndlessOffer() {
    screen::setVisible(endlessButton, everyLevelFinished());
}
