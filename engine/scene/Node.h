#pragma once

#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/base/Vector.h"

#include <functional>
#include <string>

namespace tw {

class Action;
class Renderer;
class Scene;

// A scene-graph node. Children are ordered by local z-order, then by the order they were
// added (stable among equal z). A child's position is where its anchor point sits in the
// parent's space, whose origin is the parent's lower-left corner; y grows upward.
class Node : public Ref {
  public:
    static Node* create();
    virtual bool init();
    ~Node() override;

    // --- tree -------------------------------------------------------------------------
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void addChild(Node* child, int localZOrder, const std::string& name);
    virtual void removeChild(Node* child, bool cleanup = true);
    virtual void removeAllChildren();
    void removeFromParent(); // with cleanup
    void removeFromParentAndCleanup(bool cleanup);
    Node* getParent() const { return _parent; }
    const Vector<Node*>& getChildren() const { return _children; }
    size_t getChildrenCount() const { return _children.size(); }
    Node* getChildByTag(int tag) const;
    // Direct children only. Virtual so containers (a scroll view) can look through their
    // inner container.
    virtual Node* getChildByName(const std::string& name) const;
    template <class T> T getChildByName(const std::string& name) const {
        return dynamic_cast<T>(getChildByName(name));
    }
    // "a/b/c": each step by getChildByName. Null when any step is missing.
    Node* getChildByPath(const std::string& path) const;
    void sortAllChildren(); // orders children by (z, arrival); done lazily before draw and touch
    void setLocalZOrder(int z);
    int getLocalZOrder() const { return _localZOrder; }
    unsigned getOrderOfArrival() const { return _orderOfArrival; }

    void setTag(int tag) { _tag = tag; }
    int getTag() const { return _tag; }
    void setName(const std::string& name) { _name = name; }
    const std::string& getName() const { return _name; }

    // --- geometry ---------------------------------------------------------------------
    virtual void setPosition(const Vec2& p);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return _position; }
    void setPositionX(float x) { setPosition(Vec2(x, _position.y)); }
    void setPositionY(float y) { setPosition(Vec2(_position.x, y)); }
    float getPositionX() const { return _position.x; }
    float getPositionY() const { return _position.y; }
    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return _anchorPoint; }
    Vec2 getAnchorPointInPoints() const;
    // When true the node's lower-left corner (not its anchor) sits at its position.
    void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return _ignoreAnchorPointForPosition; }
    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return _contentSize; }
    void setScale(float s) { setScale(s, s); }
    virtual void setScale(float sx, float sy);
    void setScaleX(float sx) { setScale(sx, _scaleY); }
    void setScaleY(float sy) { setScale(_scaleX, sy); }
    float getScale() const { return _scaleX; } // the x scale, as callers of uniform scale expect
    float getScaleX() const { return _scaleX; }
    float getScaleY() const { return _scaleY; }
    void setRotation(float degreesClockwise);
    float getRotation() const { return _rotation; }
    virtual void setVisible(bool visible) { _visible = visible; }
    bool isVisible() const { return _visible; }
    // Visible itself and every ancestor visible.
    bool isVisibleInTree() const;

    AffineTransform getNodeToParentTransform() const;
    AffineTransform getParentToNodeTransform() const;
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const;
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const; // relative to the anchor point
    Rect getBoundingBox() const;                             // in the parent's space

    // --- colour -----------------------------------------------------------------------
    // Colour and opacity cascade: a node is drawn with its own values times its ancestors'.
    virtual void setColor(const Color3B& c) { _color = c; }
    const Color3B& getColor() const { return _color; }
    virtual void setOpacity(uint8_t o) { _opacity = o; }
    uint8_t getOpacity() const { return _opacity; }
    uint8_t getDisplayedOpacity() const { return _displayedOpacity; }
    const Color3B& getDisplayedColor() const { return _displayedColor; }

    // --- life in the running scene ----------------------------------------------------
    // Called when this node's subtree joins (leaves) the running scene. Overrides must call
    // the base, which recurses into the children.
    virtual void onEnter();
    virtual void onExit();
    bool isRunning() const { return _running; }
    // Stops actions and scheduled callbacks of this node and its subtree.
    virtual void cleanup();
    Scene* getScene() const;

    // --- actions and scheduling ---------------------------------------------------------
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    size_t getNumberOfRunningActions() const;
    // Per-frame update(dt) while scheduled.
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float dt);
    // Seconds from now until update next changes what is drawn: 0 (the default) when it does
    // every frame, kNeverDue (Scheduler.h) when it rests until something else changes the
    // scene. The frame loop sleeps while every update and timer allows; an update still runs on
    // every frame that is drawn, with the real time since the last.
    virtual float updateDueIn() const { return 0; }
    void scheduleOnce(const std::function<void(float)>& callback, float delay,
                      const std::string& key);
    void unschedule(const std::string& key);
    void unscheduleAllCallbacks();
    // A paused node holds its whole subtree still: the actions and per-frame updates of the
    // subtree (those started while paused too) are not stepped until it is resumed, and then
    // go on from where they stood. Timers keyed on the node are not held.
    void setPaused(bool paused) { _paused = paused; }
    bool isPaused() const { return _paused; }
    // True when this node or one of its ancestors is paused.
    bool isHeldStill() const;

    // --- drawing ----------------------------------------------------------------------
    // visit: computes the world transform and displayed colour, draws children with z < 0,
    // itself, then the rest. Invisible nodes skip their whole subtree.
    virtual void visit(Renderer* renderer, const AffineTransform& parentToWorld,
                       uint8_t parentOpacity, const Color3B& parentColor);
    // Draws this node alone with its node-to-world transform. The base draws nothing.
    virtual void draw(Renderer* renderer, const AffineTransform& nodeToWorld);

    // Type name for state dumps and layout checks ("Node", "Sprite", "Button", ...).
    virtual const char* getTypeName() const { return "Node"; }

  protected:
    Node();
    void childrenVisit(Renderer* renderer, const AffineTransform& toWorld, bool negative);
    void insertChild(Node* child, int z);

    Node* _parent = nullptr;
    Vector<Node*> _children;
    bool _reorderDirty = false;
    int _localZOrder = 0;
    unsigned _orderOfArrival = 0;
    int _tag = -1;
    std::string _name;

    Vec2 _position;
    Vec2 _anchorPoint;
    bool _ignoreAnchorPointForPosition = false;
    Size _contentSize;
    float _scaleX = 1, _scaleY = 1;
    float _rotation = 0;
    bool _visible = true;

    Color3B _color;
    uint8_t _opacity = 255;
    Color3B _displayedColor;
    uint8_t _displayedOpacity = 255;

    bool _running = false;
    bool _paused = false;
};

} // namespace tw
