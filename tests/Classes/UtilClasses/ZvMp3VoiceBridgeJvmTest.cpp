// The exports the Java voice classes call: player reports that reach their delegate on the main
// thread (and nothing once the handle or delegate is gone), the pre-download's callback run
// once, and the decryption of voice data within the arrays' bounds.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EvpOracle.h"
#include "JvmTest.h"
#include "UtilClasses/UserConfig.h"
#include "UtilClasses/YfSecurity.h"
#include "UtilClasses/ZVVoiceManager.h"
#include "VoiceFixtures.h"
#include "engine/MainThread.h"
#include "jni/JniHelper.h"

using bnetest::StandIns;
using engine::JniHelper;
using engine::test::runFrames;

extern "C" {
JNIEXPORT void JNICALL Java_org_brivel_nativeengine_voice_ZvVoicePlayerDelegate_onReadyToPlayNative(JNIEnv*, jclass,
                                                                                                    jlong, jlong,
                                                                                                    jboolean);
JNIEXPORT void JNICALL Java_org_brivel_nativeengine_voice_ZvVoicePlayerDelegate_onDownloadFinishedNative(JNIEnv*,
                                                                                                         jclass, jlong,
                                                                                                         jboolean);
}

namespace {

constexpr const char* kReports = "org/brivel/nativeengine/voice/ZvVoicePlayerDelegate";
constexpr const char* kDecryptor = "org/brivel/nativeengine/voice/ZvVoiceDecryptor";

class ZvMp3VoiceBridgeJvmTest : public bnetest::JvmTest {
protected:
    void SetUp() override {
        JvmTest::SetUp();
        // Handles with a Java player that never loads anything.
        UserConfig::getInstance()->setVoiceSound(false);
    }
    static ZVVoiceManager* voices() { return ZVVoiceManager::getInstance(); }

    // A report as the Java player sends it, from a thread of its own.
    static void report(const char* method, int64_t player, int64_t delegate) {
        auto call = bnetest::JavaThreadCall::start("voice-player", kReports, method, {player, delegate});
        call.wait();
        EXPECT_EQ(call.error(), "") << method;
    }
    static void readyByte(int64_t player, int64_t delegate, jboolean ready) {
        bnetest::runOnJavaThread("voice-player", [=] {
            Java_org_brivel_nativeengine_voice_ZvVoicePlayerDelegate_onReadyToPlayNative(JniHelper::getEnv(), nullptr,
                                                                                         player, delegate, ready);
        }).wait();
    }

    bnetest::RecordingVoiceDelegate _delegate;
};

} // namespace

TEST_F(ZvMp3VoiceBridgeJvmTest, ReportsReachTheDelegateOnTheMainThreadInTheirOrder) {
    ZVVoicePlayer* player = voices()->prepare("a", "", &_delegate);
    _delegate.clear();
    const int64_t id = player->getHandle();
    const int64_t delegate = player->getDelegateHandle();
    readyByte(id, delegate, 1);
    report("willStartPlayingNative", id, delegate);
    report("onPlaybackFinishedNative", id, delegate);
    report("didFailToPrepareNative", id, delegate);
    EXPECT_EQ(_delegate.count(), 0u) << "nothing runs on the Java thread";
    runFrames(1);
    EXPECT_EQ(_delegate.kinds(), (std::vector<std::string>{"ready", "start", "finish", "fail"}));
    for (const auto& r : _delegate.reports()) {
        EXPECT_TRUE(r.onMainThread) << r.kind;
        EXPECT_EQ(r.player, player);
    }
}

TEST_F(ZvMp3VoiceBridgeJvmTest, ReadyIsTrueOnlyForTheByteOne) {
    ZVVoicePlayer* player = voices()->prepare("a", "", &_delegate);
    _delegate.clear();
    for (jboolean ready : {jboolean{1}, jboolean{0}, jboolean{2}, jboolean{255}})
        readyByte(player->getHandle(), player->getDelegateHandle(), ready);
    runFrames(1);
    EXPECT_EQ(_delegate.kinds(), (std::vector<std::string>{"ready", "not ready", "not ready", "not ready"}));
}

TEST_F(ZvMp3VoiceBridgeJvmTest, ReportsForIdsThatNameNothingDoNothing) {
    ZVVoicePlayer* player = voices()->prepare("a", "", &_delegate);
    ZVVoicePlayer* other = voices()->prepare("b", "", &_delegate);
    _delegate.clear();
    const int64_t id = player->getHandle();
    const int64_t delegate = player->getDelegateHandle();
    const int64_t otherDelegate = other->getDelegateHandle();
    // No delegate, an unknown id, another player's delegate.
    report("onPlaybackFinishedNative", id, 0);
    report("onPlaybackFinishedNative", 0, delegate);
    report("onPlaybackFinishedNative", id + 1000, delegate);
    report("onPlaybackFinishedNative", id, otherDelegate);
    // Posted before the release, delivered after it.
    report("onPlaybackFinishedNative", id, delegate);
    voices()->releaseHandle(player);
    // A detached delegate.
    voices()->unsetDelegate(other);
    report("onPlaybackFinishedNative", other->getHandle(), otherDelegate);
    runFrames(2);
    EXPECT_EQ(_delegate.kinds(), std::vector<std::string>{});
    acceptJvmOutput();
}

