#pragma once

#include <cstddef>
#include <vector>

namespace tw {

class Action;
class Node;

// Steps every running action once per frame. Callbacks run from inside a step may start
// new actions, stop actions and remove (even destroy) nodes: the manager keeps what it is
// stepping alive until the step returns and skips entries removed meanwhile.
class ActionManager {
  public:
    ~ActionManager();
    void addAction(Action* action, Node* target);
    void removeAction(Action* action);
    void removeAllActionsFromTarget(Node* target);
    void removeAllActions();
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    // Whether the next update steps any action (those of held-still targets wait).
    bool hasSteppingActions() const;
    void update(float dt);

  private:
    void stepEntries(size_t from, float dt);
    void sweep();
    struct Entry {
        Action* action; // retained
        Node* target;   // retained while the action runs
        bool removed;
    };
    std::vector<Entry> _entries;
    std::vector<Entry> _added; // added while updating
    bool _updating = false;
};

} // namespace tw
