// A screen's opacity cascade as a fade runs it once a frame: setOpacity of a screen of 2,000
// nodes (20 groups of 100 under it, a few at 0), against a bare walk of the same tree that only
// reads each node's opacity, and against a walk that sets each node's opacity.

#include <benchmark/benchmark.h>

#include <cstdint>

#include "BaseClasses/BaseLayerMain.h"
#include "Layers/SceneMain.h"
#include "engine/Director.h"
#include "engine/Node.h"

namespace {

using engine::Director;
using engine::Node;

constexpr int kNodes = 2000;
constexpr float kFrame = 1.0f / 60;

struct Screen {
    Screen() {
        Director::destroyInstance();
        scene = SceneMain::create(260, {});
        Director::getInstance()->runWithScene(scene);
        screen = scene->getCurrentMainLayer();
        Node* group = nullptr;
        for (int i = 0; i < kNodes; ++i) {
            Node* node = Node::create();
            if (i % 37 == 0) node->setOpacity(0);
            if (i % 100 == 0) {
                screen->addChild(node);
                group = node;
            } else {
                group->addChild(node);
            }
        }
        Director::getInstance()->mainLoop(kFrame);
    }
    ~Screen() { Director::destroyInstance(); }
    SceneMain* scene = nullptr;
    BaseLayerMain* screen = nullptr;
};

// The fade's opacities, frame after frame.
uint8_t fadeStep(int& frame) {
    frame = (frame + 1) % 30;
    return static_cast<uint8_t>(255 - frame * 255 / 30);
}

void BM_ScreenSetOpacity(benchmark::State& state) {
    Screen s;
    int frame = 0;
    for (auto _ : state) s.screen->setOpacity(fadeStep(frame));
    state.SetItemsProcessed(state.iterations() * kNodes);
}
BENCHMARK(BM_ScreenSetOpacity)->Unit(benchmark::kMicrosecond);

unsigned readWalk(const Node* node) {
    unsigned sum = node->getOpacity();
    for (const Node* child : node->getChildren()) sum += readWalk(child);
    return sum;
}

void BM_BareWalk(benchmark::State& state) {
    Screen s;
    for (auto _ : state) benchmark::DoNotOptimize(readWalk(s.screen));
    state.SetItemsProcessed(state.iterations() * kNodes);
}
BENCHMARK(BM_BareWalk)->Unit(benchmark::kMicrosecond);

void setWalk(Node* node, uint8_t opacity) {
    for (Node* child : node->getChildren()) {
        child->Node::setOpacity(opacity);
        setWalk(child, opacity);
    }
}

void BM_BareSetWalk(benchmark::State& state) {
    Screen s;
    int frame = 0;
    for (auto _ : state) setWalk(s.screen, fadeStep(frame));
    state.SetItemsProcessed(state.iterations() * kNodes);
}
BENCHMARK(BM_BareSetWalk)->Unit(benchmark::kMicrosecond);

} // namespace
