// The browser program: the platform glue that starts the game on the page's canvas. The
// page (index.html) preloads the game's files into / before this runs.
#include "apps/web/WebHost.h"
#include "engine/assets/FileUtils.h"
#include "engine/platform/Application.h"
#include "engine/platform/web/WebPlatform.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "game/app/GameApp.h"

#include <emscripten.h>

#include <string>

namespace {

// clang-format off
// The page's limit on drawing-buffer pixels per CSS pixel (?pixelratio=N), or 0 for none.
EM_JS(double, tw_page_max_pixel_ratio, (), {
    var r = Module["maxPixelRatio"];
    return typeof r === "number" && isFinite(r) ? r : 0;
});
// clang-format on

bool showsNamed(const tw::Node* node, const std::string& name, int depth) {
    if (node->getName() == name) return node->isVisibleInTree();
    if (depth == 0) return false;
    for (const tw::Node* child : node->getChildren())
        if (showsNamed(child, name, depth - 1)) return true;
    return false;
}

// The loading scene draws an empty frame first; the game is up when its home screen is.
bool homeShown() {
    const tw::Scene* scene = tw::Director::getInstance()->getRunningScene();
    return scene && showsNamed(scene, "HomeLayer", 3);
}

} // namespace

int main() {
    tw::FileUtils::getInstance()->setDefaultResourceRootPath("/");
    WebHost::install(); // the host methods the game calls, answered by the page
    tilewend_main(nullptr, nullptr);
    tw::Application* app = tw::Application::getInstance();
    if (!app) return 1;
    tw::WebOptions options;
    if (const double ratio = tw_page_max_pixel_ratio(); ratio >= 1) options.maxPixelRatio = ratio;
    options.firstScreenShown = homeShown;
    return tw::runWeb(*app, options);
}
