#include "apps/web/WebHaptics.h"

#include "game/services/Haptics.h"

#include <emscripten.h>

namespace {

// clang-format off
// A page without the host object, or a host that throws, answers "cannot vibrate".
EM_JS(int, tw_page_can_vibrate, (), {
    var host = window.TilewendHost;
    try {
        return host && typeof host.canVibrate === "function" && host.canVibrate() ? 1 : 0;
    } catch (e) {
        return 0;
    }
});
EM_JS(void, tw_page_vibrate, (int ms), {
    var host = window.TilewendHost;
    try {
        if (host && typeof host.vibrate === "function") host.vibrate(ms);
    } catch (e) {
        console.warn("host: vibrate failed: " + e);
    }
});
// clang-format on

} // namespace

void WebHaptics::install() {
    tw::Haptics::setPlatform(
        {[] { return tw_page_can_vibrate() != 0; },
         [](tw::HapticKind kind) { tw_page_vibrate(tw::Haptics::milliseconds(kind)); }});
}
