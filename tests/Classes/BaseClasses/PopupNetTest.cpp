// Popups whose layout comes from the layout server (debug builds): each version that arrives
// becomes the popup's frame with one close button.

#include <gtest/gtest.h>

#if defined(BNE_DEBUG_TOOLS)

#include <mutex>
#include <string>

#include "BaseClasses/Buttons/TNXButton.h"
#include "BaseClasses/EventControl.h"
#include "BaseClasses/Popup.h"
#include "BaseClasses/UIGenerator.h"
#include "Debug/LayoutInterface.h"
#include "GameServerTest.h"
#include "UiFixtures.h"
#include "UtilClasses/Print.h"
#include "engine/InputInjector.h"
#include "engine/Scene.h"
#include "engine/Settings.h"

using gameserver::Answer;
using gameserver::RecordedRequest;

namespace {

// The server's address ends in /engine/json, and the rest of the path is the layout's path without
// its leading layout folder: layout/test/served.json is asked for as test/served.json.
const char* const kPath = "/engine/json/test/served.json";
const char* const kFramed = R"({"isPopup": 1, "parts": [
  {"type": "image_9patch", "tag": 1000, "imageName": "common/popup/popup_frame.png",
   "capinsets_x": 20, "capinsets_y": 20, "capinsets_width": 24, "capinsets_height": 24,
   "size_width": 400, "size_height": 300},
  {"type": "node", "tag": 5}]})";
// Valid JSON with a part but no frame, as opposed to text that cannot be parsed at all.
const char* const kFrameless = R"({"parts": [{"type": "node", "tag": 5}]})";

class ServedPopupTest : public bnetest::GameServerTest {
protected:
    void SetUp() override {
        GameServerTest::SetUp();
        scene = bnetest::startUiScene(_package);
        engine::Settings::getInstance()->setStringForKey(LayoutInterface::SETTING_SERVER_URL,
                                                         _server.url("/engine/json"));
        // The handler answers with whatever body holds at that moment, so a test changes the
        // layout by changing the text. It runs beside the test's own thread, hence the lock.
        _server.handle(kPath, [this](const RecordedRequest&) {
            std::lock_guard<std::mutex> lock(mutex);
            return Answer::text(200, body);
        });
    }
    void TearDown() override {
        // Downloads still under way are finished before the base class takes its set-up down.
        bnetest::drainHttpWorker();
        GameServerTest::TearDown();
    }
    // Serves the text at the next download, one second on, and draws it.
    void serve(const std::string& text) {
        {
            // The lock is released before any frame runs. Held longer, it would keep the handler
            // waiting while the test waits for its answer.
            std::lock_guard<std::mutex> lock(mutex);
            body = text;
        }
        // Counted before the frames run, so that a request sent during them is seen as the new
        // one.
        const size_t before = _server.requestCount();
        engine::test::runFrames(61);
        // A failed assertion in this helper leaves the helper alone; the test that called it goes
        // on.
        ASSERT_TRUE(_server.waitForRequests(before + 1));
        ASSERT_TRUE(bnetest::drainHttpWorker());
    }
    // Counts the children with the close button's tag instead of looking one up, as a lookup would
    // not show a second button left over from an earlier version.
    static size_t closeButtonsIn(const engine::Node* frame) {
        size_t n = 0;
        for (const engine::Node* child : frame->getChildren()) n += child->getTag() == Popup::CLOSE_BUTTON_TAG;
        return n;
    }

    engine::Scene* scene = nullptr;
    std::mutex mutex;
    std::string body; // under mutex
};

} // namespace

// There is no frame until the first answer arrives. Each round checks one version and then serves
// the next.
TEST_F(ServedPopupTest, EachVersionIsAFrameWithOneCloseButton) {
    Popup* popup = Popup::createFromJsonFile("layout/test/served.json", true, {}, true);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getFrameNode(), nullptr);
    popup->show();
    serve(kFramed);
    for (int version = 0; version < 3; ++version) {
        SCOPED_TRACE(version);
        // Fetched again in each round, because a new version may replace the node.
        engine::Node* frame = popup->getFrameNode();
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->getParent(), popup->getOrigin());
        EXPECT_EQ(closeButtonsIn(frame), 1u);
        EXPECT_EQ(popup->getCloseButton()->getParent(), frame);
        // A frame of 400 x 300 is centred on 750 x 1314: (750 - 400) / 2 = 175 and (1314 - 300) /
        // 2 = 507.
        EXPECT_EQ(popup->getOrigin()->getPosition(), engine::Vec2(175, 507));
        serve(kFramed);
    }
}

// A version that cannot be used must also clear what the last good one set up, or the getters
// would hand out nodes that are gone.
TEST_F(ServedPopupTest, AVersionWithoutAFrameOrUnreadableLeavesNoneBehind) {
    Popup* popup = Popup::createFromJsonFile("layout/test/served.json", true, {}, true);
    ASSERT_NE(popup, nullptr);
    popup->setWillRemoveWhenBackgroundClicked(true);
    popup->show();
    serve(kFramed);
    ASSERT_NE(popup->getFrameNode(), nullptr);

    struct Case {
        const char* text;
        const char* line;
    };
    for (const Case& c : {Case{kFrameless, "背景がなかった"}, Case{"<html>error</html>", "UI json形式が不正"}}) {
        SCOPED_TRACE(c.text);
        Print::Capture capture;
        serve(c.text);
        EXPECT_TRUE(capture.contains(c.line));
        EXPECT_EQ(popup->getFrameNode(), nullptr);
        EXPECT_EQ(popup->getCloseButton(), nullptr);
        EXPECT_EQ(popup->getContentLayer(), nullptr);
        // The blocker of a served popup stays; closing works without the parts of the last version.
        EventControl::touchEnabled = true;
        engine::InputInjector::tap({10, 10});
        EXPECT_TRUE(capture.contains("ポップアップがアニメーションなので"));
        // A good version brings the frame back, which shows that the popup recovers and gives the
        // next case the same start.
        serve(kFramed);
        ASSERT_NE(popup->getFrameNode(), nullptr);
    }
    popup->retain();
    popup->hide();
    engine::test::runFrames(20);
    EXPECT_EQ(popup->getParent(), nullptr);
    popup->release();
}
#endif
