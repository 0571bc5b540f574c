#pragma once
// Looking through the running game's node tree, as the host's player and watchers do. Nodes are
// followed only within the call, never kept.

#include <vector>

#include "engine/Node.h"

namespace host {

// The first child of the class, null when there is none.
template <class T> T* childOf(engine::Node* node) {
    for (engine::Node* child : node->getChildren())
        if (auto* found = dynamic_cast<T*>(child)) return found;
    return nullptr;
}

// The last child of the class, the one drawn on top; null when there is none.
template <class T> T* lastChildOf(engine::Node* node) {
    T* found = nullptr;
    for (engine::Node* child : node->getChildren())
        if (auto* shown = dynamic_cast<T*>(child)) found = shown;
    return found;
}

// Calls visit with every node below root, breadth first, until it returns true; true then.
template <class Visit> bool eachBelow(engine::Node* root, const Visit& visit) {
    std::vector<engine::Node*> level;
    if (root) level.push_back(root);
    while (!level.empty()) {
        std::vector<engine::Node*> below;
        for (engine::Node* node : level)
            for (engine::Node* child : node->getChildren()) {
                if (visit(child)) return true;
                below.push_back(child);
            }
        level.swap(below);
    }
    return false;
}

// The first node of the class below root, breadth first.
template <class T> T* findBelow(engine::Node* root) {
    T* found = nullptr;
    eachBelow(root, [&found](engine::Node* node) { return (found = dynamic_cast<T*>(node)) != nullptr; });
    return found;
}

} // namespace host
