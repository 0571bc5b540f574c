// The splash gate against the game-server double and the Java side: the download decision,
// the download beside the opening movie, the login once both are over, what the continue
// button leads to, and nickname registration with the real name checks.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ApiServerJvmTest.h"
#include "BaseClasses/Buttons/TNXButton.h"
#include "BaseClasses/EventControl.h"
#include "DownloadRun.h"
#include "GameServerTest.h"
#include "Layers/LayerSplash.h"
#include "Layers/PopupConfirmNickname.h"
#include "Layers/PopupNicknameDecided.h"
#include "Layers/PopupRegisterUser.h"
#include "Layers/SceneMain.h"
#include "Layers/SceneManager.h"
#include "Models/ModelManager.h"
#include "Models/UserModel.h"
#include "UiFixtures.h"
#include "UtilClasses/AppActivityAndroid.h"
#include "UtilClasses/ModelDataBase.h"
#include "UtilClasses/QVHttpClient.h"
#include "UtilClasses/ResourceDBHelper.h"
#include "UtilClasses/SystemDialogAndroid.h"
#include "UtilClasses/UserConfig.h"
#include "UtilClasses/WebView.h"
#include "engine/Director.h"
#include "engine/InputInjector.h"
#include "engine/Label.h"
#include "engine/Scene.h"
#include "engine/Settings.h"
#include "gameserver/ApiEnvelope.h"
#include "gameserver/GameServer.h"

using bnetest::runUntilAnswered;
using bnetest::StandIns;
using bnetest::ZipMember;
using engine::Value;
using gameserver::ActionAnswer;
using gameserver::FileFault;

