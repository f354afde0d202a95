// Audio on the desktop: SDL2_mixer decodes the MP3s and mixes music and effects.
#include "engine/audio/AudioBackend.h"
#include "engine/platform/sdl/MixerLibrary.h"

#include <SDL.h>

#include <cmath>
#include <future>
#include <map>
#include <mutex>

namespace tw {
namespace {

constexpr int kChannels = 32;

class SdlAudio final : public AudioBackend {
  public:
    ~SdlAudio() override { close(); }

    bool open() override {
        if (_open) return true;
        const LoadedMixer& loaded = mixer();
        if (!loaded.api) {
            _error = loaded.error;
            return false;
        }
        _mix = loaded.api.get();
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return fail();
        // Mix_Init reports formats it could not load; MP3 may still decode through the
        // built-in decoder, so only the device opening decides.
        _mix->init(MIX_INIT_MP3);
        if (_mix->openAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
            fail();
            _mix->quit();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return false;
        }
        _mix->allocateChannels(kChannels);
        _open = true;
        return true;
    }

    void close() override {
        if (!_open) return;
        for (auto& [path, work] : _decoding)
            if (Mix_Chunk* c = work.get().chunk) _mix->freeChunk(c);
        _decoding.clear();
        _mix->haltChannel(-1);
        _mix->haltMusic();
        for (auto& [path, chunk] : _effects)
            _mix->freeChunk(chunk);
        _effects.clear();
        for (auto& [path, music] : _music)
            _mix->freeMusic(music);
        _music.clear();
        _mix->closeAudio();
        _mix->quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        _open = false;
    }

    std::string lastError() const override { return _error; }

    bool loadMusic(const std::string& path) override {
        if (_music.count(path)) return true;
        if (!_open) return notOpen();
        std::unique_lock<std::mutex> hold(decodeLock());
        Mix_Music* m = _mix->loadMUS(path.c_str());
        hold.unlock();
        if (!m) return fail();
        _music[path] = m;
        return true;
    }

    bool playMusic(const std::string& path, bool loop) override {
        auto it = _music.find(path);
        if (it == _music.end()) return false;
        if (_mix->playMusic(it->second, loop ? -1 : 1) != 0) return fail();
        return true;
    }

    void stopMusic() override {
        if (_open) _mix->haltMusic();
    }
    void pauseMusic() override {
        if (_open) _mix->pauseMusic();
    }
    void resumeMusic() override {
        if (_open) _mix->resumeMusic();
    }
    bool isMusicPlaying() const override { return _open && _mix->playingMusic() != 0; }
    void setMusicVolume(float volume) override {
        if (_open) _mix->volumeMusic(toMixVolume(volume));
    }

    bool loadEffect(const std::string& path) override {
        if (_effects.count(path)) return true;
        if (!_open) return notOpen();
        Decoded d;
        if (auto it = _decoding.find(path); it != _decoding.end()) {
            d = it->second.get();
            _decoding.erase(it);
        } else {
            d = decode(_mix, path);
        }
        if (!d.chunk) {
            _error = d.error;
            return false;
        }
        _effects[path] = d.chunk;
        return true;
    }

    // The effects are short MP3s; decoding them one after another on the main thread was a
    // visible part of start-up.
    bool prefetchEffect(const std::string& path) override {
        if (!_open) return false;
        if (!_effects.count(path) && !_decoding.count(path))
            _decoding[path] = std::async(std::launch::async, &SdlAudio::decode, _mix, path);
        return true;
    }

    bool playEffect(const std::string& path, bool loop, float pan, float volume) override {
        auto it = _effects.find(path);
        if (it == _effects.end()) return false;
        int channel = _mix->playChannel(-1, it->second, loop ? -1 : 0);
        if (channel < 0) return fail(); // every channel busy: this effect is dropped
        _mix->volume(channel, toMixVolume(volume));
        // Panning is an effect registered on the channel; 255/255 removes it again, so a
        // centred effect does not inherit the pan of the last one on its channel.
        Uint8 left = Uint8(std::lround(255 * (pan > 0 ? 1 - pan : 1)));
        Uint8 right = Uint8(std::lround(255 * (pan < 0 ? 1 + pan : 1)));
        _mix->setPanning(channel, left, right);
        return true;
    }

    void stopAllEffects() override {
        if (_open) _mix->haltChannel(-1);
    }

  private:
    struct Decoded {
        Mix_Chunk* chunk = nullptr;
        std::string error; // SDL keeps its error text per thread, so it is carried back
    };
    // SDL_mixer's loaders share decoder state between calls and are not safe to run at the
    // same time: two effects decoding at once corrupted the heap now and then. The decoding
    // stays off the main thread; only one file decodes at a time.
    static std::mutex& decodeLock() {
        static std::mutex lock;
        return lock;
    }
    static Decoded decode(const MixerApi* mix, std::string path) {
        std::lock_guard<std::mutex> hold(decodeLock());
        Decoded d;
        d.chunk = mix->loadWAV(path.c_str()); // any format the mixer decodes, MP3 too
        if (!d.chunk) d.error = SDL_GetError();
        return d;
    }

    static int toMixVolume(float v) { return int(std::lround(v * MIX_MAX_VOLUME)); }
    bool notOpen() {
        _error = "the audio device is not open";
        return false;
    }
    bool fail() {
        _error = SDL_GetError();
        return false;
    }

    bool _open = false;
    const MixerApi* _mix = nullptr; // set by open(), stays valid: the library is never closed
    std::string _error;
    std::map<std::string, Mix_Music*> _music;
    std::map<std::string, Mix_Chunk*> _effects;
    std::map<std::string, std::future<Decoded>> _decoding;
};

} // namespace

std::unique_ptr<AudioBackend> createPlatformAudioBackend() {
    return std::make_unique<SdlAudio>();
}

} // namespace tw
