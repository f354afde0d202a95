#include "apps/web/WebBack.h"

#include "engine/events/EventDispatcher.h"
#include "engine/platform/GLView.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Widget.h"

#include <emscripten.h>

#include <string>

namespace {

// What back presses, the topmost first: a dialog's close or resume, the level-complete
// dialog's way to the level list, the game screen's pause (its back is the pause dialog), the
// list screens' back buttons. The home screen has none.
constexpr const char* kBackButtons[] = {
    "ShopLayer/dialog/btn_close", "PauseLayer/dialog/btn_continue",
    "OverLayer/dialog/btn_menu",  "GameLayer/footer/btn_pause",
    "LevelLayer/btn_back",        "StageLayer/btn_back",
};

// A node by its path of names, each step anywhere below the last (screens nest their named
// parts in unnamed holders).
const tw::Node* findNamed(const tw::Node* from, const std::string& name, int depth) {
    for (const tw::Node* child : from->getChildren()) {
        if (child->getName() == name) return child;
        if (depth > 0)
            if (const tw::Node* found = findNamed(child, name, depth - 1)) return found;
    }
    return nullptr;
}

const tw::Node* findPath(const tw::Node* root, const std::string& path) {
    const tw::Node* at = root;
    size_t start = 0;
    while (at && start <= path.size()) {
        const size_t end = path.find('/', start);
        at = findNamed(at, path.substr(start, end - start), 4);
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return at;
}

// Shown and inside the window: screens out of use are moved out of it, not hidden.
bool pressable(const tw::ui::Widget* button, tw::Vec2& at) {
    if (!button || !button->isVisibleInTree() || !button->isTouchEnabled()) return false;
    at = button->convertToWorldSpace(button->getAnchorPointInPoints());
    const tw::GLView* view = tw::Director::getInstance()->getOpenGLView();
    const tw::Size area = view ? view->getDesignResolutionSize() : tw::Size();
    return at.x >= 0 && at.y >= 0 && at.x <= area.width && at.y <= area.height &&
           button->hitTest(at);
}

} // namespace

extern "C" EMSCRIPTEN_KEEPALIVE int tw_web_back() {
    tw::Director* director = tw::Director::getInstance();
    const tw::Scene* scene = director->getRunningScene();
    if (!scene) return 0;
    // A finger on the glass holds the one touch: back is swallowed, and the page stays.
    if (director->getEventDispatcher()->isTouchActive()) return 1;
    for (const char* path : kBackButtons) {
        auto* button = dynamic_cast<const tw::ui::Widget*>(findPath(scene, path));
        tw::Vec2 at;
        if (!pressable(button, at)) continue;
        // A tap on it, through the same dispatcher as a finger's: the same sound, the same
        // guard against a second press while a screen changes.
        director->getEventDispatcher()->touchBegan(at);
        director->getEventDispatcher()->touchEnded(at);
        return 1;
    }
    return 0;
}
