#include "game/screens/WorldLook.h"

#include "engine/scene/Sprite.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

using namespace tw;

namespace worldlook {
namespace {

// The backdrop tints take the grey gradient to each world's colour at the depth of the
// game's own teal; the bar's wash is the world button's colour.
constexpr Palette kPalettes[4] = {
    {"Meadow", {56, 205, 124}, {77, 187, 53}},
    {"Desert", {255, 170, 80}, {242, 150, 42}},
    {"Glacier", {70, 150, 235}, {46, 155, 230}},
    {"Volcano", {235, 80, 70}, {224, 67, 79}},
};

} // namespace

const Palette* palette(int world) {
    return world >= 0 && world < 4 ? &kPalettes[world] : nullptr;
}

} // namespace worldlook

namespace {
const char* const kPlainBackdrop = "ui/bg.png";
const char* const kWorldBackdrop = "ui/bg_world.png";
const char* const kWashFrame = "ui/header_wash.png";
constexpr float kWashScale = 2;       // drawn at half the bar's size
constexpr uint8_t kWashOpacity = 150; // of 255: the bar stays dark enough for its labels
constexpr float kEmblemGap = 16;      // between the emblem and the title's first letter
const Color3B kWhite{255, 255, 255};

bool hasFrame(const char* name) {
    return SpriteFrameCache::getInstance()->hasSpriteFrame(name);
}

std::string upper(const char* s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return char(std::toupper(c)); });
    return out;
}
} // namespace

void WorldLook::attach(Node* backdropNode, Node* headerNode) {
    backdrop = dynamic_cast<Sprite*>(backdropNode);
    header = headerNode;
    if (!header || !hasFrame(kWashFrame)) return;
    wash = Sprite::createWithSpriteFrameName(kWashFrame);
    if (!wash) return;
    wash->setAnchorPoint(Vec2(0.5f, 0));
    wash->setPosition(Vec2(header->getContentSize().width * 0.5f, 0));
    wash->setScale(kWashScale);
    wash->setOpacity(kWashOpacity);
    wash->setVisible(false);
    // Over the bar's picture and its band (a copy of the picture for wide windows), under
    // every part: the parts move one step up to make room.
    const Node* band = header->getChildByName("header_band");
    const int z = band ? band->getLocalZOrder() + 1 : 0;
    const std::vector<Node*> parts = header->getChildren().raw(); // re-ordering moves them
    for (Node* part : parts)
        if (part != band && part->getLocalZOrder() >= z)
            part->setLocalZOrder(part->getLocalZOrder() + 1);
    header->addChild(wash, z, "world_wash");
}

void WorldLook::attachTitle(Node* titleNode, Node* emblemNode) {
    title = titleNode;
    emblem = emblemNode;
}

void WorldLook::show(int w) {
    const worldlook::Palette* p = worldlook::palette(w);
    world = p ? w : worldlook::kNoWorld;
    if (backdrop) {
        const bool tinted = p && hasFrame(kWorldBackdrop);
        backdrop->setSpriteFrame(tinted ? kWorldBackdrop : kPlainBackdrop);
        backdrop->setColor(tinted ? p->backdrop : kWhite);
    }
    if (wash) {
        wash->setVisible(p != nullptr);
        if (p) wash->setColor(p->header);
    }
    if (auto* text = dynamic_cast<ui::Text*>(title)) text->setString(p ? upper(p->name) : "LEVELS");
    if (auto* sprite = dynamic_cast<Sprite*>(emblem)) {
        const std::string frame = "ui/world_emblem" + std::to_string(world + 1) + ".png";
        const bool known = p && hasFrame(frame.c_str());
        if (known) sprite->setSpriteFrame(frame);
        sprite->setVisible(known);
    }
    placeEmblem();
    fitToHeader();
}

// The emblem is the title's child, just left of its first letter: the title keeps its
// place between the back and shop buttons, the emblem takes room the back button leaves.
void WorldLook::placeEmblem() {
    if (!title || !emblem || !emblem->isVisible()) return;
    const float reach = emblem->getContentSize().width * emblem->getScaleX();
    emblem->setPosition(Vec2(-kEmblemGap - reach * 0.5f, title->getContentSize().height * 0.5f));
}

void WorldLook::fitToHeader() {
    if (!wash || !header) return;
    const auto* band = dynamic_cast<const Sprite*>(header->getChildByName("header_band"));
    const float stretch = band && band->isVisible() ? band->getScaleX() : 1.0f;
    wash->setScaleX(kWashScale * stretch);
}

Color3B WorldLook::getBackdropTint() const {
    return backdrop ? backdrop->getColor() : kWhite;
}

Color3B WorldLook::getHeaderTint() const {
    return wash && wash->isVisible() ? wash->getColor() : kWhite;
}

bool WorldLook::isWashShown() const {
    return wash && wash->isVisible();
}
