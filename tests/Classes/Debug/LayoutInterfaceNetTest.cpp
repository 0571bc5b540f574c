#include <gtest/gtest.h>

#if defined(BNE_DEBUG_TOOLS)

#include <mutex>
#include <string>
#include <vector>

#include "BaseClasses/Popup.h"
#include "BaseClasses/UIGenerator.h"
#include "Debug/LayoutInterface.h"
#include "GameServerTest.h"
#include "UiFixtures.h"
#include "UtilClasses/Print.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Settings.h"

using gameserver::Answer;
using gameserver::RecordedRequest;

namespace {

const char* const kServedLayout = R"({"parts": [{"type": "node", "tag": 5}, {"type": "node", "tag": 6}]})";
const char* const kPath = "/engine/json/common/popup_empty.json";

// Keeps every layout handed to it.
class Recorder : public engine::Node, public LayoutInterface {
public:
    ENGINE_CREATE_FUNC(Recorder)
    void updateLayoutInfo(engine::ValueMap layout) override { layouts.push_back(layout); }
    std::vector<engine::ValueMap> layouts;
};

class LayoutServerTest : public bnetest::GameServerTest {
protected:
    void SetUp() override {
        GameServerTest::SetUp();
        scene = bnetest::startUiScene(_package);
        engine::Settings::getInstance()->setStringForKey(LayoutInterface::SETTING_SERVER_URL,
                                                         _server.url("/engine/json"));
        _server.handle(kPath, [this](const RecordedRequest&) {
            std::lock_guard<std::mutex> lock(answerMutex);
            return Answer::text(status, body);
        });
    }
    void TearDown() override {
        _server.releaseStalls();
        bnetest::drainHttpWorker();
        GameServerTest::TearDown();
    }
    // Runs the clock to that many frames since the start of the test.
    void runTo(int frame) {
        engine::test::runFrames(frame - frames);
        frames = frame;
    }
    // Lets the worker finish and delivers what it posted (one more frame).
    void deliver() {
        ASSERT_TRUE(bnetest::drainHttpWorker());
        ++frames;
    }
    size_t requests() { return _server.requestCount(); }

    engine::Scene* scene = nullptr;
    int frames = 0;
    void answerWith(int newStatus, const std::string& newBody) {
        std::lock_guard<std::mutex> lock(answerMutex);
        status = newStatus;
        body = newBody;
    }

    std::mutex answerMutex;
    int status = 200;                 // under answerMutex
    std::string body = kServedLayout; // under answerMutex
};

} // namespace

TEST_F(LayoutServerTest, TheGeneratorAsksOnceEveryIntervalAndDrawsEachAnswer) {
    UIGenerator* generator = UIGenerator::create("layout/common/popup_empty.json", {}, true);
    ASSERT_NE(generator, nullptr);
    EXPECT_TRUE(generator->isFromLayoutServer());
    EXPECT_EQ(generator->getLayoutId(), "common/popup_empty");
    // Nothing is drawn before the first answer.
    EXPECT_EQ(generator->getChildrenCount(), 0u);
    scene->addChild(generator);

    runTo(57);
    deliver();
    EXPECT_EQ(requests(), 0u);
    runTo(62);
    ASSERT_TRUE(_server.waitForRequests(1));
    const RecordedRequest request = _server.requests()[0];
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.path, kPath);
    EXPECT_EQ(request.body, "");
    deliver();
    EXPECT_EQ(generator->getChildrenCount(), 2u);
    EXPECT_NE(generator->getChildByTag(5), nullptr);

    runTo(117);
    deliver();
    EXPECT_EQ(requests(), 1u);
    // A failed answer keeps what is drawn.
    answerWith(500, kServedLayout);
    runTo(122);
    ASSERT_TRUE(_server.waitForRequests(2));
    deliver();
    EXPECT_EQ(generator->getChildrenCount(), 2u);

    // An answer that is no JSON empties it, with its line.
    runTo(170);
    deliver();
    answerWith(200, "<html>error</html>");
    Print::Capture capture;
    runTo(182);
    ASSERT_TRUE(_server.waitForRequests(3));
    deliver();
    EXPECT_EQ(generator->getChildrenCount(), 0u);
    EXPECT_TRUE(capture.contains("UI json形式が不正: layout/common/popup_empty.json"));

    // Until a later download succeeds.
    runTo(230);
    deliver();
    answerWith(200, kServedLayout);
    runTo(242);
    ASSERT_TRUE(_server.waitForRequests(4));
    deliver();
    EXPECT_EQ(generator->getChildrenCount(), 2u);
    EXPECT_EQ(requests(), 4u);
}

