// The browser program: the platform glue that starts the game on the page's canvas. The
// page (index.html) preloads the game's files into / before this runs.
#include "apps/web/WebHaptics.h"
#include "apps/web/WebHost.h"
#include "engine/assets/FileUtils.h"
#include "engine/assets/Texture2D.h"
#include "engine/base/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/web/WebPlatform.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "game/app/GameApp.h"
#include "game/app/PuzzleOpener.h"
#include "game/core/share/SharedPuzzle.h"
#include "game/services/PuzzleShare.h"

#include <emscripten.h>

#include <string>

namespace {

// clang-format off
// The page's limit on drawing-buffer pixels per CSS pixel (?pixelratio=N), or 0 for none.
EM_JS(double, tw_page_max_pixel_ratio, (), {
    var r = Module["maxPixelRatio"];
    return typeof r === "number" && isFinite(r) ? r : 0;
});
// The page fetches the pictures the first screen does not draw after that screen: until one
// is in, its file is there but empty (boot.js keeps the list).
EM_JS(int, tw_page_file_arriving, (const char* path), {
    var arriving = Module["twArriving"];
    return arriving && arriving(UTF8ToString(path)) ? 1 : 0;
});
// A screen needs a picture still on its way: the page covers the game with its progress mark
// until it is drawn whole.
EM_JS(void, tw_page_awaiting, (int waiting), {
    var show = Module["twAwaiting"];
    if (show) show(!!waiting);
});
// The share code of a link to the page (?p=CODE) into `out` (at most room - 1 bytes): its
// length, 0 without one. A longer text is cut, and the code's check then refuses it.
EM_JS(int, tw_page_puzzle_code, (char* out, int room), {
    var code = new URLSearchParams(location.search).get("p") || "";
    stringToUTF8(code, out, room);
    return code.length;
});
// The page shares a code its own way (share sheet or clipboard, then a note).
EM_JS(void, tw_page_share, (const char* code), {
    var host = window.TilewendHost;
    if (host && host.sharePuzzle) host.sharePuzzle(UTF8ToString(code));
});
EM_JS(void, tw_page_puzzle_refused, (const char* why), {
    var host = window.TilewendHost;
    if (host && host.puzzleRefused) host.puzzleRefused(UTF8ToString(why));
});
// clang-format on

// A link's code is certified before the game starts: a refused one leaves the game at home
// with a note naming the fault, and nothing saved.
void takeLinkedPuzzle() {
    char text[65] = {};
    const int length = tw_page_puzzle_code(text, int(sizeof text));
    if (length == 0) return;
    // A text too long for the room is no code; as many placeholders make the refusal name
    // its real length, the first thing a code is checked for.
    const std::string code =
        length < int(sizeof text) ? std::string(text) : std::string(size_t(length), '?');
    const tw::core::share::SharedPuzzle puzzle = tw::core::share::openCode(code);
    if (!puzzle.ok) {
        tw::log("puzzle: the link's code is refused: %s", puzzle.message.c_str());
        tw_page_puzzle_refused(puzzle.message.c_str());
        return;
    }
    PuzzleOpener::openWhenReady(code);
}

bool fileArriving(const std::string& path) {
    return tw_page_file_arriving(path.c_str()) != 0;
}

void awaiting(bool waiting) {
    tw_page_awaiting(waiting ? 1 : 0);
}

bool showsNamed(const tw::Node* node, const std::string& name, int depth) {
    if (node->getName() == name) return node->isVisibleInTree();
    if (depth == 0) return false;
    for (const tw::Node* child : node->getChildren())
        if (showsNamed(child, name, depth - 1)) return true;
    return false;
}

// The loading scene draws an empty frame first; the game is up when its home screen is, or
// the game screen when a link's code opened over home.
bool firstScreenShown() {
    const tw::Scene* scene = tw::Director::getInstance()->getRunningScene();
    return scene && (showsNamed(scene, "HomeLayer", 3) || showsNamed(scene, "GameLayer", 3));
}

} // namespace

// The page has put a file that was still arriving into the game's files: a screen waiting for
// it draws again (the loop may be asleep on a still screen).
extern "C" EMSCRIPTEN_KEEPALIVE void tw_web_file_arrived() {
    if (tw::TextureCache::getInstance()->isAwaiting()) tw::Director::getInstance()->requestFrame();
}

int main() {
    tw::FileUtils::getInstance()->setDefaultResourceRootPath("/");
    WebHost::install(); // the host methods the game calls, answered by the page
    WebHaptics::install();
    PuzzleShare::setHandler([](const std::string& code) { tw_page_share(code.c_str()); });
    takeLinkedPuzzle();
    tw::FileUtils::setArrivingCheck(fileArriving);
    tw::TextureCache::getInstance()->setAwaitHook(awaiting);
    tilewend_main(nullptr, nullptr);
    tw::Application* app = tw::Application::getInstance();
    if (!app) return 1;
    tw::WebOptions options;
    if (const double ratio = tw_page_max_pixel_ratio(); ratio >= 1) options.maxPixelRatio = ratio;
    options.firstScreenShown = firstScreenShown;
    return tw::runWeb(*app, options);
}
