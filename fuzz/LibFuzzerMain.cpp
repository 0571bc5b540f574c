// libFuzzer's entry points for an executable that holds exactly one target.

#include <cstdio>
#include <cstdlib>

#include "FuzzTarget.h"

namespace {

// The static initializer runs on the first call only, so the count is checked once and later
// inputs reuse the pointer. Zero targets abort just as two do, before front() is reached.
const bnefuzz::Target& theTarget() {
    static const bnefuzz::Target* target = [] {
        if (bnefuzz::targets().size() != 1) {
            std::fprintf(stderr, "a fuzzer executable must hold exactly one target\n");
            std::abort();
        }
        return &bnefuzz::targets().front();
    }();
    return *target;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (theTarget().setUp) theTarget().setUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    theTarget().run(data, size);
    return 0;
}
