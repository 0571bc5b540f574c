// bne-host: runs the native core on the desktop, headless, and prints what it did.

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <thread>

#include <chrono>

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Settings.h"
#include "jni/JvmLauncher.h"

namespace {

volatile std::sig_atomic_t g_interrupted = 0;

void onSignal(int) { g_interrupted = 1; }

struct Options {
    double seconds = 3.0;
    bool fast = false;
    bool java = false;
    std::string dataDir;
    std::string packageDir;
};

void usage() {
    std::printf("usage: bne-host [--seconds N] [--fast] [--java] [--data DIR] [--package DIR]\n"
                "  --seconds N   run the frame loop for N simulated seconds (0: until interrupted)\n"
                "  --fast        run the simulated clock as fast as possible instead of in real time\n"
                "  --java        start the JVM with the Java stand-ins\n"
                "  --data DIR    the application's data folder (writable files and settings)\n"
                "  --package DIR the application package (read-only resources)\n");
}

bool parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        if (a == "--seconds") {
            const char* v = value();
            if (!v) return false;
            o.seconds = std::atof(v);
        } else if (a == "--fast") {
            o.fast = true;
        } else if (a == "--java") {
            o.java = true;
        } else if (a == "--data") {
            const char* v = value();
            if (!v) return false;
            o.dataDir = v;
        } else if (a == "--package") {
            const char* v = value();
            if (!v) return false;
            o.packageDir = v;
        } else {
            return false;
        }
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parse(argc, argv, options)) {
        usage();
        return 2;
    }
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);

    if (!options.dataDir.empty()) setenv("BNE_DATA_DIR", options.dataDir.c_str(), 1);
    std::srand(static_cast<unsigned>(std::time(nullptr)));

    auto* director = engine::Director::getInstance();
    auto* files = engine::FileUtils::getInstance();
    if (!options.packageDir.empty()) files->setDefaultResourceRootPath(options.packageDir);
    files->setWritablePath(engine::defaultDataRoot() + "files/");
    // Start-up order of the search paths.
    files->addSearchPath(files->getWritablePath());
    files->addSearchPath("sdcard");
    files->addSearchPath("md");
    director->setDesignResolutionSize(750, 1334, engine::ResolutionPolicy::FIXED_WIDTH);
    director->setAnimationInterval(1.0 / 60);
    engine::Settings::getInstance();

    std::printf("bne-host: engine started headless\n");
    std::printf("  writable path: %s\n", files->getWritablePath().c_str());
    std::printf("  settings file: %s\n", engine::Settings::getFilePath().c_str());
    std::printf("  search paths:");
    for (const auto& p : files->getSearchPaths()) std::printf(" %s", p.c_str());
    std::printf("\n  design resolution: %.0f x %.0f (fixed width), frame interval 1/%.0f s\n",
                director->getWinSize().width, director->getWinSize().height, 1.0 / director->getAnimationInterval());
    if (options.java) {
        if (!engine::JvmLauncher::start()) {
            std::fprintf(stderr, "bne-host: the JVM did not start\n");
            return 1;
        }
        std::printf("  java: %s\n", engine::JvmLauncher::version().c_str());
    }
    std::fflush(stdout);

    using clock = std::chrono::steady_clock;
    const double interval = director->getAnimationInterval();
    const auto wallStart = clock::now();
    auto next = wallStart;
    while (!g_interrupted && (options.seconds <= 0 || director->getTotalTime() + interval / 2 < options.seconds)) {
        director->mainLoop(static_cast<float>(interval));
        if (!options.fast) {
            next += std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(interval));
            std::this_thread::sleep_until(next);
        }
    }
    double wall = std::chrono::duration<double>(clock::now() - wallStart).count();
    std::printf("bne-host: ran %llu frames, %.3f s simulated in %.3f s%s%s\n",
                static_cast<unsigned long long>(director->getTotalFrames()), director->getTotalTime(), wall,
                options.fast ? " (fast)" : "", g_interrupted ? ", interrupted" : "");

    engine::Director::destroyInstance();
    engine::Settings::destroyInstance();
    engine::FileUtils::destroyInstance();
    return 0;
}
