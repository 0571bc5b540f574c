// Every fuzz target over its seeds and over the inputs that once broke it. A broken check or a
// sanitizer report aborts this binary, naming the input.

#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <string>

#include "FuzzTarget.h"

namespace bnefuzz {
void PrintTo(const Target& target, std::ostream* out) { *out << target.name; }
} // namespace bnefuzz

namespace {

std::string fuzzFolder() {
    const char* source = std::getenv("BNE_SOURCE_DIR");
    return std::string(source ? source : ".") + "/fuzz/";
}

class FuzzReplayTest : public ::testing::TestWithParam<bnefuzz::Target> {};

std::string targetName(const ::testing::TestParamInfo<bnefuzz::Target>& info) { return info.param.name; }

} // namespace

TEST_P(FuzzReplayTest, SeedsAndRegressionsRunClean) {
    const bnefuzz::Target& target = GetParam();
    if (target.setUp) target.setUp();
    // A target without seeds would be fuzzed from nothing, and its folder name is probably wrong.
    EXPECT_GT(bnefuzz::replay(target, fuzzFolder() + "corpus/" + target.name), 0u);
    bnefuzz::replay(target, fuzzFolder() + "regressions/" + target.name);
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzReplayTest, ::testing::ValuesIn(bnefuzz::targets()), targetName);