namespace {

// Screen type numbers as getCurrentLayerType() reports them. The tests tell by them whether the
// gate still stands or which screen has replaced it.
constexpr int kTop = 1;
constexpr int kSplash = 260;
constexpr int kMyPage = 349;
constexpr int kTutorial = 354;
constexpr const char* kArchive = "/res/chara.zip";
constexpr const char* kNoticeDialog = "UtilityAndroid.showRetryAndCancelDialog";

// The player as the test sets it; the login's answers do not change it.
class Player : public UserModel {
public:
    // Defaults of a player whose tutorial is over. A test changes these fields directly, and the
    // getters read them on each call, so a change counts from the next question on.
    bool finished = true;
    std::string nickname = "ミナ";
    int tutorialId = 1100;
    bool getIsTutorialFinished() const override { return finished; }
    std::string getNickname() const override { return nickname; }
    int getTutorialId() const override { return tutorialId; }
};

// The real screens, with the arguments of each made.
class ArgumentsScene : public SceneMain {
public:
    static ArgumentsScene* create() {
        return engine::createAutoreleasedBy<ArgumentsScene>(
            [](ArgumentsScene* scene) { return scene->initWithLayerType(kSplash, {}); });
    }
    // The arguments are copied before the base class gets them, because it takes them by non-const
    // reference. made.back() is therefore what the latest screen was asked to open with.
    BaseLayerMain* createMainLayer(BaseLayerMain::LayerType type, engine::ValueMap& args) override {
        made.push_back(args);
        return SceneMain::createMainLayer(type, args);
    }
    std::vector<engine::ValueMap> made;
};

// Each test sets the player, the movie flag and the queue first and calls enterGate() last,
// because the gate acts on them as soon as it is entered. Then the helpers play the outside world:
// press() answers a dialog, endMovie() ends the movie, and the server double holds or releases the
// download.
class LayerSplashNetJvmTest : public bnetest::ApiServerJvmTest {
protected:
    void SetUp() override {
        ApiServerJvmTest::SetUp();
        // A fatal assertion in the base SetUp() returns only from that function, so without this
        // check the set-up would go on without its server or Java side.
        if (HasFatalFailure()) return;
        ModelDataBase::createDatabase();
        ResourceDBHelper::createDatabase();
        QVHttpClient::getInstance()->setDelegate(nullptr);
        bnetest::writeUiPackage(_package);
        bnetest::writePicture(_package, PopupRegisterUser::INPUT_BACKGROUND, 64, 64);
        bnetest::writeFile(_package + LayerSplash::REGISTER_LAYOUT, R"({"isPopup": 1, "parts": [
            {"type": "image_9patch", "tag": 1000, "imageName": "common/popup/popup_frame.png", "ax": 0.5,
             "ay": 0.5, "x": 375, "y": 667, "size_width": 630, "size_height": 900, "capinsets_x": 16,
             "capinsets_y": 16, "capinsets_width": 32, "capinsets_height": 32}]})");
        // %NAME% stands twice in the label on purpose: the registration test reads tag 1101 to see
        // how many of them are filled in, and taps tag 1102 to go on.
        bnetest::writeFile(_package + PopupNicknameDecided::LAYOUT, R"({"isPopup": 1, "parts": [
            {"type": "image_9patch", "tag": 1000, "imageName": "common/popup/popup_frame.png", "ax": 0.5,
             "ay": 0.5, "x": 375, "y": 667, "size_width": 630, "size_height": 420, "capinsets_x": 16,
             "capinsets_y": 16, "capinsets_width": 32, "capinsets_height": 32},
            {"type": "label", "tag": 1101, "parent": 1000, "text": "你就是%NAME%，%NAME%。", "fontSize": 28,
             "ax": 0.5, "ay": 0.5, "x": 315, "y": 260},
            {"type": "button", "tag": 1102, "parent": 1000, "se": "OK",
             "imgNormal": "common/button/common_button_bass.png", "imgClicked": "common/button/common_button_bass.png",
             "imgDisabled": "common/button/common_button_bass.png", "lblText": "OK", "lblSize": 26,
             "ax": 0.5, "ay": 0.5, "x": 315, "y": 90}]})");
        // One forbidden word, which the registration test also uses together with an emoji to see
        // which of the two errors is reported.
        bnetest::writeFile(_package + "ngword/json/ng_words.json",
                           R"({"commands": [{"ng_word": "badword", "ng_word_id": 1}]})");
        bnetest::writeFile(_package + "ngword/json/symbols.json",
                           R"({"commands": [{"symbols": "<", "ng_word_id": 11}]})");
        serveApi();
        _player = engine::createAutoreleased<Player>();
        ModelManager::getInstance()->setUserModel(_player);
        // With the movie marked as seen the gate starts no video, so only the test about the movie
        // has to end one.
        UserConfig::getInstance()->setWasPlayedVideo(true);
    }
    void TearDown() override {
        // The registered web view is a member of this fixture, so the global pointer has to go
        // before the fixture is destroyed.
        WebView::setWebView(nullptr);
        // Held answers are let go before the drain; a download still stalled on the server would
        // keep the HTTP worker busy.
        s_server->releaseStalls();
        EXPECT_TRUE(bnetest::drainHttpWorker());
        engine::test::runFrames(2);
        EXPECT_EQ(SystemDialogAndroid::getDialog(), nullptr) << "a dialog was left waiting";
        // A static flag that a screen switch closes for a while. It is opened again so that the
        // next test does not start with touches off.
        EventControl::touchEnabled = true;
        ApiServerJvmTest::TearDown();
    }

    // The top screen enters the gate as the only screen.
    void enterGate() {
        _scene = ArgumentsScene::create();
        ASSERT_NE(_scene, nullptr);
        SceneManager::goScene(_scene);
        engine::test::runFrames(2);
        _gate = dynamic_cast<LayerSplash*>(_scene->getCurrentMainLayer());
        ASSERT_NE(_gate, nullptr);
    }
    // The size is only the number written into the queue, not the length of the served zip. A case
    // can thus announce 20000001 bytes while the server sends a tiny archive.
    void queueArchive(int size, FileFault fault = FileFault::None) {
        const std::string bytes = bnetest::zipBytes({ZipMember("chara.txt", "chara")});
        s_server->serveFile(kArchive, bytes);
        if (fault != FileFault::None) s_server->setFileFault(kArchive, fault);
        ResourceDBHelper::addDownloadQue("chara", s_server->url(kArchive), "h-chara", size);
        ResourceDBHelper::addCreateTime(s_server->url(kArchive), 10);
    }
    static size_t archivesRequested() {
        size_t count = 0;
        // The comparison adds 1 for a match and 0 otherwise, so requests for other paths do not
        // count.
        for (const auto& request : s_server->requests()) count += request.path == kArchive;
        return count;
    }
    // Counts the API calls that carry a loginstamp. The action names of a call are joined with a
    // space after each, so the expected text "loginstamp status " also demands that the call holds
    // exactly these two, in this order.
    size_t logins() const {
        size_t count = 0;
        for (const auto& call : _api->calls()) {
            std::string actions;
            for (const auto& item : call.requests) actions += item.action + " ";
            if (actions.find("loginstamp") != std::string::npos) {
                EXPECT_EQ(actions, "loginstamp status ");
                ++count;
            }
        }
        return count;
    }
    // The JSON bodies sent for one action, in the order of the calls. One call can carry several
    // actions, hence the inner loop.
    std::vector<std::string> sent(const std::string& action) const {
        std::vector<std::string> data;
        for (const auto& call : _api->calls())
            for (const auto& item : call.requests)
                if (item.action == action) data.push_back(item.dataJson);
        return data;
    }
    bool continueOffered() {
        return runUntilAnswered([&] { return _gate->isContinueOffered(); });
    }
    // The answer comes in on a Java thread of its own, as a static call without an object. Once
    // that thread is done, two frames let the engine side act on the answer.
    static void press(int button) {
        auto call = bnetest::JavaThreadCall::start("dialog-button", "org/brivel/nativeengine/UtilityAndroid",
                                                   "onDialogButton", {int32_t(button)});
        call.wait();
        EXPECT_EQ(call.error(), "");
        engine::test::runFrames(2);
    }
    // Unlike the dialog's answer this is called on the activity instance. No frames run here, so
    // the caller has to run some before it looks at the result.
    static void endMovie() {
        auto activity = AppActivityAndroid::getInstance();
        auto call = bnetest::JavaThreadCall::start("movie", AppActivityAndroid::CLASS_NAME, "videoFinished",
                                                   {std::string("success")}, activity.get());
        call.wait();
        EXPECT_EQ(call.error(), "");
    }
    // Taps the middle of the node. The point is taken in the node's own space and converted to
    // world space, so it is right for nodes nested in a popup too.
    static void tap(const engine::Node* node) {
        ASSERT_NE(node, nullptr);
        const engine::Size size = node->getContentSize();
        engine::InputInjector::tap(node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2)));
    }
    // Looks only at direct children of the running scene, which is where the tests expect the
    // popups. It gives null when there is none with the tag.
    static engine::Node* shown(int tag) {
        return engine::Director::getInstance()->getRunningScene()->getChildByTag(tag);
    }
    // The screen type changes before the switch is over, so the second wait is for touches to be
    // open again. If the type never arrives, the second wait is skipped.
    bool switchedTo(int type) {
        return engine::test::runUntil([&] { return _scene->getCurrentLayerType() == type; }, 3) &&
               engine::test::runUntil([] { return EventControl::touchEnabled; }, 2);
    }

    // Plain pointers without a retain. enterGate() sets the scene and the gate anew for every
    // case, and the gate must not be used once another screen has replaced it.
    ArgumentsScene* _scene = nullptr;
    LayerSplash* _gate = nullptr;
    Player* _player = nullptr;
    WebView _webView;
};

