/*
 * Each target has one element, reached through an ordered list for stepping and through a lookup
 * for the calls that name a target. Removal never shrinks a list: it empties the slot, lowers the
 * live count and leaves compaction to the sweep at the end of an update, so indices and element
 * pointers hold while actions step. Actions removed inside an update are also released only after
 * the stepping loop. A step may therefore add, remove or pause actions, or let go of its own node,
 * while the loop runs.
 */
#include "engine/ActionManager.h"

#include <algorithm>

#include "engine/Action.h"
#include "engine/Log.h"
#include "engine/MainThread.h"
#include "engine/Node.h"

namespace engine {

ActionManager::~ActionManager() {
    for (auto& element : _elements)
        for (Entry& entry : element->actions)
            if (entry.action) entry.action->release();
}

ActionManager::Element* ActionManager::find(const Node* target) const {
    auto it = _byTarget.find(target);
    return it == _byTarget.end() ? nullptr : it->second;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    ENGINE_ASSERT_MAIN_THREAD();
    if (!action || !target) {
        log("ActionManager::addAction: the action or the target is null");
        return;
    }
    if (action->getTarget()) {
        log("ActionManager::addAction: the action already runs");
        return;
    }
    Element* element = find(target);
    if (!element) {
        _elements.push_back(std::make_unique<Element>());
        element = _elements.back().get();
        element->target = target;
        // The argument counts only for a new element; a target that already has one keeps its
        // present paused state.
        element->paused = paused;
        _byTarget[target] = element;
    }
    action->retain();
    // The stamp is the number of the latest update begun. An action added between updates 5 and 6
    // gets 5 and steps in 6; one added while 6 runs gets 6 and is passed over until 7.
    element->actions.push_back(Entry{action, _updates});
    ++element->live;
    action->startWithTarget(target);
}

void ActionManager::removeEntry(Element& element, size_t index, bool stop) {
    Action* action = element.actions[index].action;
    // The slot is emptied before stop runs, so a stop that tries to remove the same action again
    // finds no entry and cannot release it twice.
    element.actions[index].action = nullptr;
    --element.live;
    _needsSweep = true;
    if (stop && action->getTarget()) action->stop();
    // The action may be the one stepping right now; during a frame it lives until the frame's end.
    if (_updating)
        _released.push_back(action);
    else
        action->release();
}

void ActionManager::removeAllActions() {
    // The size is read afresh each round because stopping an action may add an element. A
    // forgotten element has a null target; find returns null for it, as addAction never enters a
    // null key.
    for (size_t i = 0; i < _elements.size(); ++i) removeAllActionsFromTarget(_elements[i]->target);
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    Element* element = find(target);
    if (!element) return;
    // Stopping one action may remove others; index the list afresh each time.
    for (size_t i = 0; i < element->actions.size(); ++i)
        if (element->actions[i].action) removeEntry(*element, i, true);
}

void ActionManager::forgetTarget(Node* target) {
    Element* element = find(target);
    if (!element) return;
    for (size_t i = 0; i < element->actions.size(); ++i)
        if (element->actions[i].action) {
            // The action can outlive this call, in _released or through another owner, so it must
            // not keep a pointer to the dying node.
            element->actions[i].action->setTarget(nullptr);
            removeEntry(*element, i, false);
        }
    // The element may not outlive its target in the lookup, even while the frame runs.
    element->target = nullptr;
    _byTarget.erase(target);
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    Element* element = find(action->getOriginalTarget());
    if (!element) return;
    for (size_t i = 0; i < element->actions.size(); ++i)
        if (element->actions[i].action == action) {
            removeEntry(*element, i, true);
            break;
        }
}

// Tests the live slots in the order the actions were added; without all, the first match ends the
// search.
void ActionManager::removeWhere(Node* target, bool all, bool (*match)(const Action*, int), int tag) {
    Element* element = find(target);
    if (!element) return;
    for (size_t i = 0; i < element->actions.size(); ++i) {
        Action* action = element->actions[i].action;
        if (action && match(action, tag)) {
            removeEntry(*element, i, true);
            if (!all) break;
        }
    }
}

namespace {
bool hasTag(const Action* action, int tag) { return action->getTag() == tag; }
} // namespace

void ActionManager::removeActionByTag(int tag, Node* target) {
    if (tag != Action::INVALID_TAG) removeWhere(target, false, hasTag, tag);
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    if (tag != Action::INVALID_TAG) removeWhere(target, true, hasTag, tag);
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    if (tag == Action::INVALID_TAG) return nullptr;
    if (Element* element = find(target))
        for (const Entry& entry : element->actions)
            if (entry.action && entry.action->getTag() == tag) return entry.action;
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    Element* element = find(target);
    return element ? element->live : 0;
}

size_t ActionManager::getNumberOfRunningActions() const {
    size_t count = 0;
    for (const auto& element : _elements) count += element->live;
    return count;
}

void ActionManager::pauseTarget(Node* target) {
    // A target without an element has nothing to mark, so the pause is not remembered; the paused
    // argument of addAction sets the state for its first action.
    if (Element* element = find(target)) element->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (Element* element = find(target)) element->paused = false;
}

bool ActionManager::isTargetPaused(const Node* target) const {
    Element* element = find(target);
    return element && element->paused;
}

void ActionManager::update(float dt) {
    ENGINE_ASSERT_MAIN_THREAD();
    ++_updates;
    _updating = true;
    // Elements and actions added during this loop land behind it or carry this update's
    // stamp, so they first step next frame.
    for (size_t i = 0; i < _elements.size(); ++i) {
        // This pointer survives growth of _elements, since each element has its own allocation and
        // none is dropped before sweep.
        Element* element = _elements[i].get();
        if (element->paused || element->live == 0 || !element->target) continue;
        Node* target = element->target;
        target->retain();
        for (size_t j = 0; j < element->actions.size(); ++j) {
            // Copied, because the step may add an action to this same target and reallocate the
            // vector, which would leave a reference dangling.
            const Entry entry = element->actions[j];
            if (!entry.action || entry.addedIn >= _updates) continue;
            Action* action = entry.action;
            action->step(dt);
            // The step may have removed its own action. The slot is then empty and must not be
            // removed again; the pointer itself stays valid through _released.
            if (element->actions[j].action == action && action->isDone()) removeEntry(*element, j, true);
            // Once a step pauses or forgets the target, its remaining actions do not step in this
            // frame.
            if (element->paused || !element->target) break;
        }
        target->release(); // may destroy the node, which forgets its element
    }
    // The flag drops before the releases so that a removal they set off releases its action at
    // once, and the swap keeps this loop off a list that could change. Sweep comes last, so it
    // also collects slots emptied by these releases.
    _updating = false;
    std::vector<Action*> released;
    released.swap(_released);
    for (Action* action : released) action->release();
    if (_needsSweep) sweep();
}

void ActionManager::sweep() {
    for (auto& element : _elements)
        if (element->live < element->actions.size())
            std::erase_if(element->actions, [](const Entry& e) { return e.action == nullptr; });
    // An element goes when it has no live action or its target was forgotten. In the first case
    // the lookup entry must go with it, or find would return a dangling pointer; in the second
    // forgetTarget has already erased it.
    std::erase_if(_elements, [this](const std::unique_ptr<Element>& element) {
        if (element->live > 0 && element->target) return false;
        if (element->target) _byTarget.erase(element->target);
        return true;
    });
    _needsSweep = false;
}

} // namespace engine
