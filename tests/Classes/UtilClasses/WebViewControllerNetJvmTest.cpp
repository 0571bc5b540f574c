// A nickname changed on a page: the export, called on a Java thread, has the main thread ask
// the game-server double for the player's status, and the answer updates the user model.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ApiServerJvmTest.h"
#include "GameServerTest.h"
#include "Layers/SceneMain.h"
#include "Models/ModelManager.h"
#include "Models/UserModel.h"
#include "UtilClasses/WebView.h"
#include "UtilClasses/WebViewAndroidManager.h"
#include "engine/Director.h"
#include "gameserver/ApiEnvelope.h"

using gameserver::ActionAnswer;
using gameserver::ApiCall;

namespace {

// Each test starts from a running main scene with a registered web view and the server double
// already serving, so the only request counted is the one the page call causes.
class WebViewControllerNetJvmTest : public bnetest::ApiServerJvmTest {
protected:
    void SetUp() override {
        ApiServerJvmTest::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so without this check
        // the scene would be built on a half-finished fixture.
        if (HasFatalFailure()) return;
        serveApi();
        engine::Director::getInstance()->runWithScene(SceneMain::create(349, {}));
        engine::test::runFrames(1);
        WebView::setWebView(&_webView);
    }
    void TearDown() override {
        // Two frames run while the web view is still registered, so work left queued for the main
        // thread can finish before the registry is emptied.
        engine::test::runFrames(2);
        WebView::setWebView(nullptr);
        ApiServerJvmTest::TearDown();
    }

    WebView _webView;
};

} // namespace

TEST_F(WebViewControllerNetJvmTest, ANicknameChangeAsksForTheStatusOnTheMainThread) {
    _script->set("status", ActionAnswer::withData(R"({"nickname": "新しい名前", "title_mst_id": 3})"));
    auto call =
        bnetest::JavaThreadCall::start("page", WebViewAndroidManager::CONTROLLER_CLASS_NAME, "didChangeNickNameToWeb");
    call.wait();
    EXPECT_EQ(call.error(), "");
    // The wait ends with the Java call and no frame has run yet, so a request counted here could
    // only have come from the Java thread.
    EXPECT_EQ(_api->callCount(), 0u) << "nothing is sent from the Java thread";

    UserModel* user = ModelManager::getInstance()->getUserModel();
    // Frames have to run for the queued request to be sent and its answer applied; the new
    // nickname in the user model marks the end of that round trip.
    ASSERT_TRUE(bnetest::runUntilAnswered([&] { return user->getNickname() == "新しい名前"; }));
    std::vector<ApiCall> calls = _api->calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].actions(), std::vector<std::string>{"status"});
    EXPECT_EQ(calls[0].requests[0].dataJson, "{}");
    // The status request runs in the background of the page, so the scene must not get a loading
    // layer on top.
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene()->getChildByTag(SceneMain::TAG_LOADING_LAYER), nullptr)
        << "no loading layer";
}
