#pragma once
// Runs the actions of every node, once a frame, as the first thing of the frame (the
// scheduler's system-priority update).
//
// Timing, on the simulated clock (frame N is the tick in which, or after which, the action
// is run; test code between frames counts as the frame before):
//   - runAction starts the action at once (it reads its start values then) and counts it as
//     running, but it first steps in frame N+1, and that first step counts no time. This holds
//     for an action run from a touch, from a timer, from test code or from another action's step;
//   - each later frame adds its dt, so an action of d seconds reaches its end in the step where
//     its elapsed time is within Scheduler::TIME_EPSILON of d: run before frame 1, a 1 s action
//     at 1/60 s a frame is at 0 in frame 1, at k/60 s in frame k+1, and done in frame 61;
//   - an instant action (CallFunc, Show, ...) run alone fires in its first step, frame N+1;
//     inside a sequence it fires in the step in which the action before it ends;
//   - a finished action is stopped and dropped in the step in which it ends.
// Actions of a paused target (a node that is not running) keep their state and gather no time.
//
// The manager does not own targets: a node's actions end with the node. While a target's
// actions step the manager holds a reference to it, so an action may remove its own node.
// Removed actions leave their slots empty until the end of the next frame, so any number of
// removals costs time linear in the actions.
// Main thread only.

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {

class Action;
class Node;

class ActionManager {
public:
    ActionManager() = default;
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    // Refused (with a log line) when the action already runs on a target.
    void addAction(Action* action, Node* target, bool paused);
    void removeAllActions();
    void removeAllActionsFromTarget(Node* target);
    void removeAction(Action* action);
    // The first action of the target with the tag / every one of them.
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsByTag(int tag, Node* target);
    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    size_t getNumberOfRunningActions() const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;

    // Drops the target's actions without stopping them: the node is being destroyed.
    void forgetTarget(Node* target);

    void update(float dt);

private:
    struct Entry {
        Action* action; // retained; null once removed
        uint64_t addedIn;
    };
    struct Element {
        Node* target;
        std::vector<Entry> actions;
        size_t live = 0;
        bool paused = false;
    };

    Element* find(const Node* target) const;
    void removeEntry(Element& element, size_t index, bool stop);
    void removeWhere(Node* target, bool all, bool (*match)(const Action*, int), int tag);
    void sweep();

    std::vector<std::unique_ptr<Element>> _elements; // in order of the targets' first action
    std::unordered_map<const Node*, Element*> _byTarget;
    std::vector<Action*> _released; // removed during the frame, released at its end
    uint64_t _updates = 0;
    bool _updating = false;
    bool _needsSweep = false;
};

} // namespace engine
