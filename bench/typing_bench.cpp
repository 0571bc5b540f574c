// The story text window's typing: a 200-character line (with red spans) laid out into the
// window's lines and typed to its end at the normal reading pace, step by step, and its layout
// alone, against one bare label made with the same font and text.

#include <benchmark/benchmark.h>

#include <string>

#include "Layers/AutoTypingLayer.h"
#include "TempDir.h"
#include "UtilClasses/FontUtils.h"
#include "UtilClasses/UserConfig.h"
#include "engine/AutoreleasePool.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Label.h"
#include "engine/Settings.h"

namespace {

std::string makeLine() {
    const std::string piece = "放學後，要不要<red>一起</red>去圖書館？"; // 16 characters
    std::string text;
    for (int i = 0; i < 12; ++i) text += piece;
    return text + "好啊，一起去吧。"; // 200
}

// The temp folder is a member, so it exists before the constructor body runs and is removed only
// after the destructor body has torn down the singletons that were pointed at it.
struct Engine {
    Engine() {
        engine::Settings::setFilePath(temp / "settings.prefs");
        auto* files = engine::FileUtils::getInstance();
        files->setDefaultResourceRootPath(temp / "package/");
        // A placeholder holding just the text "font", so no real glyph data comes from it.
        bnetest::writeFile(temp / "package/fonts/HMXG3.ttf", "font");
        engine::Director::getInstance();
    }
    ~Engine() {
        UserConfig::destroyInstance();
        engine::Director::destroyInstance();
        engine::FileUtils::destroyInstance();
        engine::Settings::destroyInstance();
    }
    bnetest::TempDir temp;
};

void BM_TypingLayerLine(benchmark::State& state) {
    Engine e;
    const std::string text = makeLine();
    AutoTypingLayer* layer = AutoTypingLayer::create(FontUtils::getConfig(32));
    // The pool is cleared in every iteration; this reference keeps the layer alive across those
    // clears until the release at the end.
    layer->retain();
    layer->setContentSize(engine::Size(520, 140));
    int steps = 0;
    for (auto _ : state) {
        layer->showText(text);
        // Each step advances the layer by 1/60 s of game time without waiting, so the time
        // measured is pure work.
        while (!layer->isTypingFinished()) {
            layer->update(1.0f / 60);
            ++steps;
        }
        // No main loop runs here to drain the pool, so it is cleared by hand, and that cost is
        // part of the timing.
        engine::AutoreleasePool::getInstance()->clear();
    }
    // Steps add up over all iterations and are divided by their number: 1,200 steps in 3
    // iterations report 400.
    state.counters["frames"] = benchmark::Counter(steps, benchmark::Counter::kAvgIterations);
    layer->release();
}
BENCHMARK(BM_TypingLayerLine)->Unit(benchmark::kMicrosecond);

void BM_BareLabel(benchmark::State& state) {
    Engine e;
    const std::string text = makeLine();
    for (auto _ : state) {
        // Not retained, so the clear below drops the label and each iteration pays for making and
        // freeing one.
        engine::Label* label = engine::Label::createWithTTF(FontUtils::getConfig(32), text);
        benchmark::DoNotOptimize(label);
        engine::AutoreleasePool::getInstance()->clear();
    }
}
BENCHMARK(BM_BareLabel)->Unit(benchmark::kMicrosecond);

} // namespace

namespace {
// Without update calls, the gap to BM_TypingLayerLine is the cost of the typing steps.
void BM_TypingLayerLayoutOnly(benchmark::State& state) {
    Engine e;
    const std::string text = makeLine();
    AutoTypingLayer* layer = AutoTypingLayer::create(FontUtils::getConfig(32));
    layer->retain();
    layer->setContentSize(engine::Size(520, 140));
    for (auto _ : state) {
        layer->showText(text);
        engine::AutoreleasePool::getInstance()->clear();
    }
    layer->release();
}
BENCHMARK(BM_TypingLayerLayoutOnly)->Unit(benchmark::kMicrosecond);
} // namespace
