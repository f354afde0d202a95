#pragma once

// --first-frame-stamp: prints "first-frame NANOSECONDS cpu NANOSECONDS" (CLOCK_MONOTONIC, then
// the CPU time of all the process's threads so far) on standard output right after the first
// frame showing the home screen is presented, then ends the run. The start-up benchmark
// (bench/game_startup.cpp) starts the program and reads the stamp.
#include "engine/platform/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Scheduler.h"

#include <cstdio>
#include <ctime>
#include <string>

namespace firstframe {

// Passes the frame to the window's renderer and stamps the moment it was presented.
class StampingRenderer : public tw::Renderer {
  public:
    tw::Renderer* real = nullptr;
    bool armed = false; // this frame shows the screen
    bool stamped = false;

    void setBlendMode(tw::BlendMode m) override { real->setBlendMode(m); }
    void beginFrame(const tw::Color4B& c) override { real->beginFrame(c); }
    void drawTriangles(tw::Texture2D* t, const tw::Vertex* v, int vc, const uint16_t* i,
                       int ic) override {
        real->drawTriangles(t, v, vc, i, ic);
    }
    void pushClip(const tw::Rect& r) override { real->pushClip(r); }
    void popClip() override { real->popClip(); }
    void endFrame() override {
        real->endFrame();
        if (!armed || stamped) return;
        stamped = true;
        timespec t{}, cpu{};
        clock_gettime(CLOCK_MONOTONIC, &t);
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
        std::printf("first-frame %lld cpu %lld\n", (long long)t.tv_sec * 1000000000LL + t.tv_nsec,
                    (long long)cpu.tv_sec * 1000000000LL + cpu.tv_nsec);
        std::fflush(stdout);
        tw::Director::getInstance()->end();
    }
    int drawCallsLastFrame() const override { return real->drawCallsLastFrame(); }
    bool readPixels(std::vector<uint8_t>& rgba, int& w, int& h) override {
        return real->readPixels(rgba, w, h);
    }
};

// The named node somewhere under n, with its centre inside the window.
inline bool shows(const tw::Node* n, const std::string& name, const tw::Size& win) {
    if (n->getName() == name) {
        const tw::Size& s = n->getContentSize();
        const tw::Vec2 c = n->convertToWorldSpace(tw::Vec2(s.width / 2, s.height / 2));
        return c.x >= 0 && c.y >= 0 && c.x <= win.width && c.y <= win.height;
    }
    for (const tw::Node* child : n->getChildren())
        if (shows(child, name, win)) return true;
    return false;
}

// Every frame, before drawing: wrap the window's renderer (the loop hands it over afresh
// each frame) and look for the screen.
inline void install(const std::string& screen) {
    static StampingRenderer stamp;
    static std::string name;
    name = screen;
    tw::Director* d = tw::Director::getInstance();
    d->getScheduler()->schedule(
        [d](float) {
            tw::Renderer* r = d->getRenderer();
            if (r && r != &stamp) {
                stamp.real = r;
                d->setRenderer(&stamp);
            }
            if (!stamp.armed && d->getRunningScene())
                stamp.armed = shows(d->getRunningScene(), name, d->getWinSize());
        },
        &stamp, 0, -1, 0, "first-frame-stamp");
}

} // namespace firstframe
