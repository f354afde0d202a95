#pragma once

#include "engine/scene/Node.h"

#include <string>

namespace tw {

// A particle emitter from a particle-designer property list (gravity and radius modes).
// Updated by the frame loop while in the running scene; when its duration ends it stops
// emitting, and it is never removed from its parent by itself.
class ParticleSystem : public Node {
  public:
    static ParticleSystem* create(const std::string& plistFile);
    bool initWithFile(const std::string& plistFile);
    ~ParticleSystem() override;

    bool isActive() const;
    int getParticleCount() const;
    void stopSystem();
    void resetSystem();

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    // At rest once it emits no more and its last particle is gone.
    float updateDueIn() const override;
    void draw(Renderer* renderer, const AffineTransform& nodeToWorld) override;
    const char* getTypeName() const override { return "ParticleSystem"; }

  protected:
    ParticleSystem();
    struct Impl;
    Impl* _impl;
};

} // namespace tw
