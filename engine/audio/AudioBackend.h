#pragma once

#include <memory>
#include <string>

namespace tw {

// The device side of AudioPlayer: decoding and mixing. AudioPlayer keeps the bookkeeping
// (file lookup, volumes, the request record) so that a platform only implements these calls.
// Paths are full paths; loads are cached by path.
class AudioBackend {
  public:
    virtual ~AudioBackend() = default;
    // Opens the device. False (with the reason in lastError) leaves the player silent.
    virtual bool open() = 0;
    // Frees every loaded sound and releases the device.
    virtual void close() = 0;
    virtual std::string lastError() const = 0;

    virtual bool loadMusic(const std::string& path) = 0;
    virtual bool playMusic(const std::string& path, bool loop) = 0;
    virtual void stopMusic() = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    virtual bool isMusicPlaying() const = 0;
    virtual void setMusicVolume(float volume) = 0; // 0..1

    virtual bool loadEffect(const std::string& path) = 0;
    // May start decoding in the background (true); the next loadEffect of the path then
    // waits for it and answers as it would have. The default decodes nothing ahead (false).
    virtual bool prefetchEffect(const std::string& path) {
        (void)path;
        return false;
    }
    // pan -1 (left) .. 1 (right), volume 0..1. False when it could not be started.
    virtual bool playEffect(const std::string& path, bool loop, float pan, float volume) = 0;
    virtual void stopAllEffects() = 0;
};

// The platform's backend (engine/platform/<platform>/); null when the platform has none.
std::unique_ptr<AudioBackend> createPlatformAudioBackend();

} // namespace tw
