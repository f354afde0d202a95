// SDL2_mixer is opened at run time, not linked: Debian's build pulls in a dozen codec
// libraries whose loading and relocation took longer than the rest of start-up before the
// window. The program starts without them and audio arrives a moment later.
#pragma once

#include <SDL_mixer.h>

#include <memory>
#include <string>

namespace tw {

// The part of SDL2_mixer the desktop audio uses. The pointer types come from the header,
// so a changed signature fails to compile instead of failing at run time.
struct MixerApi {
    decltype(&Mix_Init) init;
    decltype(&Mix_Quit) quit;
    decltype(&Mix_OpenAudio) openAudio;
    decltype(&Mix_CloseAudio) closeAudio;
    decltype(&Mix_AllocateChannels) allocateChannels;
    decltype(&Mix_LoadWAV) loadWAV;
    decltype(&Mix_FreeChunk) freeChunk;
    decltype(&Mix_LoadMUS) loadMUS;
    decltype(&Mix_FreeMusic) freeMusic;
    decltype(&Mix_PlayMusic) playMusic;
    decltype(&Mix_HaltMusic) haltMusic;
    decltype(&Mix_PauseMusic) pauseMusic;
    decltype(&Mix_ResumeMusic) resumeMusic;
    decltype(&Mix_PlayingMusic) playingMusic;
    decltype(&Mix_VolumeMusic) volumeMusic;
    decltype(&Mix_PlayChannel) playChannel;
    decltype(&Mix_HaltChannel) haltChannel;
    decltype(&Mix_Volume) volume;
    decltype(&Mix_SetPanning) setPanning;
};

constexpr const char* kMixerLibraryName = "libSDL2_mixer-2.0.so.0";

struct LoadedMixer {
    std::unique_ptr<MixerApi> api; // null when the library or one of its functions is missing
    std::string error;             // why, for the one log line of whoever opens the audio
};

// Opens `file` and resolves every function. The library stays loaded for the rest of the
// process: SDL may still call into it from its audio thread while shutting down.
LoadedMixer loadMixerLibrary(const char* file);

// Starts opening the mixer on a worker thread, so it overlaps the first frames; later calls
// do nothing.
void startLoadingMixer();

// The process's mixer, waiting for the worker if it is still loading; its api is null when it
// could not be loaded (the game stays silent).
const LoadedMixer& mixer();

} // namespace tw
