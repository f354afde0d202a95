#include "engine/scene/ParticleSystem.h"

#include "engine/assets/FileUtils.h"
#include "engine/assets/Image.h"
#include "engine/assets/Plist.h"
#include "engine/assets/Texture2D.h"
#include "engine/base/Log.h"
#include "engine/platform/Renderer.h"
#include "engine/scene/Scheduler.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <random>
#include <vector>

namespace tw {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr int kMaxParticles = 5000;
constexpr float kMaxSize = 4096;

struct Range {
    float base = 0, variance = 0;
};

struct Config {
    int maxParticles = 0;
    float duration = -1; // -1: forever
    Range life, angle, speed, radialAccel, tangentialAccel;
    Range startSize, endSize, startSpin, endSpin;
    Range startRadius, endRadius, rotatePerSecond;
    Range start[4], finish[4]; // rgba, 0..1
    Vec2 gravity, positionVariance;
    bool radiusMode = false;
    bool rotationIsDir = false;
    bool additive = false;
    bool endSizeSameAsStart = false;
    float emissionRate = 0; // particles per second
};

struct Particle {
    Vec2 pos, dir;
    float radial = 0, tangential = 0;
    float color[4], deltaColor[4];
    float size = 0, deltaSize = 0;
    float rotation = 0, deltaRotation = 0;
    float angle = 0, degreesPerSecond = 0, radius = 0, deltaRadius = 0;
    float timeToLive = 0;
};

// One generator for all emitters: fixed seed, so headless runs draw the same picture.
std::mt19937& rng() {
    static std::mt19937 gen(20240601u);
    return gen;
}

float minusOneToOne() {
    return std::uniform_real_distribution<float>(-1.f, 1.f)(rng());
}
float pick(const Range& r) {
    return r.base + r.variance * minusOneToOne();
}

float real(const PlistValue& root, const char* key, float fallback = 0) {
    double v = root[key].asReal(fallback);
    return std::isfinite(v) ? float(v) : fallback;
}

Range range(const PlistValue& root, const char* key, const char* varianceKey) {
    return Range{real(root, key), real(root, varianceKey)};
}

Config readConfig(const PlistValue& p) {
    Config c;
    c.maxParticles = int(std::clamp<int64_t>(p["maxParticles"].asInt(0), 0, kMaxParticles));
    c.duration = real(p, "duration", -1);
    c.life = range(p, "particleLifespan", "particleLifespanVariance");
    c.angle = range(p, "angle", "angleVariance");
    c.speed = range(p, "speed", "speedVariance");
    c.radialAccel = range(p, "radialAcceleration", "radialAccelVariance");
    c.tangentialAccel = range(p, "tangentialAcceleration", "tangentialAccelVariance");
    c.startSize = range(p, "startParticleSize", "startParticleSizeVariance");
    c.endSize = range(p, "finishParticleSize", "finishParticleSizeVariance");
    c.endSizeSameAsStart = c.endSize.base == -1;
    c.startSpin = range(p, "rotationStart", "rotationStartVariance");
    c.endSpin = range(p, "rotationEnd", "rotationEndVariance");
    c.startRadius = range(p, "maxRadius", "maxRadiusVariance");
    c.endRadius = range(p, "minRadius", "minRadiusVariance");
    c.rotatePerSecond = range(p, "rotatePerSecond", "rotatePerSecondVariance");
    static const char* kChannels[4] = {"Red", "Green", "Blue", "Alpha"};
    for (int i = 0; i < 4; ++i) {
        std::string ch = kChannels[i];
        c.start[i] = range(p, ("startColor" + ch).c_str(), ("startColorVariance" + ch).c_str());
        c.finish[i] = range(p, ("finishColor" + ch).c_str(), ("finishColorVariance" + ch).c_str());
    }
    c.gravity = Vec2(real(p, "gravityx"), real(p, "gravityy"));
    c.positionVariance =
        Vec2(real(p, "sourcePositionVariancex"), real(p, "sourcePositionVariancey"));
    c.radiusMode = p["emitterType"].asInt(0) == 1;
    c.rotationIsDir = p["rotationIsDir"].asBool(false);
    const int64_t src = p["blendFuncSource"].asInt(770), dst = p["blendFuncDestination"].asInt(771);
    c.additive = dst == 1 && (src == 770 || src == 1);
    // As many particles alive as the file allows, replaced as fast as they die.
    c.emissionRate =
        c.life.base > 0 ? float(c.maxParticles) / c.life.base : float(c.maxParticles) * 60;
    return c;
}

// A small visible burst for files that cannot be read.
Config placeholderConfig() {
    Config c;
    c.maxParticles = 12;
    c.duration = 0.2f;
    c.life = {0.6f, 0.2f};
    c.angle = {90, 180};
    c.speed = {60, 20};
    c.startSize = {12, 4};
    c.endSizeSameAsStart = true;
    for (int i = 0; i < 4; ++i)
        c.start[i] = c.finish[i] = {1, 0};
    c.finish[3] = {0, 0};
    c.emissionRate = c.maxParticles / c.life.base;
    return c;
}

std::string directoryOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The texture by file name beside the plist, else the embedded base64 (gzip) PNG.
Texture2D* loadTexture(const PlistValue& p, const std::string& plistPath) {
    FileUtils* fu = FileUtils::getInstance();
    const std::string name = p["textureFileName"].asString();
    if (!name.empty()) {
        std::string beside = directoryOf(plistPath) + name;
        if (fu->isFileExist(beside)) return TextureCache::getInstance()->addImage(beside);
        if (fu->isFileExist(name)) return TextureCache::getInstance()->addImage(name);
    }
    const std::string key = plistPath + "#textureImageData";
    if (Texture2D* cached = TextureCache::getInstance()->getTextureForKey(key)) return cached;
    const std::string data = p["textureImageData"].asString();
    std::vector<uint8_t> packed, png;
    if (!data.empty() && image::base64Decode(data, packed) && image::inflateAny(packed, png)) {
        if (Texture2D* t = TextureCache::getInstance()->addImageData(key, png)) return t;
        return TextureCache::getInstance()->getPlaceholder(); // addImageData logged it
    }
    log("ParticleSystem: %s: no usable texture (file '%s' missing, no valid embedded image)",
        plistPath.c_str(), name.c_str());
    return TextureCache::getInstance()->getPlaceholder();
}

} // namespace

