// bne-host: runs the native core on the desktop, headless, along its road (start-up exchange
// with the game server, manifest, downloads), and prints what it did.

#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "Options.h"
#include "Road.h"
#include "Transcript.h"

#if defined(__SANITIZE_ADDRESS__)
// The JVM handles its own signals, and LeakSanitizer cannot run beside it: the options the
// tests set for their JVM runs, unless the environment names others.
extern "C" const char* __asan_default_options() { return "handle_segv=0:detect_leaks=0"; }
#endif

namespace {

std::atomic<bool> g_interrupted{false};

void onSignal(int) { g_interrupted = true; }

} // namespace

int main(int argc, char** argv) {
    host::Options options;
    std::string error;
    if (!host::parseOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "bne-host: %s\n%s", error.c_str(), host::usage());
        return 2;
    }
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    std::srand(static_cast<unsigned>(std::time(nullptr)));

    host::Transcript transcript(stdout, isatty(STDOUT_FILENO) == 1);
    host::Road road(options, transcript);
    return road.run(&g_interrupted);
}
