// The voice-use agreement: the Java side is handed an id for the callback, and its answer from a
// Java thread runs the callback once, on the main thread.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "JvmTest.h"
#include "UtilClasses/ZVAgreementDialog.h"
#include "engine/MainThread.h"
#include "jni/JniHelper.h"

using bnetest::JavaValue;
using bnetest::StandIns;
using engine::test::runFrames;

extern "C" JNIEXPORT void JNICALL Java_org_brivel_nativeengine_AppActivity_nativeAgreementCallback(JNIEnv*, jclass,
                                                                                                   jlong, jboolean);

namespace {

constexpr const char* kActivity = "org/brivel/nativeengine/AppActivity";

class ZVAgreementDialogJvmTest : public bnetest::JvmTest {
protected:
    struct Answers {
        std::vector<bool> agreed;
        bool offMainThread = false;
    };

    // Shows the dialog; the id the Java side was handed.
    static int64_t show(Answers& answers) {
        ZVAgreementDialog::showAgreementDialog(std::make_unique<ZVAgreementDialog::Callback>([&answers](bool agreed) {
            answers.agreed.push_back(agreed);
            answers.offMainThread |= !engine::isMainThread();
        }));
        auto calls = StandIns::calls("AppActivity.showAgreementDialog");
        if (calls.empty() || calls.back().args.size() != 1) return 0;
        const auto* id = std::get_if<int64_t>(&calls.back().args[0]);
        return id ? *id : 0;
    }

    // The Java side's answer through its native method, from a thread of its own.
    static void answer(int64_t id, bool agreed) {
        auto call = bnetest::JavaThreadCall::start("agreement", kActivity, "nativeAgreementCallback", {id, agreed});
        call.wait();
        EXPECT_EQ(call.error(), "");
    }

    // The same with any byte for the boolean, as a raw JNI caller could pass it.
    static void answerByte(int64_t id, jboolean agreed) {
        bnetest::runOnJavaThread("agreement", [id, agreed] {
            Java_org_brivel_nativeengine_AppActivity_nativeAgreementCallback(engine::JniHelper::getEnv(), nullptr, id,
                                                                             agreed);
        }).wait();
    }
};

} // namespace

TEST_F(ZVAgreementDialogJvmTest, TheAnswerRunsTheCallbackOnceOnTheMainThread) {
    Answers answers;
    const int64_t id = show(answers);
    ASSERT_NE(id, 0);
    answer(id, true);
    EXPECT_TRUE(answers.agreed.empty()) << "nothing runs on the Java thread";
    runFrames(1);
    EXPECT_EQ(answers.agreed, std::vector<bool>{true});
    EXPECT_FALSE(answers.offMainThread);

    // A second answer finds nothing.
    answer(id, false);
    runFrames(1);
    EXPECT_EQ(answers.agreed, std::vector<bool>{true});
    EXPECT_EQ(ZVAgreementDialog::takeCallback(id), nullptr);
}

TEST_F(ZVAgreementDialogJvmTest, OnlyTheByteOneMeansAgreed) {
    const std::pair<jboolean, bool> cases[] = {{1, true}, {0, false}, {2, false}, {255, false}};
    for (const auto& [byte, agreed] : cases) {
        SCOPED_TRACE(int(byte));
        Answers answers;
        const int64_t id = show(answers);
        answerByte(id, byte);
        runFrames(1);
        EXPECT_EQ(answers.agreed, std::vector<bool>{agreed});
    }
}

TEST_F(ZVAgreementDialogJvmTest, UnknownIdsAndZeroDoNothing) {
    Answers first, second;
    const int64_t a = show(first);
    const int64_t b = show(second);
    EXPECT_NE(a, b);
    for (int64_t forged : {int64_t{0}, a + b + 1000, int64_t{-1}, int64_t{INT64_MAX}}) answer(forged, true);
    runFrames(1);
    EXPECT_TRUE(first.agreed.empty());
    EXPECT_TRUE(second.agreed.empty());

    // The dialogs still wait for their own answers, in any order.
    answer(b, false);
    answer(a, true);
    runFrames(1);
    EXPECT_EQ(first.agreed, std::vector<bool>{true});
    EXPECT_EQ(second.agreed, std::vector<bool>{false});
}
