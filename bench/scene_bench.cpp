// The scene graph: one frame of a populated tree (actions, per-frame work, pool) and one touch
// (began and ended) over it, at three sizes to show that the cost grows linearly. The bare
// baselines are an empty frame and 500 plain interpolations without the engine.

#include <benchmark/benchmark.h>

#include <vector>

#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/InputInjector.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/Touch.h"

namespace {

using namespace engine;

constexpr float kFrame = 1.0f / 60;

// A scene of `nodes` nodes in groups of 100 under 20-odd layers, `actions` of them moving
// back and forth for ever and `listeners` of them listening for touches on a grid.
struct Tree {
    Tree(int nodes, int actions, int listeners) {
        Director::destroyInstance();
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
        std::vector<Node*> all;
        Node* group = nullptr;
        for (int i = 0; i < nodes; ++i) {
            Node* n = Node::create();
            n->setContentSize(Size(30, 30));
            n->setPosition(static_cast<float>((i * 37) % 720), static_cast<float>((i * 53) % 1300));
            if (i % 100 == 0) {
                scene->addChild(n, i % 3);
                group = n;
                group->setPosition(0, 0);
            } else {
                group->addChild(n, i % 5 - 2);
            }
            all.push_back(n);
        }
        for (int i = 0; i < actions; ++i) {
            Node* n = all[static_cast<size_t>(i * nodes / actions)];
            auto* there = MoveBy::create(0.5f, Vec2(40, 0));
            n->runAction(RepeatForever::create(Sequence::create(there, there->reverse(), nullptr)));
        }
        auto* dispatcher = Director::getInstance()->getEventDispatcher();
        for (int i = 0; i < listeners; ++i) {
            Node* n = all[static_cast<size_t>(i) * nodes / listeners + 1];
            auto* listener = EventListenerTouchOneByOne::create();
            listener->setSwallowTouches(true);
            listener->onTouchBegan = [n](Touch* touch, Event*) {
                Vec2 p = n->convertToNodeSpace(touch->getLocation());
                return Rect(0, 0, n->getContentSize().width, n->getContentSize().height).containsPoint(p);
            };
            listener->onTouchEnded = [](Touch*, Event*) {};
            dispatcher->addEventListenerWithSceneGraphPriority(listener, n);
        }
        Director::getInstance()->mainLoop(kFrame); // drain the pool, first steps
    }
    ~Tree() { Director::destroyInstance(); }
    Scene* scene = nullptr;
};

void treeArgs(benchmark::internal::Benchmark* b) {
    b->Args({1000, 250, 50})->Args({2000, 500, 100})->Args({4000, 1000, 200});
    b->ArgNames({"nodes", "actions", "listeners"});
}

void BM_Frame(benchmark::State& state) {
    Tree tree(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), static_cast<int>(state.range(2)));
    for (auto _ : state) Director::getInstance()->mainLoop(kFrame);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Frame)->Apply(treeArgs)->Unit(benchmark::kMicrosecond);

void BM_TouchDispatch(benchmark::State& state) {
    Tree tree(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), static_cast<int>(state.range(2)));
    for (auto _ : state) {
        InputInjector::touchBegan(0, Vec2(5, 5));
        InputInjector::touchEnded(0, Vec2(5, 5));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TouchDispatch)->Apply(treeArgs)->Unit(benchmark::kMicrosecond);

// The drawing order is walked again when a tree changed since the last dispatch.
void BM_TouchDispatchAfterTreeChange(benchmark::State& state) {
    Tree tree(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), static_cast<int>(state.range(2)));
    Node* moved = tree.scene->getChildren().front();
    int z = 0;
    for (auto _ : state) {
        moved->setLocalZOrder(++z % 3);
        InputInjector::touchBegan(0, Vec2(5, 5));
        InputInjector::touchEnded(0, Vec2(5, 5));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TouchDispatchAfterTreeChange)->Apply(treeArgs)->Unit(benchmark::kMicrosecond);

// Baselines.

void BM_EmptyFrame(benchmark::State& state) {
    Director::destroyInstance();
    Director::getInstance()->runWithScene(Scene::create());
    for (auto _ : state) Director::getInstance()->mainLoop(kFrame);
    Director::destroyInstance();
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);

void BM_BareInterpolation500(benchmark::State& state) {
    std::vector<Vec2> positions(500);
    std::vector<double> elapsed(500, 0);
    for (auto _ : state) {
        for (size_t i = 0; i < positions.size(); ++i) {
            elapsed[i] += kFrame;
            positions[i] = Vec2(40, 0) * static_cast<float>(elapsed[i] / 1e9);
        }
        benchmark::DoNotOptimize(positions.data());
    }
}
BENCHMARK(BM_BareInterpolation500)->Unit(benchmark::kMicrosecond);

} // namespace
