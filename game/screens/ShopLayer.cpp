/*
 * Runs the shop dialog over the screen that opened it. initial() finds the widgets and registers
 * the dimming layer, enter() refreshes the balance and the free button before the pop-in, and
 * presses come back through dealBtnClick().
 */
#include "game/screens/ShopLayer.h"

#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "game/host/AdLayer.h"
#include "game/services/SoundManager.h"
#include "game/services/XRDataUser.h"

using namespace tw;

namespace {
// The tags tie each wired button to its case in dealBtnClick().
enum ShopTag { kClose = 5001, kPack6 = 5002, kPack12 = 5003, kPack18 = 5004, kFree = 5005 };
}

void ShopLayer::initial() {
    if (!rootNode) return;
    dialog = screen::find(rootNode, "dialog");
    auto handler = [this](Ref* sender, screen::TouchType type) { dealBtnClick(sender, type); };
    screen::wireButton(dialog, "btn_close", kClose, handler);
    screen::wireButton(dialog, "btn_6", kPack6, handler);
    screen::wireButton(dialog, "btn_12", kPack12, handler);
    screen::wireButton(dialog, "btn_18", kPack18, handler);
    freeButton = screen::wireButton(dialog, "btn_free", kFree, handler);
    // If the button is missing, find() gets a null parent and the icon stays null as well.
    freeIcon = dynamic_cast<Sprite*>(screen::find(freeButton, "free_ruby_icon_9"));
    rubiesLabel = screen::find(dialog, "dialog_footer_19/Text_num");
    // The dimming layer covers any window; parked with the root it stays out of sight.
    fit.cover(screen::find(rootNode, "dim"), screen::kDimMargin);
    // Comes last because apply() only places parts already registered with fit.
    layoutToWindow();
}

void ShopLayer::layoutToWindow() {
    fit.apply(rootNode);
}

void ShopLayer::enter() {
    BRIXLayerBase::enter();
    updateRubiesNum();
    // Asked once per opening, so the button's touch state and its icon follow the same answer.
    const bool video = AdLayer::hasAwardRedeo();
    if (freeButton) freeButton->setTouchEnabled(video);
    if (freeIcon)
        freeIcon->setSpriteFrame(video ? "res/free_ruby_icon.png" : "res/free_ruby_icon1.png");
    screen::popIn(dialog);
}

void ShopLayer::exit() {
    BRIXLayerBase::exit();
}

void ShopLayer::updateRubiesNum() {
    const int rubies = XRDataUser::getRubiesNum();
    log("************************* shop--> %d", rubies);
    screen::setNumber(rubiesLabel, "%d", rubies);
}

void ShopLayer::dealBtnClick(Ref* sender, screen::TouchType type) {
    // Moves and releases give -1 and fall through to default.
    switch (screen::pressedTag(sender, type)) {
    case kClose:
        exit();
        break;
    case kFree:
        screen::offerVideo();
        break;
    default:
        break; // the packs give press feedback only
    }
}
