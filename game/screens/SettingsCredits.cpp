// The credits view: who made the game and every notice of the software and fonts it is
// built on, read from licences.txt (the same file the web site serves beside the page) into
// a scroll view, a label per paragraph. It is read at the first opening, not at start-up; in
// the browser the file may still be on its way then, and the view waits for it.
#include "engine/assets/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "game/screens/SettingsLayer.h"
#include "game/services/CreditsText.h"

#include <algorithm>

using namespace tw;

namespace {
const char* const kFile = "licences.txt";
const char* const kWaitKey = "creditsWait";
constexpr float kWaitSeconds = 0.25f;
constexpr float kMargin = 50;     // left and right of the text, and above the first block
constexpr float kGap = 22;        // between paragraphs
constexpr float kHeadingGap = 40; // above a heading
constexpr float kKeyStep = 320;   // one arrow key's scroll
const char* const kBodyFont = "fonts/Quicksand-Bold.ttf";
const char* const kTitleFont = "fonts/LeagueSpartan-Bold.otf";
const Color4B kBodyColor{255, 246, 226, 255};
const Color4B kHeadingColor{255, 212, 96, 255};

ui::ScrollView* scrollOf(Node* credits) {
    return credits ? dynamic_cast<ui::ScrollView*>(credits->getChildByName("ScrollView")) : nullptr;
}

ui::Text* label(const std::string& s, bool heading, float width) {
    ui::Text* t = ui::Text::create("", heading ? kTitleFont : kBodyFont, heading ? 34 : 24);
    if (!t) return nullptr;
    t->setTextColor(heading ? kHeadingColor : kBodyColor);
    t->setTextHorizontalAlignment(ui::TextHAlignment::LEFT);
    t->setTextAreaSize(Size(width, 0)); // wraps at the width, as tall as its lines
    t->setAnchorPoint(Vec2(0, 1));
    t->setString(s);
    return t;
}

// Stacks the labels from the top of the scrolled area down; the area is as tall as they are.
void stack(ui::ScrollView* view, const std::vector<std::pair<ui::Text*, bool>>& labels) {
    float height = kMargin;
    for (size_t i = 0; i < labels.size(); ++i) {
        if (i > 0) height += labels[i].second ? kHeadingGap : kGap;
        height += labels[i].first->getContentSize().height;
    }
    height += kMargin;
    const Size box = view->getContentSize();
    view->setInnerContainerSize(Size(box.width, std::max(height, box.height)));
    float top = std::max(height, box.height) - kMargin;
    for (size_t i = 0; i < labels.size(); ++i) {
        if (i > 0) top -= labels[i].second ? kHeadingGap : kGap;
        labels[i].first->setPosition(Vec2(kMargin, top));
        view->addChild(labels[i].first);
        top -= labels[i].first->getContentSize().height;
    }
    view->jumpToTop();
}
} // namespace

void SettingsLayer::openCredits() {
    show(View::Credits);
    if (creditsBlocks == 0)
        fillCredits();
    else if (ui::ScrollView* view = scrollOf(creditsView))
        view->jumpToTop();
}

void SettingsLayer::fillCredits() {
    ui::ScrollView* scroll = scrollOf(creditsView);
    if (!scroll || !rootNode) return;
    scroll->removeAllChildren();
    const float width = scroll->getContentSize().width - 2 * kMargin;
    FileUtils* files = FileUtils::getInstance();
    const std::string path = files->fullPathForFilename(kFile);
    if (FileUtils::isArriving(path)) {
        // Streamed in beside the page after the first screen: look again shortly, while the
        // view is still open.
        stack(scroll, {{label("The notices are on their way...", false, width), false}});
        rootNode->scheduleOnce(
            [this](float) {
                if (active && view == View::Credits && creditsBlocks == 0) fillCredits();
            },
            kWaitSeconds, kWaitKey);
        return;
    }
    std::string text = path.empty() ? std::string() : files->getStringFromFile(path);
    if (text.size() > credits::kMaxBytes) {
        log("Settings: %s is %zu bytes; the credits show its first %zu", kFile, text.size(),
            credits::kMaxBytes);
        text.resize(credits::kMaxBytes);
    }
    const std::vector<credits::Block> blocks = credits::parse(text);
    if (blocks.empty()) {
        log("Settings: %s could not be read; the credits show a note instead", kFile);
        stack(scroll, {{label("The notices could not be read. They are in the file licences.txt "
                              "that comes with the game.",
                              false, width),
                        false}});
        return;
    }
    std::vector<std::pair<ui::Text*, bool>> labels;
    for (const credits::Block& b : blocks)
        if (ui::Text* t = label(b.text, b.heading, width)) labels.emplace_back(t, b.heading);
    stack(scroll, labels);
    creditsBlocks = int(labels.size());
}

void SettingsLayer::scrollCredits(float direction) {
    ui::ScrollView* view = scrollOf(creditsView);
    if (!view) return;
    const float lowest = view->getContentSize().height - view->getInnerContainerSize().height;
    Vec2 at = view->getInnerContainerPosition();
    at.y = std::clamp(at.y + direction * kKeyStep, std::min(lowest, 0.0f), 0.0f);
    view->setInnerContainerPosition(at);
}

void SettingsLayer::fitCredits() {
    ui::ScrollView* scroll = scrollOf(creditsView);
    if (!scroll) return;
    if (creditsHeight < 0) {
        creditsBottom = scroll->getPositionY();
        creditsHeight = scroll->getContentSize().height;
    }
    // The root is centred on the window: a taller window adds a band above and below it.
    const float band =
        std::max(0.0f, (screen::winSize().height - rootNode->getContentSize().height) / 2);
    const Size size(scroll->getContentSize().width, creditsHeight + 2 * band);
    if (size == scroll->getContentSize() && scroll->getPositionY() == creditsBottom - band) return;
    scroll->setPositionY(creditsBottom - band);
    scroll->setContentSize(size);
    if (creditsBlocks > 0) {
        creditsBlocks = 0;
        fillCredits();
    }
}

bool SettingsLayer::creditsAtTop() const {
    const ui::ScrollView* view = scrollOf(creditsView);
    if (!view) return true;
    const float top = view->getContentSize().height - view->getInnerContainerSize().height;
    return view->getInnerContainerPosition().y <= std::min(top, 0.0f) + 0.5f;
}
