/*
 * Turns the arguments of bne-host into an Options value, and holds the usage text. parseOptions
 * first puts the defaults in place, the cache folder from defaultCacheDir among them, then walks
 * the arguments once from left to right, so a repeated option keeps its last value. The first bad
 * argument ends the walk with false and a reason in error; the options may then be half filled,
 * even with the refused value.
 */
#include "Options.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "contentpack/ContentPack.h"

namespace host {

std::string defaultCacheDir() {
    // A value that does not begin with a slash counts as unset, the empty one included: with
    // XDG_CACHE_HOME=cache and HOME=/home/u the result is /home/u/.cache/bne-host.
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg == '/') return std::string(xdg) + "/bne-host";
    if (const char* home = std::getenv("HOME"); home && *home == '/') return std::string(home) + "/.cache/bne-host";
    return {};
}

bool parseOptions(int argc, const char* const* argv, Options& o, std::string& error) {
    o = Options{};
    o.contentDir = contentpack::kContentDir;
    o.cacheDir = defaultCacheDir();
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the argument after the option and moves i past it, or the loop would read the
        // value as the next option. A missing or empty argument gives false and leaves out
        // untouched.
        auto value = [&](std::string& out) {
            if (i + 1 >= argc || argv[i + 1][0] == '\0') {
                error = a + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string text;
        if (a == "--fast") {
            o.fast = true;
        } else if (a == "--java") {
            o.java = true;
        } else if (a == "--new-player") {
            o.newPlayer = true;
        } else if (a == "--seconds") {
            if (!value(text)) return false;
            char* end = nullptr;
            errno = 0;
            o.seconds = std::strtod(text.c_str(), &end);
            // strtod leaves end at the first character it cannot use, so "5s" fails on *end while
            // "1e3" passes as 1000. It also reads "inf" and "nan", which isfinite turns away.
            // errno reports a range error only because it was cleared before the call.
            if (errno || *end || !std::isfinite(o.seconds) || o.seconds < 0) {
                error = "--seconds needs a number of seconds, 0 or more";
                return false;
            }
        } else if (a == "--data") {
            if (!value(o.dataDir)) return false;
        } else if (a == "--package") {
            if (!value(o.packageDir)) return false;
        } else if (a == "--content") {
            if (!value(o.contentDir)) return false;
        } else if (a == "--cache") {
            if (!value(o.cacheDir)) return false;
        } else if (a == "--script") {
            if (!value(o.scriptFile)) return false;
        } else if (a == "--server") {
            if (!value(o.serverUrl)) return false;
            if (o.serverUrl.rfind("http://", 0) != 0 && o.serverUrl.rfind("https://", 0) != 0) {
                error = "--server needs an http:// or https:// URL";
                return false;
            }
            while (!o.serverUrl.empty() && o.serverUrl.back() == '/') o.serverUrl.pop_back();
        } else {
            error = "unknown argument " + a;
            return false;
        }
    }
    return true;
}

const char* usage() {
    return "usage: bne-host [--seconds N] [--fast] [--java] [--data DIR] [--package DIR]\n"
           "                [--server URL | --content DIR] [--cache DIR] [--script FILE] [--new-player]\n"
           "  --seconds N    stop after N simulated seconds (default 0: when the road ends)\n"
           "  --fast         run the simulated clock as fast as possible instead of in real time\n"
           "  --java         print the version of the JVM running the Java stand-ins\n"
           "  --data DIR     the application's data folder (writable files and settings)\n"
           "  --package DIR  the application package (read-only resources)\n"
           "  --server URL   talk to this game server instead of the in-process double\n"
           "  --content DIR  the sources of the sample pack the in-process double serves\n"
           "  --cache DIR    where the built sample pack is kept for the next run (default\n"
           "                 $XDG_CACHE_HOME/bne-host or ~/.cache/bne-host)\n"
           "  --script FILE  the player's steps, one a line: wait N, tap X Y, tap PATH, back,\n"
           "                 type TEXT, choose N, call URL, settings N, quit\n"
           "  --new-player   the device of a new player: the double gives him no nickname and the\n"
           "                 tutorial ahead; he registers a nickname (a \"type\" step's, else 小雪)\n";
}

} // namespace host
