// The pause dialog's share control: a button under the dialog's own that hands the board's
// share code to the platform and shows the code it handed on, so a player on a device
// without a share sheet can read it out too. It is added beside the dialog's buttons, which
// keep their places.

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/screens/GameLayer.h"
#include "game/screens/PauseLayer.h"

using namespace tw;

namespace {
constexpr float kShareScale = 0.64f;
constexpr float kBelowDialog = 52; // the button's centre under the dialog's bottom edge
} // namespace

void PauseLayer::addShareControl(const screen::ButtonHandler& handler) {
    if (!dialog) return;
    auto* button = ui::Button::create("ui/btn_wide.png");
    if (!button) return;
    const Size box = dialog->getContentSize();
    button->setName("btn_share");
    button->setTag(kShareTag);
    button->setScale(kShareScale);
    button->setPosition(Vec2(box.width * 0.5f, -kBelowDialog));
    button->addTouchEventListener(handler);
    if (auto* label = ui::Text::create("SHARE", "fonts/LeagueSpartan-Bold.otf", 44)) {
        label->setName("txt_label");
        label->enableShadow(Color4B{0, 0, 0, 100}, Vec2(0, -2));
        const Size b = button->getContentSize();
        label->setPosition(Vec2(b.width * 0.5f, b.height * 0.56f));
        button->addChild(label);
    }
    dialog->addChild(button);
    if (auto* code = ui::Text::create("", "fonts/Quicksand-Bold.ttf", 26)) {
        code->setName("txt_code");
        code->enableShadow(Color4B{0, 0, 0, 120}, Vec2(0, -2));
        code->setPosition(Vec2(box.width * 0.5f, -kBelowDialog - 48));
        code->setVisible(false);
        dialog->addChild(code);
        shareLabel = code;
    }
}

void PauseLayer::shareBoard() {
    if (!gameLayer) return;
    const std::string code = gameLayer->shareCode();
    if (code.empty()) return;
    gameLayer->shareBoard();
    if (auto* label = dynamic_cast<ui::Text*>(shareLabel)) {
        label->setString("Shared: " + code);
        label->setVisible(true);
    }
}
