/*
 * Binds one screen's four switch buttons and shows one of each pair from the state SoundManager
 * reports, keeping no copy of that state here.
 */
#include "game/screens/SoundSwitches.h"

#include "engine/ui/Button.h"
#include "game/services/SoundManager.h"

void SoundSwitches::wire(tw::Node* parent, const Tags& tags, const screen::ButtonHandler& handler) {
    musicOn = screen::wireButton(parent, "btn_music_on", tags.musicOn, handler);
    musicOff = screen::wireButton(parent, "btn_music_off", tags.musicOff, handler);
    soundOn = screen::wireButton(parent, "btn_sound_on", tags.soundOn, handler);
    soundOff = screen::wireButton(parent, "btn_sound_off", tags.soundOff, handler);
}

// Call it after every change of a switch; music off with sound on shows musicOff and soundOn.
void SoundSwitches::refresh() const {
    SoundManager* sound = SoundManager::getInstance();
    const bool music = sound->isMusicOpened();
    const bool effects = sound->isSoundOpened();
    screen::setVisible(musicOn, music);
    screen::setVisible(musicOff, !music);
    screen::setVisible(soundOn, effects);
    screen::setVisible(soundOff, !effects);
}
