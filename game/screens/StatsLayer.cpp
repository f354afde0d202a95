/*
 * Finds the figure labels once, in initial(), and fills them on each enter() from a fresh read of
 * the player's progress, so the numbers stand still while the screen is open. The totals and the
 * worlds use cards with the same three label names, which lets one pair of helpers find and fill
 * them all. Leaving is a plain exit() that enters no other screen, as the opener is still there
 * beneath.
 */
#include "game/screens/StatsLayer.h"

#include "engine/ui/Button.h"
#include "game/level/BRIXLvData.h"

#include <string>

using namespace tw;

namespace {
enum StatsTag { kBack = 8001 };
constexpr int kMaxStars = 3;
} // namespace

void StatsLayer::initial() {
    if (!rootNode) return;
    auto handler = [this](Ref* sender, screen::TouchType type) { dealBtnClick(sender, type); };
    auto* back = screen::wireButton(rootNode, "btn_back", kBack, handler);
    totals = findFigures(screen::find(rootNode, "totals"));
    Node* counts = screen::find(rootNode, "counts");
    slides = screen::find(counts, "num_slides");
    hints = screen::find(counts, "num_hints");
    // The nodes are numbered from 1 and the array from 0: worlds[0] comes from "world1".
    for (size_t w = 0; w < worlds.size(); ++w) {
        const std::string name = "world" + std::to_string(w + 1);
        worlds[w] = findFigures(screen::find(rootNode, name.c_str()));
    }
    screen::pinTopBar(fit, rootNode, back, nullptr);
    // It covers the screen beneath on every window shape, and takes the touches its own
    // buttons leave.
    fit.cover(screen::find(rootNode, "cover"), 0);
    // Comes after every pin and cover, since apply() places only the parts registered by then.
    layoutToWindow();
}

void StatsLayer::layoutToWindow() {
    fit.apply(rootNode);
}

StatsLayer::Figures StatsLayer::findFigures(Node* card) {
    return {screen::find(card, "num_done"), screen::find(card, "num_stars"),
            screen::find(card, "num_target")};
}

void StatsLayer::showFigures(const Figures& f, const playerstats::WorldTally& w) {
    // "37/90" and "85/270": what is done over what there is.
    const std::string done = "%d/" + std::to_string(w.levels);
    // A world of 90 levels gives "%d/270", three stars a level.
    const std::string stars = "%d/" + std::to_string(w.levels * kMaxStars);
    screen::setNumber(f.done, done.c_str(), w.done);
    screen::setNumber(f.stars, stars.c_str(), w.stars);
    screen::setNumber(f.target, "%d", w.withinTarget);
}

void StatsLayer::enter() {
    BRIXLayerBase::enter();
    shown = playerstats::read(BRIXLvData::getInstance()->getTargetVec());
    showFigures(totals, shown.total);
    for (size_t w = 0; w < worlds.size(); ++w)
        showFigures(worlds[w], shown.worlds[w]);
    screen::setNumber(slides, "%d", shown.slides);
    screen::setNumber(hints, "%d", shown.hintsBought);
}

void StatsLayer::dealBtnClick(Ref* sender, screen::TouchType type) {
    if (screen::pressedTag(sender, type) == kBack) exit();
}