struct ParticleSystem::Impl {
    Config config;
    Texture2D* texture = nullptr; // retained
    std::vector<Particle> particles;
    float emitCounter = 0, elapsed = 0;
    bool active = false;

    ~Impl() {
        if (texture) texture->release();
    }

    void emit() {
        Particle p;
        const Config& c = config;
        p.timeToLive = std::max(0.0f, pick(c.life));
        p.pos =
            Vec2(c.positionVariance.x * minusOneToOne(), c.positionVariance.y * minusOneToOne());
        const float life = std::max(p.timeToLive, 1e-4f);
        for (int i = 0; i < 4; ++i) {
            float s = std::clamp(pick(c.start[i]), 0.f, 1.f),
                  e = std::clamp(pick(c.finish[i]), 0.f, 1.f);
            p.color[i] = s;
            p.deltaColor[i] = (e - s) / life;
        }
        p.size = std::clamp(pick(c.startSize), 0.0f, kMaxSize);
        const float endSize =
            c.endSizeSameAsStart ? p.size : std::clamp(pick(c.endSize), 0.0f, kMaxSize);
        p.deltaSize = (endSize - p.size) / life;
        p.rotation = pick(c.startSpin);
        p.deltaRotation = (pick(c.endSpin) - p.rotation) / life;
        const float a = pick(c.angle) * kPi / 180;
        if (c.radiusMode) {
            p.radius = pick(c.startRadius);
            p.deltaRadius = (pick(c.endRadius) - p.radius) / life;
            p.angle = a;
            p.degreesPerSecond = pick(c.rotatePerSecond) * kPi / 180;
        } else {
            const float speed = pick(c.speed);
            p.dir = Vec2(std::cos(a), std::sin(a)) * speed;
            p.radial = pick(c.radialAccel);
            p.tangential = pick(c.tangentialAccel);
            if (c.rotationIsDir) p.rotation = -std::atan2(p.dir.y, p.dir.x) * 180 / kPi;
        }
        particles.push_back(p);
    }

    void move(Particle& p, float dt) const {
        if (config.radiusMode) {
            p.angle += p.degreesPerSecond * dt;
            p.radius += p.deltaRadius * dt;
            p.pos = Vec2(-std::cos(p.angle) * p.radius, -std::sin(p.angle) * p.radius);
            return;
        }
        Vec2 radial;
        const float len = p.pos.length();
        if (len > 1e-6f) radial = p.pos * (1.0f / len);
        const Vec2 tangential = Vec2(-radial.y, radial.x) * p.tangential;
        p.dir += (radial * p.radial + tangential + config.gravity) * dt;
        p.pos += p.dir * dt;
    }
};

ParticleSystem::ParticleSystem() : _impl(new Impl()) {}
ParticleSystem::~ParticleSystem() {
    delete _impl;
}

ParticleSystem* ParticleSystem::create(const std::string& plistFile) {
    auto* ps = new (std::nothrow) ParticleSystem();
    if (!ps || !ps->init()) {
        delete ps;
        return nullptr;
    }
    if (!ps->initWithFile(plistFile)) {
        // Already logged; a small checker burst marks the spot instead.
        ps->_impl->config = placeholderConfig();
        if (!ps->_impl->texture) {
            ps->_impl->texture = TextureCache::getInstance()->getPlaceholder();
            ps->_impl->texture->retain();
        }
        ps->resetSystem();
    }
    ps->autorelease();
    return ps;
}

