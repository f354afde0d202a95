#include "game/services/SoundManager.h"

#include "engine/audio/AudioPlayer.h"
#include "game/services/XRDataUser.h"

#include <iterator>
#include <string>
#include <vector>

SoundManager* gSound = nullptr;

namespace {
const char* const kMusic = "background_1.mp3";
// get_star.mp3 appears twice; preloading a file that is already loaded costs nothing.
const char* const kEffects[] = {"ball_end.mp3", "button.mp3", "get_star.mp3",
                                "get_star.mp3", "slide.mp3",  "star_1.mp3",
                                "star_2.mp3",   "star_3.mp3", "win.mp3"};
tw::AudioPlayer* audio() {
    return tw::AudioPlayer::getInstance();
}
} // namespace

SoundManager* SoundManager::getInstance() {
    if (!gSound) {
        gSound = new SoundManager();
        gSound->init();
    }
    return gSound;
}

bool SoundManager::init() {
    soundOpened = XRDataUser::getSoundSwitch();
    musicOpened = XRDataUser::getMusicSwitch();
    return true;
}

bool SoundManager::preload() {
    audio()->preloadBackgroundMusic(kMusic);
    audio()->preloadEffects(std::vector<std::string>(std::begin(kEffects), std::end(kEffects)));
    audio()->setBackgroundMusicVolume(0.7f);
    audio()->setEffectsVolume(1.0f);
    return true;
}

void SoundManager::playBGM() {
    if (isMusicOpened()) audio()->playBackgroundMusic(kMusic, true);
}

void SoundManager::stopBGM() {
    audio()->stopBackgroundMusic();
}

void SoundManager::playSound(const char* file) {
    if (soundOpened && file) audio()->playEffect(file, false, 1.0f, 0.0f, 1.0f);
}

void SoundManager::setMusicSwitch(bool on) {
    musicOpened = on;
    XRDataUser::setMusicSwitch(on);
    if (on)
        playBGM();
    else
        stopBGM();
}

void SoundManager::setSoundSwitch(bool on) {
    soundOpened = on;
    XRDataUser::setSoundSwitch(on);
}
