#include "engine/platform/sdl/MixerLibrary.h"

#include <dlfcn.h>
#include <future>
#include <mutex>

namespace tw {
namespace {

template <typename Fn> bool resolve(void* lib, const char* name, Fn& fn, const char*& missing) {
    fn = reinterpret_cast<Fn>(dlsym(lib, name));
    if (!fn && !missing) missing = name;
    return fn != nullptr;
}

bool resolveAll(void* lib, MixerApi& m, const char*& missing) {
    bool ok = resolve(lib, "Mix_Init", m.init, missing);
    ok &= resolve(lib, "Mix_Quit", m.quit, missing);
    ok &= resolve(lib, "Mix_OpenAudio", m.openAudio, missing);
    ok &= resolve(lib, "Mix_CloseAudio", m.closeAudio, missing);
    ok &= resolve(lib, "Mix_AllocateChannels", m.allocateChannels, missing);
    ok &= resolve(lib, "Mix_LoadWAV", m.loadWAV, missing);
    ok &= resolve(lib, "Mix_FreeChunk", m.freeChunk, missing);
    ok &= resolve(lib, "Mix_LoadMUS", m.loadMUS, missing);
    ok &= resolve(lib, "Mix_FreeMusic", m.freeMusic, missing);
    ok &= resolve(lib, "Mix_PlayMusic", m.playMusic, missing);
    ok &= resolve(lib, "Mix_HaltMusic", m.haltMusic, missing);
    ok &= resolve(lib, "Mix_PauseMusic", m.pauseMusic, missing);
    ok &= resolve(lib, "Mix_ResumeMusic", m.resumeMusic, missing);
    ok &= resolve(lib, "Mix_PlayingMusic", m.playingMusic, missing);
    ok &= resolve(lib, "Mix_VolumeMusic", m.volumeMusic, missing);
    ok &= resolve(lib, "Mix_PlayChannel", m.playChannel, missing);
    ok &= resolve(lib, "Mix_HaltChannel", m.haltChannel, missing);
    ok &= resolve(lib, "Mix_Volume", m.volume, missing);
    ok &= resolve(lib, "Mix_SetPanning", m.setPanning, missing);
    return ok;
}

std::once_flag gStarted;

// Never destroyed: an audio backend may outlive the other statics at process end.
std::shared_future<LoadedMixer>& loading() {
    static auto* f = new std::shared_future<LoadedMixer>();
    return *f;
}

} // namespace

LoadedMixer loadMixerLibrary(const char* file) {
    LoadedMixer out;
    void* lib = dlopen(file, RTLD_NOW | RTLD_LOCAL);
    if (!lib) {
        const char* why = dlerror();
        out.error = std::string("cannot load ") + file + ": " + (why ? why : "unknown error");
        return out;
    }
    auto m = std::make_unique<MixerApi>();
    const char* missing = nullptr;
    if (!resolveAll(lib, *m, missing)) {
        out.error = std::string(file) + " has no " + missing;
        dlclose(lib);
        return out;
    }
    out.api = std::move(m);
    return out;
}

void startLoadingMixer() {
    std::call_once(gStarted, [] {
        loading() = std::async(std::launch::async, loadMixerLibrary, kMixerLibraryName).share();
    });
}

const LoadedMixer& mixer() {
    startLoadingMixer();
    return loading().get();
}

} // namespace tw
