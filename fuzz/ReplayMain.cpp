// The entry of a target built without libFuzzer: runs it over the files and folders given,
// so that a crash input can be reproduced (and debugged) with the normal compiler.

#include <cstdio>

#include "FuzzTarget.h"

int main(int argc, char** argv) {
    if (bnefuzz::targets().size() != 1 || argc < 2) {
        std::fprintf(stderr, "usage: %s FILE-OR-FOLDER...\n", argv[0]);
        return 2;
    }
    const bnefuzz::Target& target = bnefuzz::targets().front();
    if (target.setUp) target.setUp();
    size_t count = 0;
    for (int i = 1; i < argc; ++i) count += bnefuzz::replay(target, argv[i]);
    std::printf("%s: %zu inputs replayed\n", target.name, count);
    return 0;
}
