// The opening movie over the activity stand-in: what starts it, and how the end the Java side
// reports from a thread of its own reaches the delegate, on the main thread, and only while its
// player lives.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameServerTest.h"
#include "JvmTest.h"
#include "UtilClasses/AppActivityAndroid.h"
#include "UtilClasses/VideoPlayer.h"
#include "engine/Director.h"
#include "engine/MainThread.h"

using bnetest::JavaValue;
using bnetest::StandIns;
using engine::test::runFrames;

namespace {

constexpr const char* kMovie = "video/opening.mp4";

struct Ends : VideoPlayerDelegate {
    std::vector<int> statuses;
    bool offMainThread = false;
    void didFinishVideo(VideoPlayerStatus::PlayedStatus status) override {
        statuses.push_back(status);
        offMainThread |= !engine::isMainThread();
    }
};

class VideoPlayerJvmTest : public bnetest::JvmTest {
protected:
    // A player kept by the test alone (the frame's pool has let go of it): it is destroyed when
    // the test releases it.
    static VideoPlayer* keptPlayer(Ends* ends) {
        VideoPlayer* player = VideoPlayer::create(kMovie, ends);
        player->retain();
        runFrames(1);
        return player;
    }

    // The Java side reports the end from a thread of its own; nothing is reached there.
    static void report(const std::string& result, const Ends* ends = nullptr) {
        size_t before = ends ? ends->statuses.size() : 0;
        auto activity = AppActivityAndroid::getInstance();
        auto call = bnetest::JavaThreadCall::start("movie", AppActivityAndroid::CLASS_NAME, "videoFinished", {result},
                                                   activity.get());
        call.wait();
        EXPECT_EQ(call.error(), "");
        if (ends) {
            EXPECT_EQ(ends->statuses.size(), before) << "the delegate ran on the Java thread";
        }
    }
};

} // namespace

TEST_F(VideoPlayerJvmTest, PlayStartsTheMovieActivityAndTheSkipButtonStillReachesIt) {
    Ends ends;
    VideoPlayer* player = keptPlayer(&ends);
    player->play();
    auto started = StandIns::calls("AppActivity.startVideoPlayerActivity");
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].args, std::vector<JavaValue>{kMovie});

    runFrames(3); // the platform player lives on with its player
    player->showSkipButton();
    player->hideSkipButton();
    EXPECT_EQ(StandIns::calls("AppActivity.showSkipButtonOnMovie").size(), 1u);
    EXPECT_EQ(StandIns::calls("AppActivity.hideSkipButtonOnMovie").size(), 1u);
    player->release();
}

TEST_F(VideoPlayerJvmTest, AMovieGivenALengthEndsByItselfOnTheEnginesClock) {
    StandIns::answer("AppActivity.movieSeconds", 2.0);
    Ends ends;
    VideoPlayer* player = keptPlayer(&ends);
    auto* director = engine::Director::getInstance();
    const double start = director->getTotalTime();
    player->play();
    ASSERT_TRUE(bnetest::runUntilAnswered([&] { return !ends.statuses.empty(); }, 10));
    const double played = director->getTotalTime() - start;
    EXPECT_GE(played, 2.0);
    EXPECT_LT(played, 3.0);
    EXPECT_EQ(ends.statuses, std::vector<int>{VideoPlayerStatus::SUCCESS});
    EXPECT_FALSE(ends.offMainThread);
    player->release();
}

TEST_F(VideoPlayerJvmTest, OnlyExactlySuccessIsSuccessAndTheEndArrivesOnTheMainThread) {
    const std::pair<std::string, int> cases[] = {
        {"success", VideoPlayerStatus::SUCCESS}, {"Success", VideoPlayerStatus::FAILED},
        {"SUCCESS", VideoPlayerStatus::FAILED},  {"", VideoPlayerStatus::FAILED},
        {"success ", VideoPlayerStatus::FAILED}, {"skipped", VideoPlayerStatus::FAILED},
    };
    Ends ends;
    VideoPlayer* player = keptPlayer(&ends);
    player->play();
    std::vector<int> expected;
    for (const auto& [result, status] : cases) {
        report(result, &ends);
        runFrames(1);
        expected.push_back(status);
        EXPECT_EQ(ends.statuses, expected) << result;
    }
    EXPECT_FALSE(ends.offMainThread);
    player->release();
}

TEST_F(VideoPlayerJvmTest, AnEndReportedAfterThePlayerIsGoneReachesNothing) {
    // Gone before the report.
    Ends first;
    VideoPlayer* player = keptPlayer(&first);
    player->play();
    player->release();
    report("success");
    runFrames(1);
    EXPECT_TRUE(first.statuses.empty());

    // Gone after the report was posted, before the main thread took it.
    Ends second;
    player = keptPlayer(&second);
    player->play();
    report("success", &second);
    player->release();
    runFrames(1);
    EXPECT_TRUE(second.statuses.empty());

    // A player that never played is no receiver.
    Ends third;
    player = keptPlayer(&third);
    report("success");
    runFrames(1);
    EXPECT_TRUE(third.statuses.empty());
    player->release();
}

TEST_F(VideoPlayerJvmTest, TheLastPlayerStartedReceivesTheEnd) {
    Ends first, second;
    VideoPlayer* a = keptPlayer(&first);
    VideoPlayer* b = keptPlayer(&second);
    a->play();
    b->play();
    a->release(); // not the receiver: b stays one
    report("success");
    runFrames(1);
    EXPECT_TRUE(first.statuses.empty());
    EXPECT_EQ(second.statuses, std::vector<int>{VideoPlayerStatus::SUCCESS});

    // Without a delegate the end is heard and dropped.
    VideoPlayer* quiet = keptPlayer(nullptr);
    quiet->play();
    report("success");
    runFrames(1);
    EXPECT_EQ(second.statuses.size(), 1u);
    quiet->release();
    b->release();
}
