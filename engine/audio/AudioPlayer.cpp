#include "engine/audio/AudioPlayer.h"

#include "engine/assets/FileUtils.h"
#include "engine/audio/AudioBackend.h"
#include "engine/base/Log.h"

#include <algorithm>
#include <cmath>

namespace tw {
namespace {
constexpr size_t kPlayedKept = 4096;

float clampUnit(float v, float lo, float hi) {
    if (std::isnan(v)) return lo < 0 ? 0.0f : lo;
    return std::clamp(v, lo, hi);
}
} // namespace

AudioPlayer::AudioPlayer() = default;
AudioPlayer::~AudioPlayer() = default;

AudioPlayer* AudioPlayer::getInstance() {
    // Never destroyed: effects may be requested from destructors at process end.
    static AudioPlayer* instance = new AudioPlayer();
    return instance;
}

void AudioPlayer::setBackend(std::unique_ptr<AudioBackend> backend) {
    if (_backend) _backend->close();
    _backend = std::move(backend);
    _reported.clear();
    _deviceTried = false;
    _musicPlaying = false;
    _musicPaused = false;
}

AudioBackend* AudioPlayer::device() {
    if (_silent) return nullptr;
    if (!_deviceTried) {
        _deviceTried = true;
        if (!_backend) _backend = createPlatformAudioBackend();
        if (!_backend) {
            log("AudioPlayer: this platform has no audio output, staying silent");
        } else if (!_backend->open()) {
            log("AudioPlayer: cannot open the audio device (%s), staying silent",
                _backend->lastError().c_str());
            _backend.reset();
        } else {
            _backend->setMusicVolume(_musicVolume);
        }
    }
    return _backend.get();
}

bool AudioPlayer::reportOnce(const std::string& file) {
    return _reported.insert(file).second;
}

std::string AudioPlayer::locate(const std::string& file) {
    std::string path = file.empty() ? "" : FileUtils::getInstance()->fullPathForFilename(file);
    if (path.empty() && reportOnce(file))
        log("AudioPlayer: sound file not found: %s", file.c_str());
    return path;
}

void AudioPlayer::record(std::string entry) {
    if (_played.size() >= kPlayedKept) _played.erase(_played.begin());
    _played.push_back(std::move(entry));
}

// --- music ---------------------------------------------------------------------------

void AudioPlayer::preloadBackgroundMusic(const std::string& file) {
    std::string path = locate(file);
    AudioBackend* dev = device();
    if (path.empty() || !dev) return;
    if (!dev->loadMusic(path) && reportOnce(file))
        log("AudioPlayer: cannot decode %s: %s", file.c_str(), dev->lastError().c_str());
}

void AudioPlayer::playBackgroundMusic(const std::string& file, bool loop) {
    record("music:" + file);
    _musicFile = file;
    _musicPaused = false;
    _musicPlaying = false;
    std::string path = locate(file);
    if (path.empty()) return;
    AudioBackend* dev = device();
    if (!dev) {
        _musicPlaying = true; // silent: the track "plays" until stopped
        return;
    }
    if (dev->loadMusic(path) && dev->playMusic(path, loop)) {
        _musicPlaying = true;
    } else if (reportOnce(file)) {
        log("AudioPlayer: cannot play %s: %s", file.c_str(), dev->lastError().c_str());
    }
}

void AudioPlayer::stopBackgroundMusic() {
    record("stop-music");
    if (_backend && _deviceTried) _backend->stopMusic();
    _musicPlaying = false;
    _musicPaused = false;
}

void AudioPlayer::pauseBackgroundMusic() {
    if (!_musicPlaying) return;
    if (_backend && _deviceTried) _backend->pauseMusic();
    _musicPaused = true;
}

void AudioPlayer::resumeBackgroundMusic() {
    if (!_musicPlaying || !_musicPaused) return;
    if (_backend && _deviceTried) _backend->resumeMusic();
    _musicPaused = false;
}

bool AudioPlayer::isBackgroundMusicPlaying() const {
    if (!_musicPlaying || _musicPaused) return false;
    if (_backend && _deviceTried && !_silent) return _backend->isMusicPlaying();
    return true;
}

void AudioPlayer::setBackgroundMusicVolume(float volume) {
    _musicVolume = clampUnit(volume, 0, 1);
    if (_backend && _deviceTried) _backend->setMusicVolume(_musicVolume);
}

float AudioPlayer::getBackgroundMusicVolume() const {
    return _musicVolume;
}

// --- effects -------------------------------------------------------------------------

void AudioPlayer::preloadEffect(const std::string& file) {
    std::string path = locate(file);
    AudioBackend* dev = device();
    if (path.empty() || !dev) return;
    if (!dev->loadEffect(path) && reportOnce(file))
        log("AudioPlayer: cannot decode %s: %s", file.c_str(), dev->lastError().c_str());
}

void AudioPlayer::preloadEffects(const std::vector<std::string>& files) {
    for (const std::string& file : files) {
        std::string path = locate(file);
        AudioBackend* dev = device();
        if (path.empty() || !dev) continue;
        if (!dev->prefetchEffect(path)) preloadEffect(file);
    }
}

unsigned int AudioPlayer::playEffect(const std::string& file, bool loop, float pitch, float pan,
                                     float gain) {
    (void)pitch; // no pitch control in the mixers we use (see the header)
    record("effect:" + file);
    std::string path = locate(file);
    if (path.empty()) return 0;
    AudioBackend* dev = device();
    if (dev) {
        if (!dev->loadEffect(path)) {
            if (reportOnce(file))
                log("AudioPlayer: cannot decode %s: %s", file.c_str(), dev->lastError().c_str());
            return 0;
        }
        float volume = clampUnit(gain, 0, 1) * _effectsVolume;
        if (!dev->playEffect(path, loop, clampUnit(pan, -1, 1), volume)) return 0;
    }
    if (++_nextEffectId == 0) ++_nextEffectId; // 0 means "nothing plays"
    return _nextEffectId;
}

void AudioPlayer::stopAllEffects() {
    if (_backend && _deviceTried) _backend->stopAllEffects();
}

void AudioPlayer::setEffectsVolume(float volume) {
    _effectsVolume = clampUnit(volume, 0, 1);
}

float AudioPlayer::getEffectsVolume() const {
    return _effectsVolume;
}

void AudioPlayer::end() {
    if (_backend) _backend->close();
    _backend.reset();
    _reported.clear(); // a new device may decode what the old one could not
    _deviceTried = false;
    _musicPlaying = false;
    _musicPaused = false;
}

} // namespace tw
