// The voice timing screen's reports to the debug report server (the double on 127.0.0.1):
// the measured differences, the download flag and the device identifier, sent from the voice
// module's reports on another thread.

#include <gtest/gtest.h>

#if defined(BNE_DEBUG_TOOLS)

#include <atomic>
#include <string>
#include <thread>

#include "BaseClasses/Buttons/NinePatchTouchableSprite.h"
#include "Debug/LayerDebugVoice.h"
#include "GameServerTest.h"
#include "UiFixtures.h"
#include "UtilClasses/CommonUtility.h"
#include "UtilClasses/QVHttpClient.h"
#include "UtilClasses/ZVVoiceManager.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/MainThread.h"
#include "engine/Scene.h"
#include "engine/Settings.h"

using engine::test::runFrames;

namespace {

// The wall clock as the test sets it, read on any thread.
class ClockedVoiceScreen : public LayerDebugVoice {
public:
    std::atomic<int64_t> clock{0};
    // The voice a test button prepared: without a Java player it is "not ready" at once, on the
    // main thread.
    ZVVoicePlayer* prepared = nullptr;

    void voicePlayerGetReadyToPlay(ZVVoicePlayer* player, bool download) override {
        if (engine::isMainThread()) prepared = player;
        LayerDebugVoice::voicePlayerGetReadyToPlay(player, download);
    }

protected:
    int64_t _now() const override { return clock.load(); }
};

class LayerDebugVoiceNetTest : public bnetest::GameServerTest {
protected:
    void SetUp() override {
        GameServerTest::SetUp();
        engine::Scene* scene = bnetest::startUiScene(_package);
        bnetest::writePicture(_package, LayerDebugVoice::BUTTON_IMAGE, 60, 60);
        CommonUtility::setUUID("device-1");
        _server.answer("/orm/kv/test/debug", {});
        screen = engine::createAutoreleasedBy<ClockedVoiceScreen>([](ClockedVoiceScreen* s) { return s->init(); });
        ASSERT_NE(screen, nullptr);
        scene->addChild(screen);
        runFrames(1);
    }
    void TearDown() override {
        ZVVoiceManager::getInstance()->discardAll();
        EXPECT_TRUE(bnetest::drainHttpWorker());
        CommonUtility::resetCacheUUID();
        GameServerTest::TearDown();
    }

    // The test button pressed at request time, then the voice module's ready and start reports
    // from a thread of its own at the two later times.
    void measure(const std::string& button, int64_t request, int64_t ready, int64_t start, bool download) {
        NinePatchTouchableSprite* pressed = nullptr;
        for (engine::Node* child : screen->getChildren()) {
            auto* candidate = dynamic_cast<NinePatchTouchableSprite*>(child);
            if (candidate && candidate->getLabel() && candidate->getLabel()->getString() == button) pressed = candidate;
        }
        ASSERT_NE(pressed, nullptr) << button;
        screen->clock = request;
        const int before = ZVVoiceManager::getListSize();
        pressed->executeTouchEndCallback();
        // Without a Java player the voice is listed, not ready at once, and ended by play.
        ASSERT_EQ(ZVVoiceManager::getListSize(), before + 1);
        ZVVoicePlayer* player = screen->prepared;
        ASSERT_NE(player, nullptr);
        runFrames(1);
        // Only a key of the timing table from here on: the voice ended and was released.
        std::thread java([this, player, ready, start, download] {
            screen->clock = ready;
            screen->voicePlayerGetReadyToPlay(player, download);
            screen->clock = start;
            screen->voicePlayerWillStartPlaying(player);
        });
        java.join();
        runFrames(1);
    }

    ClockedVoiceScreen* screen = nullptr;
};

} // namespace

TEST_F(LayerDebugVoiceNetTest, EachStartSendsTheMeasuredDifferencesWithTheFlagAndTheIdentifier) {
    engine::Settings::getInstance()->setStringForKey(LayerDebugVoice::SETTING_REPORT_URL, _server.baseUrl());
    struct Case {
        const char* button;
        int64_t request, ready, start;
        bool download;
        const char* target;
    };
    const Case cases[] = {
        {"Voice1", 1000, 1250, 1300, true,
         "/orm/kv/test/debug?voiceCode=101100001&dt1=250&dt2=50&download=true&uuid=device-1"},
        {"前のと同時", 5000, 5000, 5000, false,
         "/orm/kv/test/debug?voiceCode=101100004&dt1=0&dt2=0&download=false&uuid=device-1"},
    };
    size_t sent = 0;
    for (const Case& c : cases) {
        measure(c.button, c.request, c.ready, c.start, c.download);
        ASSERT_TRUE(_server.waitForRequests(++sent));
        const gameserver::RecordedRequest request = _server.requests().back();
        EXPECT_EQ(request.method, "GET");
        EXPECT_EQ(request.target, c.target);
    }
}

TEST_F(LayerDebugVoiceNetTest, WithoutAReportBaseNothingIsSent) {
    measure("Voice2", 10, 20, 30, true);
    EXPECT_TRUE(bnetest::drainHttpWorker());
    EXPECT_EQ(_server.requestCount(), 0u);
}

#endif