TEST_F(ZvMp3VoiceBridgeJvmTest, APreDownloadCallbackRunsOnceOnTheJavaThread) {
    StandIns::fail("PumoMp3VoiceWrapper.fetchMultipleFiles", "the test answers itself");
    std::vector<bool> results;
    bool offMain = false;
    voices()->fetchVoices({"a", "", "b"}, [&](bool ok) {
        results.push_back(ok);
        offMain = !engine::isMainThread();
    });
    auto calls = StandIns::calls("PumoMp3VoiceWrapper.fetchMultipleFiles");
    ASSERT_EQ(calls.size(), 1u);
    ASSERT_EQ(calls[0].args.size(), 2u);
    EXPECT_EQ(std::get<std::vector<std::string>>(calls[0].args[0]), (std::vector<std::string>{"a", "", "b"}));
    const int64_t id = std::get<int64_t>(calls[0].args[1]);
    EXPECT_NE(id, 0);

    auto answer = [](int64_t callback, bool ok) {
        auto call = bnetest::JavaThreadCall::start("voice-fetch", kReports, "onDownloadFinishedNative", {callback, ok});
        call.wait();
        EXPECT_EQ(call.error(), "");
    };
    answer(id, true);
    EXPECT_EQ(results, std::vector<bool>{true});
    EXPECT_TRUE(offMain);
    // A second answer, and 0, find nothing.
    answer(id, false);
    answer(0, false);
    EXPECT_EQ(results, std::vector<bool>{true});

    // Only the byte 1 is true.
    std::vector<bool> second;
    voices()->fetchVoices({"c"}, [&](bool ok) { second.push_back(ok); });
    const int64_t next = std::get<int64_t>(StandIns::calls("PumoMp3VoiceWrapper.fetchMultipleFiles").back().args[1]);
    bnetest::runOnJavaThread("voice-fetch", [next] {
        Java_org_brivel_nativeengine_voice_ZvVoicePlayerDelegate_onDownloadFinishedNative(JniHelper::getEnv(), nullptr,
                                                                                          next, 2);
    }).wait();
    EXPECT_EQ(second, std::vector<bool>{false});
    acceptJvmOutput();
}

TEST_F(ZvMp3VoiceBridgeJvmTest, DecryptStaysWithinBothArraysAndWholeBlocks) {
    const std::string key = YfSecurity::getResourceEncryptKey();
    const std::string iv = YfSecurity::getResourceEncryptIV();
    const std::string plain = "voice data of 27 bytes long"; // 27 bytes: two blocks with padding
    const std::string cipher = bnetest::evpCbc(true, key, iv, plain, true);
    ASSERT_EQ(cipher.size(), 32u);
    const std::string padded = bnetest::evpCbc(false, key, iv, cipher, false);
    const std::vector<uint8_t> cipherBytes(cipher.begin(), cipher.end());
    const std::vector<uint8_t> paddedBytes(padded.begin(), padded.end());
    const std::vector<uint8_t> firstBlock(paddedBytes.begin(), paddedBytes.begin() + 16);

    const struct {
        const char* what;
        std::vector<uint8_t> source;
        size_t destination;
        int size;
        std::vector<uint8_t> expected; // the destination afterwards; the rest stays 0xEE
    } cases[] = {
        {"32 in, 32 out, padding included", cipherBytes, 32, 32, paddedBytes},
        {"a size above both arrays", cipherBytes, 32, 4096, paddedBytes},
        {"a size above the destination", cipherBytes, 16, 32, firstBlock},
        {"a size above the source", std::vector<uint8_t>(cipherBytes.begin(), cipherBytes.begin() + 16), 32, 32,
         firstBlock},
        {"a size of 15", cipherBytes, 32, 15, {}},
        {"a size of 31 after clamping",
         std::vector<uint8_t>(cipherBytes.begin(), cipherBytes.begin() + 31),
         32,
         32,
         {}},
        {"a size of 0", cipherBytes, 32, 0, {}},
        {"a negative size", cipherBytes, 32, -16, {}},
    };
    for (const auto& c : cases) {
        JNIEnv* env = JniHelper::getEnv();
        auto source = JniHelper::newByteArray(env, c.source);
        auto destination = JniHelper::newByteArray(env, std::vector<uint8_t>(c.destination, 0xEE));
        JniHelper::callStaticMethod(kDecryptor, "decrypt", "([B[BI)V", source, destination, c.size);
        std::vector<uint8_t> written = JniHelper::toBytes(env, destination.get());
        std::vector<uint8_t> expected = c.expected;
        expected.resize(c.destination, 0xEE);
        EXPECT_EQ(written, expected) << c.what;
    }
    // Null arrays.
    JniHelper::callStaticMethod(kDecryptor, "decrypt", "([B[BI)V", nullptr, nullptr, 16);
    EXPECT_FALSE(JniHelper::getEnv()->ExceptionCheck());
}
