// Audio in the browser: Web Audio plays music and effects; the browser decodes the MP3s
// (read from the preloaded files, or for the music fetched by the page after the first
// frame), so no decoder ships with the game. Browsers start the
// audio context suspended until the first touch or click, so the page's first touch unlocks
// it; music asked for before that starts then, effects asked for before that are dropped
// (a burst of stale button sounds at the first touch would be worse than silence). Once
// unlocked, the context rests (is suspended) a while after the last sound ends: a running
// context keeps the browser's audio thread busy rendering silence, which costs a still screen
// more than everything else on it. The next sound wakes it.
#include "engine/audio/AudioBackend.h"

#include <emscripten.h>

#include <string>

// clang-format off
// All audio state lives in Module.twAudio on the page side; these calls are its C face.
// Decoding is asynchronous: a sound that is still decoding is not there yet, and a music track
// asked for meanwhile starts once it is decoded.
EM_JS(int, tw_audio_open, (), {
    if (Module.twAudio) return 1;
    var Ctx = window.AudioContext || window.webkitAudioContext;
    if (!Ctx) return 0;
    var a;
    try {
        a = {ctx: new Ctx(), buffers: {}, failed: {}, pending: {}, effects: new Set(),
             music: null, musicPath: "", musicLoop: true, musicWanted: false, musicPaused: false,
             musicStartedAt: 0, musicOffset: 0};
    } catch (e) {
        return 0;
    }
    a.musicGain = a.ctx.createGain();
    a.musicGain.connect(a.ctx.destination);
    // resume() and suspend() answer with promises that reject when the browser says no;
    // that only means silence until the next touch.
    var quiet = function(p) { if (p && p.catch) p.catch(function() {}); };
    a.unlocked = a.ctx.state === "running";
    a.ctx.onstatechange = function() { if (a.ctx.state === "running") a.unlocked = true; };
    a.restTimer = 0;
    a.sounding = function() { return !!a.music || a.effects.size > 0; };
    a.rest = function() {
        if (a.restTimer) clearTimeout(a.restTimer);
        a.restTimer = setTimeout(function() {
            a.restTimer = 0;
            if (!a.sounding() && a.ctx.state === "running") quiet(a.ctx.suspend());
        }, 2000);
    };
    a.wake = function() {
        if (a.restTimer) clearTimeout(a.restTimer);
        a.restTimer = 0;
        if (a.unlocked && a.ctx.state === "suspended" && !document.hidden) quiet(a.ctx.resume());
    };
    a.unlock = function() {
        if (a.ctx.state !== "suspended" || document.hidden) return;
        quiet(a.ctx.resume());
        if (!a.sounding()) a.rest();
    };
    ["touchstart", "touchend", "mousedown", "keydown"].forEach(function(name) {
        document.addEventListener(name, a.unlock, true);
    });
    // A hidden page falls silent; the game itself only stops its frame loop.
    a.onVisibility = function() {
        if (document.hidden) { quiet(a.ctx.suspend()); return; }
        quiet(a.ctx.resume());
        if (!a.sounding()) a.rest();
    };
    document.addEventListener("visibilitychange", a.onVisibility);
    a.startMusic = function() {
        var buf = a.buffers[a.musicPath];
        if (!buf || !a.musicWanted || a.musicPaused) return;
        a.wake();
        if (a.music) { a.music.onended = null; try { a.music.stop(); } catch (e) {} }
        var src = a.ctx.createBufferSource();
        src.buffer = buf;
        src.loop = a.musicLoop;
        src.connect(a.musicGain);
        var offset = a.musicOffset % buf.duration;
        src.onended = function() {
            if (a.music !== src) return;
            a.music = null;
            a.musicWanted = false;
            a.rest();
        };
        src.start(0, offset);
        a.music = src;
        a.musicStartedAt = a.ctx.currentTime - offset;
    };
    a.load = function(path) {
        if (a.buffers[path] || a.pending[path]) return 1;
        if (a.failed[path]) return 0;
        var bytes;
        try { bytes = FS.readFile(path); } catch (e) { a.failed[path] = 1; return 0; }
        a.pending[path] = 1;
        var done = function(buf) {
            delete a.pending[path];
            a.buffers[path] = buf;
            if (path === a.musicPath) a.startMusic();
        };
        var fail = function(why) {
            delete a.pending[path];
            a.failed[path] = 1;
            console.warn("AudioPlayer: " + path + (why ? " cannot be fetched: " + why
                                                        : ": the browser cannot decode it"));
        };
        var decode = function(buffer) {
            var p = a.ctx.decodeAudioData(buffer, done, function() { fail(""); });
            if (p && p.catch) p.catch(function() {});
        };
        // A file the page fetches after the first frame is empty until it arrives.
        var later = bytes.length === 0 && Module["twLate"] && Module["twLate"][path];
        if (later) {
            later.then(decode, function(e) { fail(String(e && e.message || e)); });
            return 1;
        }
        decode(bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength));
        return 1;
    };
    Module.twAudio = a;
    return 1;
});

