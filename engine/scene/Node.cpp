#include "engine/scene/Node.h"

#include "engine/actions/ActionManager.h"
#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Scheduler.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tw {

namespace {
// Arrival stamps keep children with equal z in the order they were added (or re-ordered).
unsigned g_nextArrival = 1;
} // namespace

Node::Node() = default;

Node* Node::create() {
    Node* node = new (std::nothrow) Node();
    if (node && node->init()) {
        node->autorelease();
        return node;
    }
    delete node;
    return nullptr;
}

bool Node::init() {
    return true;
}

Node::~Node() {
    // Children outlive us only through other owners; they must not point back at us.
    for (Node* child : _children)
        child->_parent = nullptr;
    // Timers and listeners name this node without owning it: drop them before it goes.
    Director* director = Director::getInstance();
    director->getScheduler()->unscheduleAllForTarget(this);
    director->getScheduler()->unscheduleUpdate(this);
    director->getEventDispatcher()->removeEventListenersForTarget(this);
}

// --- tree ------------------------------------------------------------------------------

void Node::addChild(Node* child) {
    if (child) addChild(child, child->_localZOrder);
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    if (!child) return;
    child->_tag = tag;
    addChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    if (!child) return;
    child->_name = name;
    addChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder) {
    if (!child || child == this) return;
    if (child->_parent) {
        log("Node: child \"%s\" already has a parent; not added", child->_name.c_str());
        return;
    }
    insertChild(child, localZOrder);
    child->_parent = this;
    if (_running) child->onEnter();
}

void Node::insertChild(Node* child, int z) {
    child->_localZOrder = z;
    child->_orderOfArrival = g_nextArrival++;
    // Children stay sorted by (z, arrival): a newcomer goes after every child with z <= its own.
    size_t index = _children.size();
    while (index > 0 && _children[index - 1]->_localZOrder > z)
        --index;
    _children.insert(index, child);
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child || child->_parent != this || !_children.contains(child)) return;
    child->retain(); // keep it alive through its exit hooks
    if (child->_running) child->onExit();
    if (cleanup) child->cleanup();
    child->_parent = nullptr;
    _children.eraseObject(child);
    child->release();
}

void Node::removeAllChildren() {
    Vector<Node*> old = _children; // exit hooks may touch the list
    for (Node* child : old) {
        if (child->_parent != this) continue;
        if (child->_running) child->onExit();
        child->cleanup();
        child->_parent = nullptr;
        _children.eraseObject(child);
    }
}

void Node::removeFromParent() {
    removeFromParentAndCleanup(true);
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (_parent) _parent->removeChild(this, cleanup);
}

Node* Node::getChildByTag(int tag) const {
    for (Node* child : _children)
        if (child->_tag == tag) return child;
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    if (name.empty()) return nullptr;
    for (Node* child : _children)
        if (child->_name == name) return child;
    return nullptr;
}

Node* Node::getChildByPath(const std::string& path) const {
    const Node* node = this;
    size_t start = 0;
    while (node) {
        size_t slash = path.find('/', start);
        std::string step = path.substr(start, slash == std::string::npos ? slash : slash - start);
        node = node->getChildByName(step);
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return const_cast<Node*>(node == this ? nullptr : node);
}

void Node::sortAllChildren() {
    // Insertion keeps the order; this only restores it if a subclass broke it.
    std::vector<Node*> sorted = _children.raw();
    std::stable_sort(sorted.begin(), sorted.end(), [](Node* a, Node* b) {
        if (a->_localZOrder != b->_localZOrder) return a->_localZOrder < b->_localZOrder;
        return a->_orderOfArrival < b->_orderOfArrival;
    });
    if (sorted == _children.raw()) return;
    Vector<Node*> reordered;
    for (Node* n : sorted)
        reordered.pushBack(n);
    _children = std::move(reordered);
    _reorderDirty = false;
}

void Node::setLocalZOrder(int z) {
    if (!_parent) {
        _localZOrder = z;
        return;
    }
    Node* parent = _parent;
    retain();
    parent->_children.eraseObject(this);
    parent->insertChild(this, z);
    release();
}

// --- geometry --------------------------------------------------------------------------

void Node::setPosition(const Vec2& p) {
    _position = p;
}
void Node::setAnchorPoint(const Vec2& anchor) {
    _anchorPoint = anchor;
}
void Node::setContentSize(const Size& size) {
    _contentSize = size;
}
void Node::setScale(float sx, float sy) {
    _scaleX = sx;
    _scaleY = sy;
}
void Node::setRotation(float degreesClockwise) {
    _rotation = degreesClockwise;
}
void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    _ignoreAnchorPointForPosition = ignore;
}

Vec2 Node::getAnchorPointInPoints() const {
    return {_anchorPoint.x * _contentSize.width, _anchorPoint.y * _contentSize.height};
}

bool Node::isVisibleInTree() const {
    for (const Node* n = this; n; n = n->_parent)
        if (!n->_visible) return false;
    return true;
}

