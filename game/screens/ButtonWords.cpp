/*
 * Builds the sentence a screen reader speaks for a button from the button's node name and the
 * labels visible inside it. The name is looked up in a table of spoken words, and a name the table
 * lacks is turned into words itself. The visible texts are gathered down the tree and tidied, a
 * caption that repeats the words is dropped, and a checkmark child adds the on or off state. What
 * remains is put into the table's phrase for that button or listed after the words. Level buttons
 * take a path of their own, which reads the number, the lock and the stars. Everything is read
 * from the nodes at each call and nothing is kept between calls.
 */
#include "game/screens/ButtonWords.h"

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <cctype>
#include <vector>

namespace {

struct Words {
    const char* name;
    const char* words;
    const char* label; // what its first label means: "%s rubies"; null: the labels as shown
};

// clang-format off
constexpr Words kWords[] = {
    {"btn_play", "Play", nullptr},
    {"btn_shop", "Shop", "%s rubies"},
    {"btn_editor", "Editor", nullptr},
    {"btn_stats", "Statistics", nullptr},
    {"btn_back", "Back", nullptr},
    {"btn_free", "Watch a short video for 3 rubies", ""},
    {"btn_pause", "Pause", nullptr},
    {"btn_hitn", "Hint", "%s rubies"},
    {"btn_replay", "Start the level again", nullptr},
    {"btn_undo", "Undo", nullptr},
    {"btn_undonext", "Redo", nullptr},
    {"btn_continue", "Continue", nullptr},
    {"btn_tomenu", "Levels", nullptr},
    {"btn_tohome", "Home", nullptr},
    {"btn_menu", "Levels", nullptr},
    {"btn_restart", "Play again", nullptr},
    {"btn_next", "Next", nullptr},
    {"btn_prev", "Previous", nullptr},
    {"btn_close", "Close", nullptr},
    {"btn_share", "Share this board", nullptr},
    {"btn_6", "Buy 6 rubies", ""},
    {"btn_12", "Buy 12 rubies", ""},
    {"btn_18", "Buy 18 rubies", ""},
    {"btn_music_on", "Music, on", nullptr},
    {"btn_music_off", "Music, off", nullptr},
    {"btn_sound_on", "Sound, on", nullptr},
    {"btn_sound_off", "Sound, off", nullptr},
    // The worlds' names are drawn on their buttons' pictures (tools/art).
    {"btn_stage1", "World 1, Meadow", "%s levels done"},
    {"btn_stage2", "World 2, Desert", "%s levels done"},
    {"btn_stage3", "World 3, Glacier", "%s levels done"},
    {"btn_stage4", "World 4, Volcano", "%s levels done"},
    {"btn_music", "Music", nullptr},
    {"btn_sound", "Sound", nullptr},
};
// clang-format on

const tw::Node* child(const tw::Node& node, const char* name) {
    // Looks at direct children only and returns the first of that name, or null.
    for (const tw::Node* c : node.getChildren())
        if (c->getName() == name) return c;
    return nullptr;
}

// A child that does not exist counts as not shown, so callers need no test of their own.
bool shows(const tw::Node& node, const char* name) {
    const tw::Node* c = child(node, name);
    return c && c->isVisible();
}

// A label as a sentence would write it: "0/90" reads "0 of 90", a caption in capitals
// ("WORLD 1  LEVEL 5", laid out over two lines) reads "World 1 Level 5".
std::string spoken(const std::string& label) {
    std::string text;
    bool space = false;
    for (char c : label) {
        // The character goes through unsigned char because the ctype functions do not accept
        // negative values, which the bytes of accented letters can be.
        const bool blank = std::isspace(static_cast<unsigned char>(c)) != 0;
        // A run of blanks or line breaks becomes one space, written only when another character
        // follows, so blanks at either end vanish.
        if (!blank && space && !text.empty()) text += ' ';
        space = blank;
        if (!blank) text += c;
    }
    const size_t slash = text.find('/');
    // Only the first slash is replaced. The "of" it brings is in small letters, so a label with a
    // slash fails the capitals test below and keeps its case.
    if (slash != std::string::npos) text.replace(slash, 1, " of ");
    bool capitals = true;
    for (char c : text)
        capitals = capitals && !std::islower(static_cast<unsigned char>(c));
    // Digits and signs do not count as small letters, so "20" goes on to the loop below and comes
    // out unchanged.
    if (!capitals) return text;
    for (size_t k = 0; k < text.size(); ++k) {
        const auto c = static_cast<unsigned char>(text[k]);
        // A word starts at the beginning or after a space; blanks were reduced to single spaces
        // above.
        const bool first = k == 0 || text[k - 1] == ' ';
        text[k] = char(first ? std::toupper(c) : std::tolower(c));
    }
    return text;
}

bool sameWords(const std::string& a, const std::string& b) {
    // Equal length is settled first, so the loop can index both strings by the same k.
    if (a.size() != b.size()) return false;
    for (size_t k = 0; k < a.size(); ++k)
        if (std::tolower(static_cast<unsigned char>(a[k])) !=
            std::tolower(static_cast<unsigned char>(b[k])))
            return false;
    return true;
}

// Goes depth first, a label before its own children, so the first entry in `out` is the first
// label in tree order. A hidden child takes its whole branch with it, and the focus ring adds no
// words.
void labels(const tw::Node& node, std::vector<std::string>& out) {
    for (const tw::Node* c : node.getChildren()) {
        if (!c->isVisible() || c->getName() == "focus_ring") continue;
        std::string text;
        if (const auto* t = dynamic_cast<const tw::ui::Text*>(c)) text = t->getString();
        if (const auto* t = dynamic_cast<const tw::ui::TextAtlas*>(c)) text = t->getString();
        if (!text.empty()) out.push_back(spoken(text));
        labels(*c, out);
    }
}

// Gives "Level 5, 2 stars" or "Level 5, locked"; a locked level returns before its stars are
// counted.
std::string levelItem(const tw::ui::Button& b) {
    const auto* number = dynamic_cast<const tw::ui::Text*>(child(b, "lv_num"));
    std::string s = "Level " + (number ? number->getString() : std::string());
    if (shows(b, "level_locked")) return s + ", locked";
    int stars = 0;
    for (const char* star : {"star1", "star2", "star3"})
        stars += shows(b, star) ? 1 : 0;
    // Only a count of one is singular: none reads "0 stars".
    return s + ", " + std::to_string(stars) + (stars == 1 ? " star" : " stars");
}

// A button without words of its own is named by its node: "btn_turn" says "Turn".
std::string fromName(const std::string& name) {
    // The prefix is cut only at the very start. A name without it is used whole: the editor's
    // "cell12" becomes "Cell12".
    std::string s = name.rfind("btn_", 0) == 0 ? name.substr(4) : name;
    for (char& c : s)
        if (c == '_') c = ' ';
    if (!s.empty()) s[0] = char(std::toupper(static_cast<unsigned char>(s[0])));
    return s;
}

} // namespace

std::string buttonWords(const tw::ui::Button& button) {
    const std::string& name = button.getName();
    if (name == "btn_lv") return levelItem(button);
    std::vector<std::string> shown;
    labels(button, shown);
    std::string s = fromName(name);
    const char* label = nullptr;
    // The names in the table are all different, so at most one row matches; if one were listed
    // twice, the later row would win.
    for (const Words& w : kWords) {
        if (name != w.name) continue;
        s = w.words;
        label = w.label;
    }
    // A caption that only repeats the words ("SHOP") is not said twice.
    std::erase_if(shown, [&](const std::string& text) { return sameWords(text, s); });
    // A switch's tick says whether it is on.
    if (child(button, "checkmark")) s += shows(button, "checkmark") ? ", on" : ", off";
    if (label && !*label) return s; // its labels repeat its words
    if (label && !shown.empty()) {
        std::string out = label;
        // Only the first label goes into the phrase, any others stay unspoken: "0/90" on
        // btn_stage1 gives "World 1, Meadow, 0 of 90 levels done".
        if (const size_t at = out.find("%s"); at != std::string::npos)
            out.replace(at, 2, shown.front());
        return s + ", " + out;
    }
    for (const std::string& text : shown)
        s += ", " + text;
    return s;
}