TEST_F(LayerSplashNetJvmTest, LargeDownloadsAskFirstAndNoGoesBackToTheTop) {
    struct Case {
        int size;
        bool asks;
        int button; // 1 "是", 0 "否"
    };
    // The limit itself does not ask: 20000000 downloads at once, 20000001 brings up the dialog.
    // The button of the first case is not pressed.
    for (const Case& c : {Case{20000000, false, 1}, Case{20000001, true, 1}, Case{20000001, true, 0}}) {
        SCOPED_TRACE(std::to_string(c.size) + " button " + std::to_string(c.button));
        StandIns::reset();
        answerDeviceFacts();
        // archivesRequested() counts over the whole request log, so the log has to be empty for
        // the exact counts of each case.
        s_server->clearRequests();
        _api->clearCalls();
        ResourceDBHelper::createDatabase();
        queueArchive(c.size);
        enterGate();
        const auto notices = StandIns::calls(kNoticeDialog);
        ASSERT_EQ(notices.size(), c.asks ? 1u : 0u);
        if (c.asks) {
            EXPECT_EQ(std::get<std::string>(notices[0].args[0]), LayerSplash::NOTICE_TITLE);
            EXPECT_EQ(std::get<std::string>(notices[0].args[1]), LayerSplash::NOTICE_MESSAGE);
            // Frames in which a download started too early would have time to reach the server.
            engine::test::runFrames(5);
            EXPECT_EQ(archivesRequested(), 0u) << "nothing before the answer";
            press(c.button);
        }
        // After 否 the gate is gone, so the case ends here without asking it for the continue
        // button.
        if (c.button == 0) {
            EXPECT_TRUE(switchedTo(kTop));
            EXPECT_EQ(archivesRequested(), 0u);
            continue;
        }
        EXPECT_TRUE(continueOffered());
        EXPECT_EQ(archivesRequested(), 1u);
        EXPECT_EQ(logins(), 1u);
    }
}

