/*
 * Checks the 16-byte keys and IV that YfSecurity hands out, its masking, and the overrides that
 * replace a value until they are cleared. The overrides are static state shared by all tests, so
 * every test runs in a fixture that clears them at its end. Tests that go over several keys read
 * them through get(), which maps a KeyType to its getter.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "UtilClasses/CommonUtility.h"
#include "UtilClasses/YfSecurity.h"

using Key = YfSecurity::KeyType;

namespace {

class YfSecurityTest : public ::testing::Test {
protected:
    // Runs after a failed ASSERT too, so an override left in place there does not reach the next
    // test.
    void TearDown() override { YfSecurity::clearOverrides(); }
};

std::string get(Key key) {
    switch (key) {
    case Key::ResourceEncryptKey: return YfSecurity::getResourceEncryptKey();
    case Key::ResourceEncryptIV: return YfSecurity::getResourceEncryptIV();
    case Key::ParamEncryptKey: return YfSecurity::getParamEncryptKey();
    case Key::UuidRecoverEncryptKey: return YfSecurity::getUuidRecoverEncryptKey();
    }
    return {};
}

// Has to list each KeyType by hand: one left out is not checked for size or distinctness.
const Key kAll[] = {Key::ResourceEncryptKey, Key::ResourceEncryptIV, Key::ParamEncryptKey, Key::UuidRecoverEncryptKey};

} // namespace

TEST_F(YfSecurityTest, FourDistinctSixteenByteValues) {
    std::set<std::string> seen;
    for (Key key : kAll) {
        const std::string value = get(key);
        EXPECT_EQ(value.size(), 16u);
        EXPECT_EQ(get(key), value); // the same every time
        seen.insert(value);
    }
    // The set drops duplicates, so two equal values would leave 3 here.
    EXPECT_EQ(seen.size(), 4u);
    // Used as a text, the IV must keep all 16 bytes: a zero byte would make it the zero IV.
    EXPECT_EQ(YfSecurity::getResourceEncryptIV().find('\0'), std::string::npos);
}

TEST_F(YfSecurityTest, ExecMaskIsAnExclusiveOrWithOneMask) {
    // Masking twice gives the table back, and zero bytes survive as bytes.
    YfSecurity::Table zeros{};
    // 0 ^ m is m, so masking zeros yields the mask itself.
    const std::string mask = YfSecurity::execMask(zeros);
    ASSERT_EQ(mask.size(), 16u);
    YfSecurity::Table masked{};
    for (size_t i = 0; i < 16; ++i) masked[i] = static_cast<unsigned char>(mask[i]);
    // m ^ m is 0 in every byte.
    EXPECT_EQ(YfSecurity::execMask(masked), std::string(16, '\0'));
}

TEST_F(YfSecurityTest, OverridesReplaceAndClear) {
    const std::string built = YfSecurity::getParamEncryptKey();
    // The explicit length keeps both zero bytes: 1 + 14 + 1 = 16. Without it the string would end
    // at the first one and be empty.
    const std::string other("\0other-param-ke\0", 16);
    ASSERT_TRUE(YfSecurity::overrideKey(Key::ParamEncryptKey, other));
    EXPECT_EQ(YfSecurity::getParamEncryptKey(), other);
    EXPECT_EQ(YfSecurity::getResourceEncryptKey().size(), 16u);

    // The facade picks it up: a round trip under the new key, and not under the built one.
    char* text = nullptr;
    // The 4 bytes are padded to one AES block. The 16 returned counts encrypted bytes, not the
    // base64 text, which takes 24 characters for them.
    ASSERT_EQ(
        CommonUtility::encryptToBase64ByAES(YfSecurity::getParamEncryptKey(), "0123456789abcdef", 4, "uuid", text), 16);
    char* plain = nullptr;
    EXPECT_EQ(CommonUtility::decryptFromBase64ByAES(other, "0123456789abcdef", 0, text, plain), 4);
    EXPECT_EQ(std::string(plain, 4), "uuid");
    std::free(plain);
    // Keeps the second free from releasing the first buffer again if the next call fails without
    // setting plain.
    plain = nullptr;
    const int wrong = CommonUtility::decryptFromBase64ByAES(built, "0123456789abcdef", 0, text, plain);
    // Under a wrong key the padding can still look valid by chance, so other text passes as well
    // as an error. The sign is tested first because a negative length must not reach std::string.
    EXPECT_TRUE(wrong < 0 || std::string(plain, wrong) != "uuid");
    std::free(plain);
    std::free(text);

    YfSecurity::clearOverrides();
    EXPECT_EQ(YfSecurity::getParamEncryptKey(), built);
}

TEST_F(YfSecurityTest, OverridesMustFit) {
    struct Case {
        const char* name;
        Key key;
        std::string value;
        bool accepted;
    };
    // The IV with a zero byte is 8 + 1 + 7 = 16 long, so it is refused for its content and not its
    // size. The same byte is allowed in a key.
    const Case cases[] = {
        {"15 bytes", Key::ResourceEncryptKey, std::string(15, 'k'), false},
        {"17 bytes", Key::ParamEncryptKey, std::string(17, 'k'), false},
        {"empty", Key::UuidRecoverEncryptKey, "", false},
        {"an IV with a zero byte", Key::ResourceEncryptIV, std::string("iv-with-\0-inside", 16), false},
        {"a key with zero bytes", Key::ResourceEncryptKey, std::string(16, '\0'), true},
        {"a printable IV", Key::ResourceEncryptIV, "0123456789abcdef", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string before = get(c.key);
        EXPECT_EQ(YfSecurity::overrideKey(c.key, c.value), c.accepted);
        // A refused override must leave the earlier value in force.
        EXPECT_EQ(get(c.key), c.accepted ? c.value : before);
        YfSecurity::clearOverrides();
    }
}

TEST_F(YfSecurityTest, ReadsWhileAnotherThreadOverrides) {
    // Read before the threads start, while no override is set.
    const std::string built = YfSecurity::getResourceEncryptKey();
    const std::string other(16, 'o');
    std::atomic<bool> stop{false};
    std::atomic<int> bad{0};
    std::vector<std::thread> readers;
    readers.reserve(4);
    for (int i = 0; i < 4; ++i) {
        readers.emplace_back([&] {
            while (!stop.load()) {
                const std::string key = YfSecurity::getResourceEncryptKey();
                // A read may see either value whole; a mixture of the two counts as bad.
                if (key != built && key != other) ++bad;
            }
        });
    }
    for (int i = 0; i < 2000; ++i) {
        YfSecurity::overrideKey(Key::ResourceEncryptKey, other);
        YfSecurity::clearOverrides();
    }
    // Must come before the joins, or the readers would loop forever.
    stop = true;
    for (auto& reader : readers) reader.join();
    EXPECT_EQ(bad.load(), 0);
}
