#pragma once

// Short English sentences for a player who cannot see the screen: what a sighted player sees
// change (a screen opened, a level begun, a slide counted, a star taken). The game says them;
// the program it runs in decides how they are heard (the page hands them to its live region,
// which screen readers read out). Every run keeps the last few, for the state dump and tests.
//
// A running figure such as the slide count is said calmly: at once when its topic has been
// quiet for a while, otherwise held back and said when that while is up, the newest figure
// replacing any older one still held. A quick run of slides so gives two sentences, not one
// per slide, and the last one always carries the figure the player ends on.

#include <functional>
#include <map>
#include <string>
#include <vector>

class Announcer {
  public:
    // How long a calm topic stays quiet after each of its sentences.
    static constexpr double kCalmSeconds = 1.0;
    // How many of the latest sentences the record keeps.
    static constexpr size_t kKept = 20;

    using Handler = std::function<void(const std::string& sentence)>;

    // The game's one announcer (created on first use, never destroyed).
    static Announcer& get();
    Announcer() = default;
    ~Announcer();
    Announcer(const Announcer&) = delete;
    Announcer& operator=(const Announcer&) = delete;

    // Installed by the program at start; replaces any earlier one (none: only recorded).
    void setHandler(Handler handler);

    // Said now. A calm topic's held sentence goes first, so the order stays what happened.
    void say(const std::string& sentence);
    // Said now, or held until the topic's quiet while is up (see above).
    void sayCalmly(const std::string& topic, const std::string& sentence);
    // The topic's held sentence is no longer true (a new level began): it is never said.
    void drop(const std::string& topic);

    // The latest sentences said, oldest first; how many were said in this run; the
    // sentences held back now, by topic.
    const std::vector<std::string>& recent() const { return said; }
    long long saidCount() const { return count; }
    std::map<std::string, std::string> held() const;

    // The record as a JSON object: {"said": [...], "count": N, "held": {topic: sentence}}.
    std::string toJson() const;

  private:
    struct Topic {
        double lastSaid = -1e300; // wall seconds
        std::string held;         // empty: nothing held
    };
    void emit(const std::string& sentence);
    void sayHeld(const std::string& topic);
    void flushHeld();
    std::string timerKey(const std::string& topic) const { return "announce:" + topic; }

    Handler handler;
    std::vector<std::string> said;
    long long count = 0;
    std::map<std::string, Topic> topics;
};
