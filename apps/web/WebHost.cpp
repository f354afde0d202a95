#include "apps/web/WebHost.h"

#include "engine/base/Log.h"
#include "engine/jni/JniHelper.h"
#include "game/host/AdLayer.h"
#include "game/services/Announcer.h"

#include <emscripten.h>

#include <functional>

// clang-format off
// Each asks the page's host object; a page without one (or with a broken one) answers as a
// host with no ads would: nothing shown, no video ready.
EM_JS(int, tw_host_call, (const char* method), {
    var name = UTF8ToString(method);
    var host = window.TilewendHost;
    if (!host || typeof host[name] !== "function") {
        console.warn("host: the page has no " + name);
        return 0;
    }
    try {
        return host[name]() ? 1 : 0;
    } catch (e) {
        console.warn("host: " + name + " failed: " + e);
        return 0;
    }
});
// The game's sentences for screen readers go to the page's live region.
EM_JS(void, tw_host_announce, (const char* sentence), {
    var host = window.TilewendHost;
    if (host && typeof host.announce === "function") host.announce(UTF8ToString(sentence));
});
// clang-format on

void WebHost::install() {
    Announcer::get().setHandler(
        [](const std::string& sentence) { tw_host_announce(sentence.c_str()); });
    tw::JniHelper::registerStaticMethod(kHostActivityClass, "showInterAd", "()V",
                                        std::function<void()>([] { tw_host_call("showInterAd"); }));
    tw::JniHelper::registerStaticMethod(
        kHostActivityClass, "hasVideoAd", "()Z",
        std::function<bool()>([] { return tw_host_call("hasVideoAd") != 0; }));
    tw::JniHelper::registerStaticMethod(kHostActivityClass, "playVideoAd", "()V",
                                        std::function<void()>([] { tw_host_call("playVideoAd"); }));
}