TEST_F(LayoutServerTest, TheIntervalIsReadWhenTheTimerStarts) {
    Recorder* recorder = Recorder::create();
    scene->addChild(recorder);
    recorder->setLayoutId("common/popup_empty");
    recorder->setAutoReload(true);
    recorder->setReloadInterval(5);
    recorder->loadLayoutInfo(recorder, true);
    recorder->setReloadInterval(1);
    runTo(290);
    deliver();
    EXPECT_EQ(requests(), 0u);
    runTo(305);
    ASSERT_TRUE(_server.waitForRequests(1));
    deliver();
    ASSERT_EQ(recorder->layouts.size(), 1u);
    EXPECT_EQ(recorder->layouts[0].at("parts").asValueVector().size(), 2u);
    runTo(590);
    deliver();
    EXPECT_EQ(requests(), 1u);
    runTo(605);
    ASSERT_TRUE(_server.waitForRequests(2));
    deliver();
    EXPECT_EQ(recorder->layouts.size(), 2u);
}

TEST_F(LayoutServerTest, NothingIsAskedWithoutAutoReloadAServerOrTheScene) {
    // Without auto reload.
    Recorder* once = Recorder::create();
    scene->addChild(once);
    once->setLayoutId("common/popup_empty");
    once->loadLayoutInfo(once, true);
    // Without a server base.
    engine::Settings::getInstance()->setStringForKey(LayoutInterface::SETTING_SERVER_URL, "");
    UIGenerator* unset = UIGenerator::create("layout/common/popup_empty.json", {}, true);
    scene->addChild(unset);
    // Outside the running scene the timer does not run.
    UIGenerator* outside = UIGenerator::create("layout/common/popup_empty.json", {}, true);
    outside->retain();
    runTo(70);
    deliver();
    engine::Settings::getInstance()->setStringForKey(LayoutInterface::SETTING_SERVER_URL, _server.url("/engine/json"));
    runTo(100);
    deliver();
    EXPECT_EQ(requests(), 0u);
    EXPECT_TRUE(once->layouts.empty());
    EXPECT_EQ(outside->getChildrenCount(), 0u);
    outside->release();
    // With the base back, the generator in the scene asks at its next interval.
    runTo(125);
    ASSERT_TRUE(_server.waitForRequests(1));
}

TEST_F(LayoutServerTest, ThePopupAndItsGeneratorMayGoWhileADownloadIsPending) {
    _server.handle(kPath, [](const RecordedRequest&) {
        return Answer::text(200, kServedLayout).withDelay(std::chrono::seconds(30));
    });
    for (bool keepGenerator : {true, false}) {
        SCOPED_TRACE(keepGenerator ? "generator kept by the test" : "generator freed with the answer");
        _server.clearRequests();
        Popup* popup = engine::createAutoreleasedBy<Popup>(
            [](Popup* p) { return p->initWithJson("layout/common/popup_empty.json", true, {}, true); });
        ASSERT_NE(popup, nullptr);
        UIGenerator* generator = popup->getOrigin();
        EXPECT_EQ(generator->getDelegate(), popup);
        scene->addChild(popup);
        engine::test::runFrames(65);
        ASSERT_TRUE(_server.waitForRequests(1));
        if (keepGenerator) generator->retain();
        // The popup goes at once; the generator lives on until its answer.
        popup->removeFromParent();
        engine::test::runFrames(2);
        _server.releaseStalls();
        ASSERT_TRUE(bnetest::drainHttpWorker());
        if (keepGenerator) {
            EXPECT_EQ(generator->getDelegate(), nullptr);
            // Not in the scene: the answer was dropped.
            EXPECT_EQ(generator->getChildrenCount(), 0u);
            EXPECT_EQ(generator->getReferenceCount(), 1u);
            generator->release();
        }
    }
}

TEST_F(LayoutServerTest, TheLocalFileOfAnId) {
    bnetest::writeFile(_package + "layout/test/local.json", kServedLayout);
    Recorder* recorder = Recorder::create();
    recorder->setLayoutId("test/local");
    recorder->loadLayoutInfo(recorder, false);
    ASSERT_EQ(recorder->layouts.size(), 1u);
    EXPECT_EQ(recorder->layouts[0].at("parts").asValueVector().size(), 2u);

    // Without an id: reported, and the file of the empty id is read (there is none).
    engine::LogCapture log({engine::LogSink::Assert});
    Recorder* unnamed = Recorder::create();
    unnamed->loadLayoutInfo(unnamed, false);
    EXPECT_TRUE(log.contains("LayoutIDが設定されていません"));
    ASSERT_EQ(unnamed->layouts.size(), 1u);
    EXPECT_TRUE(unnamed->layouts[0].empty());
    EXPECT_EQ(requests(), 0u);
}

#endif
