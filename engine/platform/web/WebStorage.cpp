// The save store in the browser: the page's localStorage, one item per key, so progress
// survives reloads and works offline (BrowserKvStore holds the rules; here is the page's
// side). Items are named "<the app's storage prefix><store path>/<key>" so other data on the
// same origin is never touched.
#include "engine/base/AppIdentity.h"
#include "engine/platform/web/BrowserKvStore.h"
#include "engine/storage/KvStore.h"

#include <emscripten.h>
#include <emscripten/eventloop.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

// clang-format off
// Whether the page may use localStorage at all. Only reading is tried: a full storage still
// holds the saved progress, and its refused writes are the store's business.
EM_JS(int, tw_ls_available, (const char* probe), {
    try {
        window.localStorage.getItem(UTF8ToString(probe));
        return 1;
    } catch (e) {
        return 0;
    }
});

// The item's text in a malloc'd string (the caller frees it), or null when there is none.
EM_JS(char*, tw_ls_get, (const char* name), {
    var v;
    try { v = window.localStorage.getItem(UTF8ToString(name)); } catch (e) { v = null; }
    if (v === null) return 0;
    var size = lengthBytesUTF8(v) + 1;
    var out = _malloc(size);
    if (out) stringToUTF8(v, out, size);
    return out;
});

EM_JS(int, tw_ls_set, (const char* name, const char* value), {
    try {
        window.localStorage.setItem(UTF8ToString(name), UTF8ToString(value));
        return 1;
    } catch (e) {
        return 0; // full, or storage switched off
    }
});

EM_JS(void, tw_ls_remove, (const char* name), {
    try { window.localStorage.removeItem(UTF8ToString(name)); } catch (e) {}
});

// The names of the items that start with `prefix`, one per line, in a malloc'd string.
EM_JS(char*, tw_ls_names, (const char* prefix), {
    var names = [];
    try {
        var p = UTF8ToString(prefix);
        var s = window.localStorage;
        for (var i = 0; i < s.length; ++i) {
            var k = s.key(i);
            if (k !== null && k.indexOf(p) === 0) names.push(k);
        }
    } catch (e) {}
    var v = names.join("\n");
    var size = lengthBytesUTF8(v) + 1;
    var out = _malloc(size);
    if (out) stringToUTF8(v, out, size);
    return out;
});

// The page may show the message its own way (Module.onStorageProblem); else a short notice
// over the game.
EM_JS(void, tw_tell_player, (const char* message), {
    var text = UTF8ToString(message);
    if (typeof Module.onStorageProblem === "function") {
        Module.onStorageProblem(text);
        return;
    }
    try {
        var note = document.createElement("div");
        note.id = "storage-notice";
        note.setAttribute("role", "status");
        note.textContent = text;
        note.style.cssText = "position:fixed;left:50%;bottom:16px;transform:translateX(-50%);" +
            "width:max-content;max-width:90%;padding:8px 12px;border-radius:6px;" +
            "background:rgba(0,0,0,0.8);text-align:center;" +
            "color:#fff;font:14px sans-serif;pointer-events:none;z-index:10";
        document.body.appendChild(note);
        setTimeout(function() { note.remove(); }, 8000);
    } catch (e) {}
});
// clang-format on

namespace tw {

namespace {

class LocalStorageItems : public web::ItemStorage {
  public:
    std::optional<std::string> get(const std::string& name) override {
        char* raw = tw_ls_get(name.c_str());
        if (!raw) return std::nullopt;
        std::string text(raw);
        std::free(raw);
        return text;
    }
    bool set(const std::string& name, const std::string& text) override {
        return tw_ls_set(name.c_str(), text.c_str()) != 0;
    }
    void remove(const std::string& name) override { tw_ls_remove(name.c_str()); }
    std::vector<std::string> namesStartingWith(const std::string& prefix) override {
        std::vector<std::string> names;
        char* raw = tw_ls_names(prefix.c_str());
        if (!raw) return names;
        const std::string all(raw);
        std::free(raw);
        for (size_t at = 0; at < all.size();) {
            size_t end = all.find('\n', at);
            if (end == std::string::npos) end = all.size();
            names.push_back(all.substr(at, end - at));
            at = end + 1;
        }
        return names;
    }
};

// Refused changes are tried again every few seconds while the page is open.
class PageKvStore : public web::BrowserKvStore {
  public:
    PageKvStore(std::unique_ptr<web::ItemStorage> items, const std::string& name)
        : BrowserKvStore(std::move(items), name,
                         [](const std::string& message) { tw_tell_player(message.c_str()); }) {
        _retries = emscripten_set_interval(
            [](void* self) { static_cast<PageKvStore*>(self)->retry(); }, 3000, this);
    }
    ~PageKvStore() override { emscripten_clear_interval(_retries); }

  private:
    long _retries = 0;
};

} // namespace

std::unique_ptr<KvStore> openPlatformKvStore(const std::string& path) {
    std::unique_ptr<web::ItemStorage> items;
    const std::string prefix = appIdentity().storagePrefix;
    if (tw_ls_available((prefix + "probe").c_str()) != 0)
        items = std::make_unique<LocalStorageItems>();
    return std::make_unique<PageKvStore>(std::move(items), prefix + path);
}

std::string platformUserDataFolder() {
    return ""; // saves live in localStorage, not in files
}

} // namespace tw