AffineTransform Node::getNodeToParentTransform() const {
    // Scale and rotate about the anchor point, then put the anchor at the position (or the
    // lower-left corner there, when the anchor is ignored for positioning).
    Vec2 anchor = getAnchorPointInPoints();
    Vec2 pos = _position;
    if (_ignoreAnchorPointForPosition) pos += anchor;
    float radians = _rotation * std::numbers::pi_v<float> / 180.0f;
    float cs = _rotation == 0 ? 1.0f : std::cos(radians);
    float sn = _rotation == 0 ? 0.0f : std::sin(radians);
    AffineTransform t;
    t.a = cs * _scaleX;
    t.b = -sn * _scaleX;
    t.c = sn * _scaleY;
    t.d = cs * _scaleY;
    t.tx = pos.x - (t.a * anchor.x + t.c * anchor.y);
    t.ty = pos.y - (t.b * anchor.x + t.d * anchor.y);
    return t;
}

AffineTransform Node::getParentToNodeTransform() const {
    return getNodeToParentTransform().inverse();
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    for (const Node* p = _parent; p; p = p->_parent)
        t = p->getNodeToParentTransform().concat(t);
    return t;
}

AffineTransform Node::getWorldToNodeTransform() const {
    return getNodeToWorldTransform().inverse();
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    return getWorldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return getNodeToWorldTransform().apply(nodePoint);
}

Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().applyToRect(
        Rect(0, 0, _contentSize.width, _contentSize.height));
}

// --- life in the running scene -----------------------------------------------------------

void Node::onEnter() {
    _running = true;
    Vector<Node*> children = _children; // hooks may add or remove children
    for (Node* child : children)
        if (child->_parent == this && !child->_running) child->onEnter();
}

void Node::onExit() {
    _running = false;
    Vector<Node*> children = _children;
    for (Node* child : children)
        if (child->_parent == this && child->_running) child->onExit();
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    unscheduleUpdate();
    Vector<Node*> children = _children;
    for (Node* child : children)
        child->cleanup();
}

Scene* Node::getScene() const {
    const Node* n = this;
    while (n->_parent)
        n = n->_parent;
    return dynamic_cast<Scene*>(const_cast<Node*>(n));
}

// --- actions and scheduling ----------------------------------------------------------------

bool Node::isHeldStill() const {
    for (const Node* n = this; n; n = n->_parent)
        if (n->_paused) return true;
    return false;
}

Action* Node::runAction(Action* action) {
    if (!action) return nullptr;
    Director::getInstance()->getActionManager()->addAction(action, this);
    return action;
}

void Node::stopAllActions() {
    Director::getInstance()->getActionManager()->removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action) {
    if (action) Director::getInstance()->getActionManager()->removeAction(action);
}

size_t Node::getNumberOfRunningActions() const {
    return Director::getInstance()->getActionManager()->getNumberOfRunningActionsInTarget(this);
}

void Node::scheduleUpdate() {
    Director::getInstance()->getScheduler()->scheduleUpdate(this);
}
void Node::unscheduleUpdate() {
    Director::getInstance()->getScheduler()->unscheduleUpdate(this);
}
void Node::update(float) {}

void Node::scheduleOnce(const std::function<void(float)>& callback, float delay,
                        const std::string& key) {
    Director::getInstance()->getScheduler()->scheduleOnce(callback, this, delay, key);
}

void Node::unschedule(const std::string& key) {
    Director::getInstance()->getScheduler()->unschedule(key, this);
}

void Node::unscheduleAllCallbacks() {
    Director::getInstance()->getScheduler()->unscheduleAllForTarget(this);
}

// --- drawing -------------------------------------------------------------------------------

void Node::visit(Renderer* renderer, const AffineTransform& parentToWorld, uint8_t parentOpacity,
                 const Color3B& parentColor) {
    if (!_visible) return;
    _displayedOpacity = uint8_t(unsigned(_opacity) * parentOpacity / 255);
    _displayedColor = {uint8_t(unsigned(_color.r) * parentColor.r / 255),
                       uint8_t(unsigned(_color.g) * parentColor.g / 255),
                       uint8_t(unsigned(_color.b) * parentColor.b / 255)};
    AffineTransform toWorld = parentToWorld.concat(getNodeToParentTransform());
    if (_reorderDirty) sortAllChildren();
    retain(); // a draw must not be able to free the node it is drawing
    childrenVisit(renderer, toWorld, true);
    draw(renderer, toWorld);
    childrenVisit(renderer, toWorld, false);
    release();
}

void Node::childrenVisit(Renderer* renderer, const AffineTransform& toWorld, bool negative) {
    for (Node* child : _children.raw()) {
        if ((child->_localZOrder < 0) != negative) continue;
        child->visit(renderer, toWorld, _displayedOpacity, _displayedColor);
    }
}

void Node::draw(Renderer*, const AffineTransform&) {}

} // namespace tw
