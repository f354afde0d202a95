#pragma once

// Keys the game can be played with, whatever the platform calls them. A pressed key travels
// as a custom event (kKeyPressedEvent) whose user data is the KeyPress.

#include <string_view>

namespace tw {

enum class KeyCode { Left, Right, Up, Down, Enter, Space, Escape, Tab, U, Z, Y, H, Other };

struct KeyPress {
    KeyCode code = KeyCode::Other;
    bool ctrl = false; // Control, or Command on a Mac keyboard
    bool shift = false;
    bool operator==(const KeyPress&) const = default;
};

inline constexpr const char* kKeyPressedEvent = "tw_key_pressed";

// "left", "enter", "ctrl+z", "shift+ctrl+z", "shift+tab": modifiers first, each followed by
// '+', then one key name. False for anything else (the key is left as it was).
bool parseKeyName(std::string_view name, KeyPress& out);

// The key a browser names in its key events ("ArrowLeft", "Enter", " ", "z"); Other for the
// keys the game does not use, which the page keeps for itself.
KeyCode keyCodeFromDom(std::string_view key);

// A held arrow or Tab repeats (the cursor or the ring runs on); a held Enter or undo does not.
bool keyRepeats(KeyCode code);

// Whether the game takes the press: with Control (or Command) only undo and redo, so the
// platform's own shortcuts (Ctrl+H, Ctrl+U, ...) stay the platform's.
bool gameTakes(const KeyPress& press);

} // namespace tw
