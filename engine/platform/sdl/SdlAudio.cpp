// Audio on the desktop: SDL2_mixer decodes the MP3s and mixes music and effects.
#include "engine/audio/AudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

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
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return fail();
        // Mix_Init reports formats it could not load; MP3 may still decode through the
        // built-in decoder, so only the device opening decides.
        Mix_Init(MIX_INIT_MP3);
        if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
            fail();
            Mix_Quit();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return false;
        }
        Mix_AllocateChannels(kChannels);
        _open = true;
        return true;
    }

    void close() override {
        if (!_open) return;
        for (auto& [path, work] : _decoding)
            if (Mix_Chunk* c = work.get().chunk) Mix_FreeChunk(c);
        _decoding.clear();
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        for (auto& [path, chunk] : _effects)
            Mix_FreeChunk(chunk);
        _effects.clear();
        for (auto& [path, music] : _music)
            Mix_FreeMusic(music);
        _music.clear();
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        _open = false;
    }

    std::string lastError() const override { return _error; }

    bool loadMusic(const std::string& path) override {
        if (_music.count(path)) return true;
        std::unique_lock<std::mutex> hold(decodeLock());
        Mix_Music* m = Mix_LoadMUS(path.c_str());
        hold.unlock();
        if (!m) return fail();
        _music[path] = m;
        return true;
    }

    bool playMusic(const std::string& path, bool loop) override {
        auto it = _music.find(path);
        if (it == _music.end()) return false;
        if (Mix_PlayMusic(it->second, loop ? -1 : 1) != 0) return fail();
        return true;
    }

    void stopMusic() override { Mix_HaltMusic(); }
    void pauseMusic() override { Mix_PauseMusic(); }
    void resumeMusic() override { Mix_ResumeMusic(); }
    bool isMusicPlaying() const override { return Mix_PlayingMusic() != 0; }
    void setMusicVolume(float volume) override { Mix_VolumeMusic(toMixVolume(volume)); }

    bool loadEffect(const std::string& path) override {
        if (_effects.count(path)) return true;
        Decoded d;
        if (auto it = _decoding.find(path); it != _decoding.end()) {
            d = it->second.get();
            _decoding.erase(it);
        } else {
            d = decode(path);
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
            _decoding[path] = std::async(std::launch::async, &SdlAudio::decode, path);
        return true;
    }

    bool playEffect(const std::string& path, bool loop, float pan, float volume) override {
        auto it = _effects.find(path);
        if (it == _effects.end()) return false;
        int channel = Mix_PlayChannel(-1, it->second, loop ? -1 : 0);
        if (channel < 0) return fail(); // every channel busy: this effect is dropped
        Mix_Volume(channel, toMixVolume(volume));
        // Panning is an effect registered on the channel; 255/255 removes it again, so a
        // centred effect does not inherit the pan of the last one on its channel.
        Uint8 left = Uint8(std::lround(255 * (pan > 0 ? 1 - pan : 1)));
        Uint8 right = Uint8(std::lround(255 * (pan < 0 ? 1 + pan : 1)));
        Mix_SetPanning(channel, left, right);
        return true;
    }

    void stopAllEffects() override { Mix_HaltChannel(-1); }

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
    static Decoded decode(std::string path) {
        std::lock_guard<std::mutex> hold(decodeLock());
        Decoded d;
        d.chunk = Mix_LoadWAV(path.c_str()); // any format the mixer decodes, MP3 too
        if (!d.chunk) d.error = Mix_GetError();
        return d;
    }

    static int toMixVolume(float v) { return int(std::lround(v * MIX_MAX_VOLUME)); }
    bool fail() {
        _error = Mix_GetError();
        return false;
    }

    bool _open = false;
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
