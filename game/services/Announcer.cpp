/*
 * Every sentence ends in one emit step, which records it, counts it and hands it to the installed
 * handler. Plain sentences get there at once, after any held ones; calm ones go through a
 * per-topic entry whose last-said time decides between speaking now and waiting on a scheduler
 * timer named after the topic. The timer, a plain sentence or a drop can end that wait.
 */
#include "game/services/Announcer.h"

#include "engine/scene/Director.h"
#include "engine/scene/Scheduler.h"
#include "game/services/XRUtilGame.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>

namespace {
double nowSeconds() {
    const XRUtilGame::WallTime t = XRUtilGame::wallClock();
    return double(t.seconds) + double(t.microseconds) * 1e-6;
}

tw::Scheduler* scheduler() {
    return tw::Director::getInstance()->getScheduler();
}
} // namespace

Announcer& Announcer::get() {
    static Announcer* one = new Announcer(); // never destroyed, as every service
    return *one;
}

// Held sentences leave timers whose callbacks capture this object, so they must go before it does.
Announcer::~Announcer() {
    if (tw::Scheduler* s = scheduler()) s->unscheduleAllForTarget(this);
}

void Announcer::setHandler(Handler h) {
    handler = std::move(h);
}

void Announcer::emit(const std::string& sentence) {
    if (sentence.empty()) return;
    said.push_back(sentence);
    // Only the oldest surplus goes: with 21 recorded, the first is erased and 20 stay. The count
    // below keeps rising regardless.
    if (said.size() > kKept) said.erase(said.begin(), said.end() - long(kKept));
    ++count;
    if (handler) handler(sentence);
}

void Announcer::say(const std::string& sentence) {
    flushHeld();
    emit(sentence);
}

void Announcer::sayCalmly(const std::string& topic, const std::string& sentence) {
    // A new topic is created here with a last-said time far in the past, so its first sentence is
    // said at once.
    Topic& t = topics[topic];
    const double now = nowSeconds();
    const double quietFor = now - t.lastSaid;
    // A clock set back counts as quiet: the sentence is not held for ever.
    if (t.held.empty() && (quietFor >= kCalmSeconds || quietFor < 0)) {
        t.lastSaid = now;
        emit(sentence);
        return;
    }
    // A newer sentence replaces the held one but leaves a running timer alone, so steady updates
    // cannot keep postponing it.
    t.held = sentence;
    // The timer exists only while a sentence is held: a still screen keeps no loop awake. One
    // lost with the scheduler's timers (a reset) is set again.
    tw::Scheduler* s = scheduler();
    if (!s || s->isScheduled(timerKey(topic), this)) return;
    // Said at 10.0 s and updated at 10.3 s, a topic waits 0.7 s. The clamps keep the wait between
    // 0 and the full calm period, even if the clock jumps.
    const float wait = float(std::max(0.0, kCalmSeconds - std::max(0.0, quietFor)));
    s->scheduleOnce([this, topic](float) { sayHeld(topic); }, this, wait, timerKey(topic));
}

void Announcer::sayHeld(const std::string& topic) {
    auto it = topics.find(topic);
    if (it == topics.end() || it->second.held.empty()) return;
    // Emptied and stamped before the handler runs, so the sentence is not said twice and the
    // topic's quiet time starts anew.
    const std::string sentence = std::move(it->second.held);
    it->second.held.clear();
    it->second.lastSaid = nowSeconds();
    emit(sentence);
}

void Announcer::flushHeld() {
    for (auto& [topic, t] : topics) {
        if (t.held.empty()) continue;
        if (tw::Scheduler* s = scheduler()) s->unschedule(timerKey(topic), this);
        sayHeld(topic);
    }
}

void Announcer::drop(const std::string& topic) {
    auto it = topics.find(topic);
    if (it == topics.end()) return;
    if (tw::Scheduler* s = scheduler()) s->unschedule(timerKey(topic), this);
    topics.erase(it); // a new start: its next sentence is said at once
}

std::map<std::string, std::string> Announcer::held() const {
    std::map<std::string, std::string> out;
    for (const auto& [topic, t] : topics)
        if (!t.held.empty()) out[topic] = t.held;
    return out;
}

std::string Announcer::toJson() const {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> w(buffer);
    w.StartObject();
    w.Key("said");
    w.StartArray();
    for (const std::string& s : said)
        w.String(s.c_str(), rapidjson::SizeType(s.size()));
    w.EndArray();
    w.Key("count");
    w.Int64(count);
    w.Key("held");
    w.StartObject();
    for (const auto& [topic, sentence] : held()) {
        w.Key(topic.c_str(), rapidjson::SizeType(topic.size()));
        w.String(sentence.c_str(), rapidjson::SizeType(sentence.size()));
    }
    w.EndObject();
    w.EndObject();
    return buffer.GetString();
}
