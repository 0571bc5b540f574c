// The calendar on the host's road (--fast, the double in-process): from my page's call to the
// frame that shows the current day selected (the "userCalendar" round trip, the 28 days merged,
// the screen built); then 600 frames scrolling the table through, top to bottom and back, each
// row entering sight built as a cell, against 600 bare frames of the engine's loop on the same
// node tree.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "BaseClasses/TNXTableView.h"
#include "Layers/LayerCalendar.h"
#include "Layers/SceneMain.h"
#include "TempDir.h"
#include "contentpack/ContentPack.h"
#include "engine/Director.h"
#include "host/Road.h"

namespace {

using clock_type = std::chrono::steady_clock;

constexpr int kFrames = 600;
constexpr float kFrame = 1.0f / 60;

double secondsSince(clock_type::time_point start) {
    return std::chrono::duration<double>(clock_type::now() - start).count();
}

// Null when no main scene is running or another layer is the current one.
LayerCalendar* calendarOnScreen() {
    SceneMain* scene = SceneMain::getRunningSceneMain();
    return scene ? dynamic_cast<LayerCalendar*>(scene->getCurrentMainLayer()) : nullptr;
}

// The measuring is done inside the road's event listener: the scripted call starts the clock, the
// first selected day stops it, and both frame loops then run before the listener returns to the
// road.
void BM_CalendarOnTheRoad(benchmark::State& state) {
    double open = 0;
    double scroll = 0;
    double bare = 0;
    for (auto _ : state) {
        // A new directory for each run, with the cache inside it, so no run finds what an earlier
        // one stored.
        auto data = std::make_unique<bnetest::TempDir>();
        host::Options options;
        options.fast = true;
        options.dataDir = data->path();
        options.contentDir = contentpack::kContentDir;
        options.cacheDir = data->path() + "cache";
        const std::string script = data->path() + "calendar.script";
        if (std::FILE* file = std::fopen(script.c_str(), "w")) {
            // The listener recognizes this call by "func=calendar" in the step's name; change the
            // two together.
            std::fputs("call application://?func=calendar\nuntil screen 332\nwait 1\n", file);
            std::fclose(file);
        }
        options.scriptFile = script;
        std::FILE* out = std::fopen("/dev/null", "w");
        {
            host::Transcript transcript(out, false);
            host::Road road(options, transcript);
            clock_type::time_point called;
            bool measured = false;
            road.setEventListener([&](const host::RoadEvent& event) {
                using Kind = host::RoadEvent::Kind;
                if (event.kind == Kind::Step && event.name.find("func=calendar") != std::string::npos)
                    called = clock_type::now();
                // Only the first selection counts. measured is set before the frames below are
                // run, so a selection made during them returns here.
                if (event.kind != Kind::DaySelected || measured) return;
                measured = true;
                open += secondsSince(called);
                LayerCalendar* calendar = calendarOnScreen();
                TNXTableView* table = calendar ? calendar->getTableView() : nullptr;
                if (!table) return;
                auto* director = engine::Director::getInstance();
                // The same tree, standing still, then scrolled through.
                auto start = clock_type::now();
                // The bare frames come first, while the table has not yet been moved.
                for (int i = 0; i < kFrames; ++i) director->mainLoop(kFrame);
                bare += secondsSince(start);
                const engine::Vec2 top = table->minContainerOffset();
                const engine::Vec2 bottom = table->maxContainerOffset();
                start = clock_type::now();
                for (int i = 0; i < kFrames; ++i) {
                    const float half = kFrames / 2.0f;
                    // Rises from 0 to 1 and falls again: frame 0 gives 0, frame 150 gives 0.5,
                    // frame 300 gives 1, frame 450 gives 0.5. half is a float, so the division
                    // keeps its fraction.
                    const float t = i < half ? i / half : (kFrames - i) / half;
                    table->setContentOffset(top + (bottom - top) * t);
                    director->mainLoop(kFrame);
                }
                scroll += secondsSince(start);
            });
            // SkipWithError does not leave the loop body, so the stream is still closed below.
            if (road.run() != 0) state.SkipWithError(road.failure().c_str());
            if (!measured) state.SkipWithError("the calendar selected no day");
        }
        // Closed only after the inner block has destroyed the road and the transcript that was
        // given this stream.
        std::fclose(out);
    }
    const double n = static_cast<double>(state.iterations());
    // Totals in seconds, averaged over the runs: 0.018 s of scrolling in 3 runs is 0.018 * 1e6 / 3
    // / 600 = 10 microseconds a frame. The ratio needs no averaging, as both totals cover the same
    // number of frames.
    state.counters["open_ms"] = 1000 * open / n;
    state.counters["scroll_frame_us"] = 1e6 * scroll / n / kFrames;
    state.counters["bare_frame_us"] = 1e6 * bare / n / kFrames;
    state.counters["scroll_vs_bare"] = bare > 0 ? scroll / bare : 0;
}
// The time reported by the library covers the whole run, setup and both frame loops included; the
// counters hold the separate figures.
BENCHMARK(BM_CalendarOnTheRoad)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace
