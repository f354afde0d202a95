#include "engine/actions/ActionManager.h"

#include "engine/actions/Action.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"

#include <algorithm>

namespace tw {

namespace {
// Actions started by a callback are stepped in the same frame (showing their start state),
// so a chain of calls that start calls ends after this many rounds instead of spinning.
constexpr int kMaxSameFrameRounds = 64;
} // namespace

ActionManager::~ActionManager() {
    removeAllActions();
}

void ActionManager::addAction(Action* action, Node* target) {
    if (!action || !target) return;
    auto running = [action](const Entry& e) { return e.action == action && !e.removed; };
    if (std::any_of(_entries.begin(), _entries.end(), running) ||
        std::any_of(_added.begin(), _added.end(), running)) {
        log("ActionManager: action already running; not started again");
        return;
    }
    action->retain();
    target->retain();
    action->startWithTarget(target);
    Entry entry{action, target, false};
    if (_updating)
        _added.push_back(entry);
    else
        _entries.push_back(entry);
}

void ActionManager::removeAction(Action* action) {
    for (auto* list : {&_entries, &_added}) {
        for (Entry& e : *list) {
            if (e.action != action || e.removed) continue;
            e.removed = true;
            action->stop();
        }
    }
    sweep();
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    for (auto* list : {&_entries, &_added}) {
        for (Entry& e : *list) {
            if (e.target != target || e.removed) continue;
            e.removed = true;
            e.action->stop();
        }
    }
    sweep();
}

void ActionManager::removeAllActions() {
    for (auto* list : {&_entries, &_added}) {
        for (Entry& e : *list) {
            if (e.removed) continue;
            e.removed = true;
            e.action->stop();
        }
    }
    sweep();
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    size_t n = 0;
    for (const auto* list : {&_entries, &_added})
        for (const Entry& e : *list)
            if (e.target == target && !e.removed) ++n;
    return n;
}

bool ActionManager::hasSteppingActions() const {
    for (const auto* list : {&_entries, &_added})
        for (const Entry& e : *list)
            if (!e.removed && !e.target->isHeldStill()) return true;
    return false;
}

void ActionManager::update(float dt) {
    if (_updating) return;
    _updating = true;
    stepEntries(0, dt);
    // Actions a callback started this frame take their first (start-state) step now.
    for (int round = 0; round < kMaxSameFrameRounds && !_added.empty(); ++round) {
        size_t from = _entries.size();
        _entries.insert(_entries.end(), _added.begin(), _added.end());
        _added.clear();
        stepEntries(from, dt);
    }
    _entries.insert(_entries.end(), _added.begin(), _added.end());
    _added.clear();
    _updating = false;
    sweep();
}

// Entries are stable while stepping: additions go to _added and removals only mark, so a
// callback may start, stop or remove anything. Each entry holds its action and target.
void ActionManager::stepEntries(size_t from, float dt) {
    for (size_t i = from; i < _entries.size(); ++i) {
        // A held target keeps its actions where they stand, done or not.
        if (_entries[i].removed || _entries[i].target->isHeldStill()) continue;
        Action* action = _entries[i].action;
        action->step(dt);
        if (!_entries[i].removed && action->isDone()) {
            _entries[i].removed = true;
            action->stop();
        }
    }
}

// Drops removed entries once nothing is stepping. References go last, after the list is
// consistent: a release may destroy a node whose cleanup calls back into this manager.
void ActionManager::sweep() {
    if (_updating) return;
    std::vector<Action*> actions;
    std::vector<Node*> targets;
    auto dead = [&](const Entry& e) {
        if (!e.removed) return false;
        actions.push_back(e.action);
        targets.push_back(e.target);
        return true;
    };
    _entries.erase(std::remove_if(_entries.begin(), _entries.end(), dead), _entries.end());
    for (Action* a : actions)
        a->release();
    for (Node* n : targets)
        n->release();
}

} // namespace tw