EM_JS(void, tw_audio_close, (), {
    var a = Module.twAudio;
    if (!a) return;
    ["touchstart", "touchend", "mousedown", "keydown"].forEach(function(name) {
        document.removeEventListener(name, a.unlock, true);
    });
    document.removeEventListener("visibilitychange", a.onVisibility);
    if (a.restTimer) clearTimeout(a.restTimer);
    try { a.ctx.close(); } catch (e) {}
    delete Module.twAudio;
});

EM_JS(int, tw_audio_load, (const char* path), {
    var a = Module.twAudio;
    return a ? a.load(UTF8ToString(path)) : 0;
});

EM_JS(int, tw_audio_play_music, (const char* path, int loop), {
    var a = Module.twAudio;
    if (!a) return 0;
    var p = UTF8ToString(path);
    if (a.failed[p]) return 0;
    if (a.music) { a.music.onended = null; try { a.music.stop(); } catch (e) {} a.music = null; }
    a.musicPath = p;
    a.musicLoop = !!loop;
    a.musicWanted = true;
    a.musicPaused = false;
    a.musicOffset = 0;
    a.startMusic();
    return 1;
});

EM_JS(void, tw_audio_stop_music, (), {
    var a = Module.twAudio;
    if (!a) return;
    a.musicWanted = false;
    a.musicPaused = false;
    if (a.music) { a.music.onended = null; try { a.music.stop(); } catch (e) {} a.music = null; }
    a.rest();
});

EM_JS(void, tw_audio_pause_music, (int pause), {
    var a = Module.twAudio;
    if (!a || !a.musicWanted || a.musicPaused === !!pause) return;
    if (pause) {
        if (a.music) {
            a.musicOffset = a.ctx.currentTime - a.musicStartedAt;
            a.music.onended = null;
            try { a.music.stop(); } catch (e) {}
            a.music = null;
        }
        a.musicPaused = true;
        a.rest();
    } else {
        a.musicPaused = false;
        a.startMusic();
    }
});

EM_JS(int, tw_audio_music_playing, (), {
    var a = Module.twAudio;
    return a && a.musicWanted && !a.musicPaused ? 1 : 0;
});

EM_JS(void, tw_audio_music_volume, (float volume), {
    var a = Module.twAudio;
    if (a) a.musicGain.gain.value = volume;
});

EM_JS(int, tw_audio_play_effect, (const char* path, int loop, float pan, float volume), {
    var a = Module.twAudio;
    if (!a) return 0;
    var buf = a.buffers[UTF8ToString(path)];
    // A resting context plays what it is given as soon as it is awake again.
    if (!buf || !(a.ctx.state === "running" || a.unlocked)) return 0;
    a.wake();
    var src = a.ctx.createBufferSource();
    src.buffer = buf;
    src.loop = !!loop;
    var gain = a.ctx.createGain();
    gain.gain.value = volume;
    var out = gain;
    if (pan !== 0 && a.ctx.createStereoPanner) {
        var panner = a.ctx.createStereoPanner();
        panner.pan.value = pan;
        gain.connect(panner);
        out = panner;
    }
    out.connect(a.ctx.destination);
    src.connect(gain);
    a.effects.add(src);
    src.onended = function() { a.effects.delete(src); if (!a.sounding()) a.rest(); };
    src.start();
    return 1;
});

EM_JS(void, tw_audio_stop_effects, (), {
    var a = Module.twAudio;
    if (!a) return;
    a.effects.forEach(function(src) { try { src.stop(); } catch (e) {} });
    a.effects.clear();
    if (!a.sounding()) a.rest();
});
// clang-format on

namespace tw {
namespace {

class WebAudio final : public AudioBackend {
  public:
    ~WebAudio() override { close(); }

    bool open() override {
        if (_open) return true;
        _open = tw_audio_open() != 0;
        if (!_open) _error = "this browser has no Web Audio";
        return _open;
    }

    void close() override {
        if (!_open) return;
        tw_audio_close();
        _open = false;
    }

    std::string lastError() const override { return _error; }

    bool loadMusic(const std::string& path) override { return load(path); }
    bool playMusic(const std::string& path, bool loop) override {
        if (tw_audio_play_music(path.c_str(), loop ? 1 : 0)) return true;
        _error = "cannot play " + path;
        return false;
    }
    void stopMusic() override { tw_audio_stop_music(); }
    void pauseMusic() override { tw_audio_pause_music(1); }
    void resumeMusic() override { tw_audio_pause_music(0); }
    bool isMusicPlaying() const override { return tw_audio_music_playing() != 0; }
    void setMusicVolume(float volume) override { tw_audio_music_volume(volume); }

    bool loadEffect(const std::string& path) override { return load(path); }
    bool playEffect(const std::string& path, bool loop, float pan, float volume) override {
        return tw_audio_play_effect(path.c_str(), loop ? 1 : 0, pan, volume) != 0;
    }
    void stopAllEffects() override { tw_audio_stop_effects(); }

  private:
    bool load(const std::string& path) {
        if (tw_audio_load(path.c_str())) return true;
        _error = "cannot read or decode " + path;
        return false;
    }

    bool _open = false;
    std::string _error;
};

} // namespace

std::unique_ptr<AudioBackend> createPlatformAudioBackend() {
    return std::make_unique<WebAudio>();
}

} // namespace tw
