#pragma once

#include "game/screens/ScreenCommon.h"

// The music and sound switches that home and settings both show: each switch is a pair of
// buttons, the "on" picture and the "off" picture, of which only the one matching the
// sound manager's state is visible.
struct SoundSwitches {
    // Each screen numbers its buttons in its own range.
    struct Tags {
        int musicOn, musicOff, soundOn, soundOff;
    };

    // Finds btn_music_on/off and btn_sound_on/off under parent and wires them.
    void wire(tw::Node* parent, const Tags& tags, const screen::ButtonHandler& handler);
    // Shows the picture of each pair that matches the switches as they now are.
    void refresh() const;

    tw::ui::Button* musicOn = nullptr;
    tw::ui::Button* musicOff = nullptr;
    tw::ui::Button* soundOn = nullptr;
    tw::ui::Button* soundOff = nullptr;
};
