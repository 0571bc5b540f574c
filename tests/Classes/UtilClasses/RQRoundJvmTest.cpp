// The install identifier: asked of the activity, reported from a Java thread and delivered on
// the main thread, in order.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "JvmTest.h"
#include "UtilClasses/AppActivityAndroid.h"
#include "UtilClasses/RQRound.h"
#include "engine/MainThread.h"

using bnetest::StandIns;
using engine::test::runFrames;

namespace {

struct Identifiers : RQRoundDelegate {
    std::vector<std::string> received;
    bool offMainThread = false;
    void didCompleteLoadingForRQID(const std::string& rqid) override {
        received.push_back(rqid);
        offMainThread |= !engine::isMainThread();
    }
};

class RQRoundJvmTest : public bnetest::JvmTest {
protected:
    void TearDown() override {
        RQRound::getInstance()->createRQID(nullptr); // the delegates here are the test's
        JvmTest::TearDown();
    }

    static void report(const std::string& rqid) {
        auto activity = AppActivityAndroid::getInstance();
        auto call = bnetest::JavaThreadCall::start("rqid", AppActivityAndroid::CLASS_NAME, "didCompleteLoadingForRQID",
                                                   {rqid}, activity.get());
        call.wait();
        EXPECT_EQ(call.error(), "");
    }
};

} // namespace

TEST_F(RQRoundJvmTest, ReportsReachTheDelegateInOrderOnTheMainThread) {
    Identifiers ids;
    RQRound::getInstance()->createRQID(&ids);
    EXPECT_EQ(StandIns::calls("AppActivity.createRQID").size(), 1u);

    report("rq-1");
    report("rq-2 名前");
    EXPECT_TRUE(ids.received.empty()) << "nothing reaches the delegate on the Java thread";
    runFrames(1);
    EXPECT_EQ(ids.received, (std::vector<std::string>{"rq-1", "rq-2 名前"}));
    EXPECT_FALSE(ids.offMainThread);

    // The delegate stays until the next request.
    report("rq-3");
    runFrames(1);
    EXPECT_EQ(ids.received.size(), 3u);
}

TEST_F(RQRoundJvmTest, ANewRequestTakesOverAndWithoutADelegateReportsAreDropped) {
    Identifiers first, second;
    RQRound::getInstance()->createRQID(&first);
    report("old");
    RQRound::getInstance()->createRQID(&second);
    runFrames(1);
    EXPECT_TRUE(first.received.empty()) << "delivered to the delegate of its arrival on the main thread";
    EXPECT_EQ(second.received, std::vector<std::string>{"old"});

    RQRound::getInstance()->createRQID(nullptr);
    report("dropped");
    runFrames(1);
    EXPECT_EQ(second.received.size(), 1u);
    EXPECT_EQ(StandIns::calls("AppActivity.createRQID").size(), 3u);
}
