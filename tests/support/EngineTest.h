#pragma once
// A fresh engine for every test: director and scheduler, a temporary writable folder, a
// package root, the start-up search paths, a settings file of its own and an open touch gate. Time is the
// simulated clock at 1/60 s a frame.

#include <gtest/gtest.h>

#include <functional>

#include "TempDir.h"
#include "engine/Geometry.h"

namespace engine::test {

constexpr float kFrame = 1.0f / 60.0f;

// Runs n frames of 1/60 s.
void runFrames(int n);
// Runs frames until the predicate holds or maxSeconds of simulated time have passed; true when
// it held.
bool runUntil(const std::function<bool()>& predicate, double maxSeconds = 10.0);

} // namespace engine::test

namespace engine {
class Node;
}

namespace bnetest {

// An autoreleased node of that size, anchor, position and scale.
engine::Node* makeNode(engine::Size size, engine::Vec2 anchor, engine::Vec2 position, float scale = 1);

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    TempDir _temp;
    std::string _writable; // <temp>/files/
    std::string _package;  // <temp>/package/ (the package root)
    std::string _settingsFile;
};

} // namespace bnetest
