#include "engine/events/Keyboard.h"

#include <cctype>
#include <string>

namespace tw {

namespace {

struct NamedKey {
    const char* name;
    KeyCode code;
};
constexpr NamedKey kNames[] = {
    {"left", KeyCode::Left},     {"right", KeyCode::Right}, {"up", KeyCode::Up},
    {"down", KeyCode::Down},     {"enter", KeyCode::Enter}, {"space", KeyCode::Space},
    {"escape", KeyCode::Escape}, {"esc", KeyCode::Escape},  {"tab", KeyCode::Tab},
    {"u", KeyCode::U},           {"z", KeyCode::Z},         {"y", KeyCode::Y},
    {"h", KeyCode::H},
};

std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

} // namespace

bool parseKeyName(std::string_view name, KeyPress& out) {
    KeyPress press;
    std::string rest = lower(name);
    for (;;) {
        const size_t plus = rest.find('+');
        if (plus == std::string::npos) break;
        const std::string mod = rest.substr(0, plus);
        if (mod == "ctrl")
            press.ctrl = true;
        else if (mod == "shift")
            press.shift = true;
        else
            return false;
        rest = rest.substr(plus + 1);
    }
    for (const NamedKey& k : kNames) {
        if (rest == k.name) {
            press.code = k.code;
            out = press;
            return true;
        }
    }
    return false;
}

KeyCode keyCodeFromDom(std::string_view key) {
    struct DomKey {
        const char* name;
        KeyCode code;
    };
    static constexpr DomKey kDom[] = {
        {"ArrowLeft", KeyCode::Left},
        {"ArrowRight", KeyCode::Right},
        {"ArrowUp", KeyCode::Up},
        {"ArrowDown", KeyCode::Down},
        {"Enter", KeyCode::Enter},
        {" ", KeyCode::Space},
        {"Escape", KeyCode::Escape},
        {"Tab", KeyCode::Tab},
        {"u", KeyCode::U},
        {"U", KeyCode::U},
        {"z", KeyCode::Z},
        {"Z", KeyCode::Z},
        {"y", KeyCode::Y},
        {"Y", KeyCode::Y},
        {"h", KeyCode::H},
        {"H", KeyCode::H},
    };
    for (const DomKey& k : kDom)
        if (key == k.name) return k.code;
    return KeyCode::Other;
}

bool keyRepeats(KeyCode code) {
    return code == KeyCode::Left || code == KeyCode::Right || code == KeyCode::Up ||
           code == KeyCode::Down || code == KeyCode::Tab;
}

bool gameTakes(const KeyPress& press) {
    if (press.code == KeyCode::Other) return false;
    return !press.ctrl || press.code == KeyCode::Z || press.code == KeyCode::Y;
}

} // namespace tw
