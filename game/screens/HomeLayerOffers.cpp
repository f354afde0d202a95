// Home's row of offers under the play button: CONTINUE while a level's board is kept from an
// earlier run, and whatever else the row is given to offer. The row lays out the offers that
// are shown: one in the middle, two (or more) side by side at an even spacing.
#include "engine/base/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/level/BRIXLvData.h"
#include "game/level/TileData.h"
#include "game/screens/GameLayer.h"
#include "game/screens/HomeLayer.h"
#include "game/services/BoardInProgress.h"

#include <cstdio>

using namespace tw;

namespace {
constexpr int kContinueTag = 1020; // the offers' tags: 1020 on
constexpr float kRowY = 330.0f;
constexpr float kRowCentreX = 360.0f;
constexpr float kOfferSpacing = 320.0f; // two offers stand at x = 200 and x = 520

const core::Board* startOfLevel(int levelId) {
    const TileData* record = BRIXLvData::getInstance()->getLevel(levelId);
    return record ? &record->getRecord().board : nullptr;
}
} // namespace

void HomeLayer::wireOffers() {
    auto handler = [this](Ref* sender, screen::TouchType type) {
        if (screen::pressedTag(sender, type) == kContinueTag) pressContinue();
    };
    continueButton = screen::wireButton(rootNode, "btn_continue", kContinueTag, handler);
    wireMadePuzzles();
    offerRow = {continueButton, endlessButton};
}

void HomeLayer::refreshOffers() {
    const std::optional<core::SavedBoard> saved = BoardInProgress::load(startOfLevel);
    screen::setVisible(continueButton, saved.has_value());
    if (saved && continueButton) {
        const core::LevelRef level = core::levelAtIndex(saved->levelId - 1);
        char caption[48];
        std::snprintf(caption, sizeof caption, "WORLD %d  LEVEL %d", level.world + 1, level.number);
        if (auto* text = dynamic_cast<ui::Text*>(screen::find(continueButton, "txt_level")))
            text->setString(caption);
    }
    refreshEndlessOffer();
    placeOfferRow();
}

void HomeLayer::placeOfferRow() {
    std::vector<ui::Button*> shown;
    for (ui::Button* offer : offerRow)
        if (offer && offer->isVisible()) shown.push_back(offer);
    const float first = kRowCentreX - kOfferSpacing * float(shown.size() - 1) * 0.5f;
    for (size_t k = 0; k < shown.size(); ++k)
        shown[k]->setPosition(Vec2(first + kOfferSpacing * float(k), kRowY));
}

void HomeLayer::pressContinue() {
    // Read again: the store may have changed since home was entered (another tab).
    const std::optional<core::SavedBoard> saved = BoardInProgress::load(startOfLevel);
    if (!saved || !gameLayer) {
        refreshOffers();
        return;
    }
    exit();
    gameLayer->continueBoard(*saved);
}
