#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace tw {

class AudioBackend;

// Music and sound effects. Files are found through FileUtils. A missing or undecodable file
// is silent with one log line (once per file). In headless mode nothing is heard and every
// request is recorded (see played()). The device is opened on first use; when it cannot be
// opened the player stays silent, with one log line.
//
// The desktop mixer (SDL2_mixer) has no pitch control: pitch is accepted and ignored there.
// Effect volume = gain x effects volume, fixed when the effect starts.
class AudioPlayer {
  public:
    static AudioPlayer* getInstance();

    void preloadBackgroundMusic(const std::string& file);
    void playBackgroundMusic(const std::string& file, bool loop = true);
    void stopBackgroundMusic();
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    bool isBackgroundMusicPlaying() const;
    void setBackgroundMusicVolume(float volume); // 0..1
    float getBackgroundMusicVolume() const;

    void preloadEffect(const std::string& file);
    // Several at once: where the platform can, they are decoded in the background and a
    // file that will not decode is reported when it is first played; elsewhere this is
    // preloadEffect for each.
    void preloadEffects(const std::vector<std::string>& files);
    // Returns an effect id (0 when nothing plays).
    unsigned int playEffect(const std::string& file, bool loop = false, float pitch = 1.0f,
                            float pan = 0.0f, float gain = 1.0f);
    void stopAllEffects();
    void setEffectsVolume(float volume); // 0..1
    float getEffectsVolume() const;

    // Every play request in order: "music:<file>", "effect:<file>", "stop-music" (the last
    // 4096 are kept).
    const std::vector<std::string>& played() const { return _played; }
    void clearPlayed() { _played.clear(); }
    // Headless: no audio device is opened.
    void setSilent(bool silent) { _silent = silent; }
    bool isSilent() const { return _silent; }

    void end(); // releases the device and every loaded sound

    // Replaces the platform backend (tests); takes effect at the next request.
    void setBackend(std::unique_ptr<AudioBackend> backend);

  private:
    AudioPlayer();
    ~AudioPlayer();
    AudioBackend* device();
    std::string locate(const std::string& file);
    void record(std::string entry);
    bool reportOnce(const std::string& file);
    std::unique_ptr<AudioBackend> _backend;
    bool _deviceTried = false;
    bool _musicPaused = false;
    unsigned int _nextEffectId = 0;
    std::set<std::string> _reported; // files already logged as missing or undecodable
    std::vector<std::string> _played;
    bool _silent = false;
    float _musicVolume = 1, _effectsVolume = 1;
    std::string _musicFile;
    bool _musicPlaying = false;
};

} // namespace tw
