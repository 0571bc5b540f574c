#pragma once
// The command line of bne-host.

#include <string>

namespace host {

struct Options {
    double seconds = 0;     // simulated seconds at most; 0: until the road ends
    bool fast = false;      // the simulated clock as fast as it goes, not in real time
    bool java = false;      // print the JVM's version
    std::string dataDir;    // the application's data folder; empty: the default
    std::string packageDir; // the read-only package root; empty: the current folder
    std::string serverUrl;  // another game server; empty: the double, in-process
    std::string contentDir; // the sample pack's sources for the in-process double
    std::string cacheDir;   // where the built sample pack is kept between runs; empty: not kept
    std::string scriptFile; // the player's steps (see Script.h); empty: the host's own reading
    bool newPlayer = false; // report the new player's device id: no nickname, the tutorial ahead
};

// The folder bne-host keeps its cache in: $XDG_CACHE_HOME/bne-host, else ~/.cache/bne-host;
// empty when neither is set.
std::string defaultCacheDir();

// False with the reason for a malformed command line.
bool parseOptions(int argc, const char* const* argv, Options& options, std::string& error);
const char* usage();

} // namespace host