bool ParticleSystem::initWithFile(const std::string& plistFile) {
    PlistValue root;
    if (!loadPlistFile(plistFile, "ParticleSystem", root)) return false;
    const std::string path = FileUtils::getInstance()->fullPathForFilename(plistFile);
    _impl->config = readConfig(root);
    Texture2D* tex = loadTexture(root, path);
    tex->retain();
    if (_impl->texture) _impl->texture->release();
    _impl->texture = tex;
    resetSystem();
    return true;
}

bool ParticleSystem::isActive() const {
    return _impl->active;
}
int ParticleSystem::getParticleCount() const {
    return int(_impl->particles.size());
}

void ParticleSystem::stopSystem() {
    _impl->active = false;
    _impl->elapsed = _impl->config.duration;
    _impl->emitCounter = 0;
}

void ParticleSystem::resetSystem() {
    _impl->active = true;
    _impl->elapsed = 0;
    _impl->emitCounter = 0;
    _impl->particles.clear();
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

void ParticleSystem::onExit() {
    unscheduleUpdate();
    Node::onExit();
}

void ParticleSystem::update(float dt) {
    Impl& s = *_impl;
    const Config& c = s.config;
    if (s.active && c.emissionRate > 0) {
        const float interval = 1.0f / c.emissionRate;
        if (int(s.particles.size()) < c.maxParticles) s.emitCounter += dt;
        while (int(s.particles.size()) < c.maxParticles && s.emitCounter > interval) {
            s.emit();
            s.emitCounter -= interval;
        }
        s.elapsed += dt;
        if (c.duration >= 0 && c.duration < s.elapsed) stopSystem();
    }
    for (size_t i = 0; i < s.particles.size();) {
        Particle& p = s.particles[i];
        p.timeToLive -= dt;
        if (p.timeToLive <= 0) {
            p = s.particles.back();
            s.particles.pop_back();
            continue;
        }
        s.move(p, dt);
        for (int k = 0; k < 4; ++k)
            p.color[k] = std::clamp(p.color[k] + p.deltaColor[k] * dt, 0.f, 1.f);
        p.size = std::max(0.0f, p.size + p.deltaSize * dt);
        p.rotation += p.deltaRotation * dt;
        ++i;
    }
}

float ParticleSystem::updateDueIn() const {
    return _impl->active || !_impl->particles.empty() ? 0.0f : kNeverDue;
}

void ParticleSystem::draw(Renderer* renderer, const AffineTransform& nodeToWorld) {
    Impl& s = *_impl;
    if (!renderer || !s.texture || s.particles.empty()) return;
    std::vector<Vertex> verts;
    std::vector<uint16_t> idx;
    verts.reserve(s.particles.size() * 4);
    idx.reserve(s.particles.size() * 6);
    const float opacity = _displayedOpacity / 255.0f;
    auto channel = [](float v, uint8_t tint) { return uint8_t(std::lround(v * tint)); };
    for (const Particle& p : s.particles) {
        const float half = p.size * 0.5f;
        const float rad = -p.rotation * kPi / 180; // clockwise degrees
        const float cs = std::cos(rad) * half, sn = std::sin(rad) * half;
        // Corners BL, BR, TL, TR of the rotated square around the particle.
        const Vec2 corners[4] = {
            {-cs + sn, -sn - cs}, {cs + sn, sn - cs}, {-cs - sn, -sn + cs}, {cs - sn, sn + cs}};
        const Color4B color{channel(p.color[0], _displayedColor.r),
                            channel(p.color[1], _displayedColor.g),
                            channel(p.color[2], _displayedColor.b),
                            uint8_t(std::lround(p.color[3] * opacity * 255))};
        static const float kUV[8] = {0, 1, 1, 1, 0, 0, 1, 0};
        const uint16_t base = uint16_t(verts.size());
        for (int k = 0; k < 4; ++k) {
            Vec2 w = nodeToWorld.apply(p.pos + corners[k]);
            verts.push_back(Vertex{w.x, w.y, kUV[k * 2], kUV[k * 2 + 1], color});
        }
        for (uint16_t k : {0, 1, 2, 2, 1, 3})
            idx.push_back(uint16_t(base + k));
    }
    renderer->setBlendMode(s.config.additive ? BlendMode::Additive : BlendMode::Alpha);
    renderer->drawTriangles(s.texture, verts.data(), int(verts.size()), idx.data(),
                            int(idx.size()));
    renderer->setBlendMode(BlendMode::Alpha);
}

} // namespace tw
