#pragma once

#include "engine/scene/Node.h"

#include <string>

namespace tw {

class SpriteFrame;
class Texture2D;

// A textured quad from a sprite frame (or a whole texture). Content size is the frame's
// untrimmed size in design units; the anchor defaults to the centre. A missing frame draws
// a visible placeholder.
class Sprite : public Node {
  public:
    static Sprite* create(); // empty sprite, draws nothing
    static Sprite* createWithSpriteFrameName(const std::string& frameName);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    static Sprite* create(const std::string& imageFile);
    bool init() override;
    virtual bool initWithSpriteFrameName(const std::string& frameName);
    virtual bool initWithSpriteFrame(SpriteFrame* frame);
    virtual bool initWithFile(const std::string& imageFile);
    ~Sprite() override;

    void setSpriteFrame(SpriteFrame* frame);
    void setSpriteFrame(const std::string& frameName);
    SpriteFrame* getSpriteFrame() const { return _frame; }
    const std::string& getSpriteFrameName() const { return _frameName; }
    void setFlippedX(bool f) { _flipX = f; }
    void setFlippedY(bool f) { _flipY = f; }

    void draw(Renderer* renderer, const AffineTransform& nodeToWorld) override;
    const char* getTypeName() const override { return "Sprite"; }

  protected:
    Sprite();
    SpriteFrame* _frame = nullptr; // retained
    std::string _frameName;
    bool _flipX = false, _flipY = false;
};

} // namespace tw