TEST_F(LayerSplashNetJvmTest, TheLoginWaitsForBothTheDownloadAndTheMovie) {
    struct Case {
        const char* name;
        bool queued, seen, downloadFirst;
    };
    // The first two cases have no download, so there only the movie can hold the login back; the
    // last two have both and differ in which ends first.
    const Case cases[] = {
        {"nothing queued, movie seen", false, true, false},
        {"nothing queued, movie not seen", false, false, false},
        {"download ends first", true, false, true},
        {"movie ends first", true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StandIns::reset();
        answerDeviceFacts();
        _api->clearCalls();
        ResourceDBHelper::createDatabase();
        UserConfig::getInstance()->setWasPlayedVideo(c.seen);
        // A delayed archive stays on the server until releaseStalls(), which makes the movie end
        // first without depending on timing.
        if (c.queued) queueArchive(100, c.downloadFirst ? FileFault::None : FileFault::Delayed);
        enterGate();
        EXPECT_EQ(StandIns::calls("AppActivity.startVideoPlayerActivity").size(), c.seen ? 0u : 1u);
        if (c.queued && c.downloadFirst) {
            // The skip button on the movie is the sign that the download has ended while the movie
            // still plays.
            ASSERT_TRUE(runUntilAnswered([] { return !StandIns::calls("AppActivity.showSkipButtonOnMovie").empty(); }));
            EXPECT_EQ(logins(), 0u) << "the movie still runs";
        }
        if (!c.seen) {
            engine::test::runFrames(5);
            EXPECT_EQ(logins(), 0u);
            endMovie();
            engine::test::runFrames(2);
            // The end of the movie is also stored in the settings, under the key that marks it as
            // seen.
            EXPECT_TRUE(engine::Settings::getInstance()->getBoolForKey("PlayVideo"));
        }
        if (c.queued && !c.downloadFirst) {
            ASSERT_TRUE(s_server->waitForRequests(1));
            engine::test::runFrames(5);
            EXPECT_EQ(logins(), 0u) << "the download still runs";
            s_server->releaseStalls();
        }
        ASSERT_TRUE(continueOffered());
        EXPECT_EQ(logins(), 1u);
        // The skip button belongs to one case alone: a download that is over before the movie.
        // With nothing queued it is not asked for, even while the movie runs.
        EXPECT_EQ(StandIns::calls("AppActivity.showSkipButtonOnMovie").size(), c.queued && c.downloadFirst ? 1u : 0u);
        EXPECT_TRUE(UserConfig::getInstance()->getWasPlayedVideo());
    }
}

TEST_F(LayerSplashNetJvmTest, TheContinueButtonLeadsByTutorialAndNickname) {
    struct Case {
        const char* name;
        bool finished;
        std::string nickname;
        int tutorialId;
        bool webView;
        int expected; // the screen, or 0 for the registration popup, -1 for staying
    };
    // A finished tutorial decides first: neither the missing nickname nor the missing web view
    // keeps the player from kMyPage. Otherwise the nickname chooses between registration and
    // tutorial, and id 9999 is passed on like any other.
    const Case cases[] = {
        {"finished, no nickname", true, "", 9999, true, kMyPage},
        {"finished", true, "ミナ", 9999, false, kMyPage},
        {"no nickname", false, "", 1100, true, 0},
        {"a nickname", false, "ミナ", 1100, true, kTutorial},
        {"a nickname, id 9999", false, "ミナ", 9999, true, kTutorial},
        {"no web view", false, "ミナ", 1100, false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        _player->finished = c.finished;
        _player->nickname = c.nickname;
        _player->tutorialId = c.tutorialId;
        WebView::setWebView(c.webView ? &_webView : nullptr);
        enterGate();
        ASSERT_TRUE(continueOffered());
        _gate->onNextSceneButtonTouched();
        engine::test::runFrames(2);
        // A scene that has no loading layer counts as one whose layer is hidden.
        EXPECT_EQ(_scene->getLoadingLayer() ? _scene->getLoadingLayer()->isVisible() : false, false);
        if (c.expected > 0) {
            ASSERT_TRUE(switchedTo(c.expected));
            // The latest arguments made are those of the screen just switched to.
            const engine::ValueMap& args = _scene->made.back();
            if (c.expected == kMyPage)
                EXPECT_TRUE(args.at("fromTop").asBool());
            else
                EXPECT_EQ(args.at("tutorial_id").asInt(), c.tutorialId);
        } else if (c.expected == 0) {
            auto* popup = dynamic_cast<PopupRegisterUser*>(shown(LayerSplash::REGISTER_POPUP_TAG));
            ASSERT_NE(popup, nullptr);
            EXPECT_EQ(popup->getDelegate(), _gate);
            EXPECT_FALSE(popup->isEnableCloseButton());
            // The popup hangs on the running scene, so it is taken away before the next case
            // enters the gate again.
            popup->remove();
            engine::test::runFrames(2);
        } else {
            // Time enough for an unwanted switch to show before the screen type is checked.
            engine::test::runFrames(40);
            EXPECT_EQ(_scene->getCurrentLayerType(), kSplash);
        }
    }
}

TEST_F(LayerSplashNetJvmTest, RegistrationChecksTheNameConfirmsItAndOpensTheTutorial) {
    _player->finished = false;
    _player->nickname = "";
    _player->tutorialId = 1200;
    WebView::setWebView(&_webView);
    enterGate();
    ASSERT_TRUE(continueOffered());
    _gate->onNextSceneButtonTouched();
    engine::test::runFrames(40);
    auto* popup = dynamic_cast<PopupRegisterUser*>(shown(LayerSplash::REGISTER_POPUP_TAG));
    ASSERT_NE(popup, nullptr);
    // Kept alive because the test still asks for its parent after the screen switch; the release
    // at the end pairs with this.
    popup->retain();
    engine::EditBox* box = popup->getEditBox();
    EXPECT_EQ(box->getPlaceHolder(), "請輸入");
    EXPECT_EQ(box->getMaxLength(), 100);
    EXPECT_EQ(box->getReturnType(), engine::EditBox::KeyboardReturnType::GO);

    // "(none)" tells a missing error label from one with an empty text.
    auto errorText = [&]() -> std::string {
        auto* label = dynamic_cast<engine::Label*>(popup->getContentLayer()->getChildByTag(2000));
        return label ? label->getString() : "(none)";
    };
    // The Java side measures the width.
    auto tryName = [&](const std::string& text, int width) {
        // The width is set before the tap, since the check started by the OK button asks the Java
        // side for it. The test thus chooses the width itself, whatever the text is.
        StandIns::answer("UtilityAndroid.getLength", width);
        box->setText(text);
        tap(popup->getOkButton());
        engine::test::runFrames(40);
    };
    struct Case {
        std::string text;
        int width;
        std::string error;
    };
    const std::string tooLong = "請以全形6文字・半形12文字以内的形式輸入";
    // Widths 14 and 13 are over the limit of 12. The others pass it and fail for their content:
    // the placeholder typed as a name, an emoji, which is reported ahead of the forbidden word
    // beside it, and blanks or nothing, which share one message.
    const Case cases[] = {
        {"一二三四五六七", 14, tooLong},       {"abcdefghijklm", 13, tooLong},       {"請輸入", 6, "請輸入名字"},
        {"😀badword", 9, "不可輸入表情符號。"}, {"   ", 3, "輸入的名字不可為空白。"}, {"", 0, "輸入的名字不可為空白。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        tryName(c.text, c.width);
        EXPECT_EQ(errorText(), c.error);
        EXPECT_EQ(shown(PopupRegisterUser::CONFIRM_TAG), nullptr);
    }
    // Both names measure exactly 12, the widest that is accepted: six full-width or twelve
    // half-width characters.
    for (const std::string& name : {std::string("一二三四五六"), std::string("abcdefghijkl")}) {
        SCOPED_TRACE(name);
        tryName(name, 12);
        EXPECT_EQ(errorText(), "(none)") << "the last error goes on every try";
        auto* confirm = dynamic_cast<PopupConfirmNickname*>(shown(PopupRegisterUser::CONFIRM_TAG));
        ASSERT_NE(confirm, nullptr);
        tap(confirm->getNoButton());
        engine::test::runFrames(40);
        EXPECT_EQ(shown(PopupRegisterUser::CONFIRM_TAG), nullptr);
        EXPECT_TRUE(popup->isVisible());
        EXPECT_EQ(box->getText(), name) << "the text stays after 否";
    }
    // Neither the refused names nor the two answered with 否 may have reached the server.
    EXPECT_TRUE(sent("changeName").empty());

    // 是: one send from the confirmation with "status", one of the registration alone.
    // The first is the confirmation's, the second the registration's, which fails on the wire.
    ActionAnswer unavailable;
    unavailable.httpStatus = 503;
    _script->enqueue("changeName", ActionAnswer{});
    _script->enqueue("changeName", unavailable);
    tryName("ミナ", 4);
    auto* confirm = dynamic_cast<PopupConfirmNickname*>(shown(PopupRegisterUser::CONFIRM_TAG));
    ASSERT_NE(confirm, nullptr);
    tap(confirm->getYesButton());
    ASSERT_TRUE(runUntilAnswered([&] { return sent("changeName").size() >= 2; }));
    // After 是 the registration popup is only hidden. It stays on the scene until the name is
    // decided.
    EXPECT_FALSE(popup->isVisible());
    ASSERT_TRUE(runUntilAnswered([] { return !StandIns::calls("UtilityAndroid.showRetryAndCancelDialog").empty(); }));
    EXPECT_EQ(shown(LayerSplash::REGISTER_POPUP_TAG), popup) << "nothing announced yet";
    // Retry sends the registration's request again, which makes the third changeName. No scripted
    // answer is left for it, and this time it goes through.
    press(1);
    ASSERT_TRUE(runUntilAnswered([&] { return sent("changeName").size() >= 3; }));
    // All three sends, the retry included, carry the same name and nothing else.
    for (const std::string& data : sent("changeName")) EXPECT_EQ(data, R"({"name":"ミナ"})");

    PopupNicknameDecided* decided = nullptr;
    // This popup is looked up by its type among the scene's children; the search also stores it
    // for the checks below.
    ASSERT_TRUE(runUntilAnswered([&] {
        for (engine::Node* child : engine::Director::getInstance()->getRunningScene()->getChildren())
            if (auto* d = dynamic_cast<PopupNicknameDecided*>(child)) decided = d;
        return decided != nullptr;
    }));
    engine::test::runFrames(40);
    auto* name = dynamic_cast<engine::Label*>(decided->getContentLayer()->getChildByTag(1101));
    ASSERT_NE(name, nullptr);
    // Only the first %NAME% is replaced; the second stays in the text as it is.
    EXPECT_EQ(name->getString(), "你就是ミナ，%NAME%。");
    tap(decided->getContentLayer()->getChildByTag(1102));
    EXPECT_TRUE(switchedTo(kTutorial));
    // The tutorial opens with the id the player model holds, 1200, rather than one from the
    // server's answers.
    EXPECT_EQ(_scene->made.back().at("tutorial_id").asInt(), 1200);
    EXPECT_EQ(popup->getParent(), nullptr) << "the registration popup has gone";
    popup->release();
}

} // namespace
