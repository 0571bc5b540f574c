/*
 * Runs command lines through host::parseOptions and checks the options it fills in or the reason
 * it gives for refusing. The parse helper adds the program name and returns result, options and
 * error text as one value, so a test needs a single call per command line.
 */
#include <gtest/gtest.h>

#include <vector>

#include "contentpack/ContentPack.h"
#include "host/Options.h"

using host::Options;

namespace {

struct Parsed {
    bool ok;
    Options options;
    std::string error;
};

Parsed parse(std::vector<const char*> args) {
    // Takes the place of argv[0]. Unlike main's argv, the array has no null pointer after its last
    // element, so the count alone marks the end.
    args.insert(args.begin(), "bne-host");
    Parsed p;
    p.ok = host::parseOptions(static_cast<int>(args.size()), args.data(), p.options, p.error);
    return p;
}

} // namespace

TEST(OptionsTest, DefaultsRunTheRoadAgainstTheDouble) {
    Parsed p = parse({});
    ASSERT_TRUE(p.ok);
    EXPECT_EQ(p.options.seconds, 0);
    EXPECT_FALSE(p.options.fast);
    EXPECT_TRUE(p.options.serverUrl.empty());
    EXPECT_EQ(p.options.contentDir, contentpack::kContentDir);
    EXPECT_EQ(p.options.cacheDir, host::defaultCacheDir());
}

TEST(OptionsTest, EachOptionTakesItsValue) {
    // --fast and --java take no value, so the word after each must be read as the next option.
    Parsed p = parse({"--seconds", "2.5", "--fast", "--java", "--data", "/d", "--package", "/p", "--server",
                      "https://example.invalid/base//", "--content", "/c", "--cache", "/k"});
    ASSERT_TRUE(p.ok) << p.error;
    EXPECT_EQ(p.options.seconds, 2.5);
    EXPECT_TRUE(p.options.fast);
    EXPECT_TRUE(p.options.java);
    EXPECT_EQ(p.options.dataDir, "/d");
    EXPECT_EQ(p.options.packageDir, "/p");
    EXPECT_EQ(p.options.serverUrl, "https://example.invalid/base") << "the API base, without a trailing slash";
    EXPECT_EQ(p.options.contentDir, "/c");
    EXPECT_EQ(p.options.cacheDir, "/k");
}

TEST(OptionsTest, MalformedCommandLinesAreRefusedWithTheReason) {
    struct Case {
        std::vector<const char*> args;
        std::string error;
    };
    // A bare strtod would accept inf and read 3 out of 3x, so these rows need stricter checks than
    // a conversion.
    for (const Case& c : std::vector<Case>{
             {{"--seconds"}, "--seconds needs a value"},
             {{"--seconds", "soon"}, "--seconds needs a number"},
             {{"--seconds", "-1"}, "--seconds needs a number"},
             {{"--seconds", "inf"}, "--seconds needs a number"},
             {{"--seconds", "3x"}, "--seconds needs a number"},
             {{"--data", ""}, "--data needs a value"},
             {{"--cache"}, "--cache needs a value"},
             {{"--server", "ftp://127.0.0.1/"}, "--server needs an http:// or https:// URL"},
             {{"--server", "127.0.0.1:8080"}, "--server needs an http:// or https:// URL"},
             {{"--speed"}, "unknown argument --speed"},
         }) {
        Parsed p = parse(c.args);
        EXPECT_FALSE(p.ok) << c.args.front();
        // rfind from position 0 matches only at the start, so the message may go on after the
        // expected text.
        EXPECT_EQ(p.error.rfind(c.error, 0), 0u) << p.error;
    }
}
