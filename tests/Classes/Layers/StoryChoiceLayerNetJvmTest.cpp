// The question at the end of a scene against the game-server double, the Java side answering
// as the device: answers fading in, the confirmation, "answerScene" with the answer's place,
// the retry and cancel of a failed send, the answer the server already holds, and the guide.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "BaseClasses/Buttons/TNXButton.h"
#include "EngineTest.h"
#include "FirstUseFixtures.h"
#include "GameServerTest.h"
#include "Layers/FirstUseLayer.h"
#include "Layers/FirstUseManager.h"
#include "Layers/StoryChoiceLayer.h"
#include "Models/ModelManager.h"
#include "Models/Story/StoryAPIModel.h"
#include "Models/Story/StorySceneModel.h"
#include "Models/UserModel.h"
#include "ResponseItems.h"
#include "StandIns.h"
#include "UiFixtures.h"
#include "UtilClasses/JsonUtils.h"
#include "UtilClasses/Print.h"
#include "engine/FileUtils.h"
#include "engine/InputInjector.h"
#include "engine/Label.h"
#include "engine/MenuItem.h"
#include "engine/Scene.h"
#include "gameserver/ApiEnvelope.h"

using bnetest::runUntilAnswered;
using bnetest::StandIns;
using engine::Vec2;
using engine::test::runFrames;
using gameserver::ActionAnswer;

namespace {

// Must match the "scene_id" in the JSON of SetUp(), since selectionsSent() compares the
// "scene_mst_id" of each request with it.
constexpr int kQuestionScene = 7;
constexpr int kFadeFrames = 20; // 0.33 s: past the 0.3 s fades

// Records what the layer reports to its screen. The ids are kept in a list and not as a last
// value, so a test that expects one entry also fails when the layer reports its choice twice.
class ScreenStub : public StoryChoiceDelegate {
public:
    void choiceLayerWillShow() override { ++shown; }
    void choiceLayerDidChoose(int nextSceneId) override { chosen.push_back(nextSceneId); }
    int shown = 0;
    std::vector<int> chosen;
};

class StoryChoiceLayerNetJvmTest : public bnetest::FirstUseServerTest {
protected:
    void SetUp() override {
        FirstUseServerTest::SetUp();
        // A fatal failure inside the base SetUp only leaves that function, so without this return
        // the lines below would go on with a fixture that is not ready.
        if (HasFatalFailure()) return;
        engine::Scene* running = bnetest::startUiScene(_package);
        bnetest::writePicture(_package, StoryChoiceLayer::ITEM_IMAGE, 500, 120);
        _screen = engine::Node::create();
        _screen->setContentSize(engine::Size(750, 1334));
        running->addChild(_screen);
        // The scene's "name_window_text" is "%NAME%"; this nickname is what the first test expects
        // to read in its place.
        ModelManager::getInstance()->getUserModel()->saveStatus(engine::ValueMap{{"nickname", engine::Value("小雪")}});
        // The model manager is reached through a shared instance, and an answer held there makes
        // show() follow it and return null. Each test therefore starts with none held.
        ModelManager::getInstance()->getStoryAPIModel()->resetSelectedChoiseID();
        // Answer numbers differ from the places on screen on purpose.
        _scene = StorySceneModel::createWithValueMap(JsonUtils::getMapFromJsonString(R"({
            "scene_id": 7, "next_scene_id": 0, "name_window_text": "%NAME%", "story_text": "要去哪裡呢？",
            "background": {"img_hash": "bg", "extension": "png"},
            "answers": [{"answer_no": 11, "next_scene_id": 20, "answer_word": "去海邊"},
                        {"answer_no": 12, "next_scene_id": 30, "answer_word": "去山上"},
                        {"answer_no": 5, "next_scene_id": 40, "answer_word": "待在家"}]})"));
        ASSERT_NE(_scene, nullptr);
        // The fixture keeps its own reference for the whole test, across all the frames it runs;
        // TearDown() gives it back.
        _scene->retain();
    }
    void TearDown() override {
        // Null when SetUp() stopped early, because TearDown still runs after a fatal failure in
        // SetUp.
        if (_scene) _scene->release();
        FirstUseServerTest::TearDown();
    }

    StoryChoiceLayer* show() {
        // The rectangle starts at y 10 and is 1314 high, inside the 1334 of the screen; the
        // expected answer positions in the first test are worked out from these two numbers. The
        // result is null when a held answer is followed instead of asked.
        return StoryChoiceLayer::showChoiceLayer(_screen, _scene, engine::Size(750, 1334),
                                                 engine::Rect(0, 10, 750, 1314), &_delegate);
    }
    static void tap(const engine::Node* node) {
        const engine::Size size = node->getContentSize();
        // The middle is taken in the node's own coordinates and then converted, so the tap lands
        // on the node wherever its parents stand.
        engine::InputInjector::tap(node->convertToWorldSpace(Vec2(size.width / 2, size.height / 2)));
    }
    static void tapAnswer(StoryChoiceLayer* layer, int position) {
        // Places count from 1, like the items' tags and the "selection" sent to the server, while
        // the list counts from 0: place 3 is item 2.
        tap(layer->getChoiceItems().at(static_cast<size_t>(position - 1)));
    }
    // The confirmation's button with that caption.
    static TNXButton* button(StoryChoiceLayer* layer, const std::string& caption) {
        // Captions are labels inside the buttons, so the search goes two levels down: the buttons
        // of the confirmation, then the labels of each. Null means that no confirmation is up or
        // that none of its buttons has the caption.
        if (!layer->getConfirmationNode()) return nullptr;
        for (engine::Node* child : layer->getConfirmationNode()->getChildren()) {
            auto* candidate = dynamic_cast<TNXButton*>(child);
            if (!candidate) continue;
            for (engine::Node* inner : candidate->getChildren())
                if (auto* label = dynamic_cast<engine::Label*>(inner); label && label->getString() == caption)
                    return candidate;
        }
        return nullptr;
    }
    // Listed in the order of the places, so {0, 255, 0} means that only the second answer can be
    // seen.
    static std::vector<int> opacities(StoryChoiceLayer* layer) {
        std::vector<int> out;
        for (engine::MenuItem* item : layer->getChoiceItems()) out.push_back(item->getOpacity());
        return out;
    }
    bool onScreen() const {
        // Looks for a layer by type among the screen's children and not through the pointer from
        // show(), which may no longer be valid once the layer has left the screen.
        for (engine::Node* child : _screen->getChildren())
            if (dynamic_cast<StoryChoiceLayer*>(child)) return true;
        return false;
    }
    // The "selection" of each "answerScene" sent, after checking that it asked about the scene.
    std::vector<int> selectionsSent() const {
        std::vector<int> out;
        for (const std::string& data : sent("answerScene")) {
            const engine::ValueMap map = JsonUtils::getMapFromJsonString(data);
            // Exactly the two keys read below; a field added to the request fails here.
            EXPECT_EQ(map.size(), 2u) << data;
            EXPECT_EQ(map.at("scene_mst_id").asInt(), kQuestionScene) << data;
            out.push_back(map.at("selection").asInt());
        }
        return out;
    }
    // Counts all the recorded calls, so a test can wait for the first dialog as well as show that
    // none ever came.
    static size_t retryCancelDialogs() { return StandIns::calls("UtilityAndroid.showRetryAndCancelDialog").size(); }
    // A question whose answer at the place was tapped and confirmed.
    StoryChoiceLayer* confirmed(int position) {
        StoryChoiceLayer* layer = show();
        if (!layer) return nullptr;
        // Taps during the fade-in are ignored, so without these frames the answer would not be
        // taken and no confirmation would open.
        runFrames(kFadeFrames);
        tapAnswer(layer, position);
        runFrames(kFadeFrames);
        // Without the button nothing is tapped and the layer is still returned; the caller then
        // notices because no answer arrives within its wait.
        if (TNXButton* yes = button(layer, "是")) tap(yes);
        return layer;
    }

    // The answer at the place confirmed, its send failed, the dialog up.
    StoryChoiceLayer* failedSend(int position) {
        startManager(R"(["nStoryChoicesFlg"])");
        ActionAnswer down;
        down.httpStatus = 503;
        // Queued before the answer is tapped, so the first "answerScene" meets the 503. Only one
        // failure is queued, which is why a second send in the same test can succeed.
        _script->enqueue("answerScene", down);
        StoryChoiceLayer* layer = confirmed(position);
        // ASSERT macros cannot be used in a function that returns a value, so a missing layer and
        // a dialog that never came both come back as null, and the tests assert on that.
        if (!layer || !runUntilAnswered([] { return retryCancelDialogs() == 1; })) return nullptr;
        return layer;
    }

    engine::Node* _screen = nullptr;
    StorySceneModel* _scene = nullptr;
    ScreenStub _delegate;
};

} // namespace

TEST_F(StoryChoiceLayerNetJvmTest, TheAnswersFadeInAndOnlyThenTakeATap) {
    // With this flag among the seen pages the choice guide is not put over the question;
    // TheChoiceGuideComesUntilItIsSeen covers the case without it.
    startManager(R"(["nStoryChoicesFlg"])");
    StoryChoiceLayer* layer = show();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(_delegate.shown, 1);
    EXPECT_EQ(layer->getLocalZOrder(), StoryChoiceLayer::Z_ORDER);
    ASSERT_EQ(layer->getChoiceItems().size(), 3u);
    // One under the other, 200 apart, numbered by their place.
    for (size_t i = 0; i < 3; ++i) {
        // The middle of the rectangle is 10 + 657 = 667, and 330 above it is 997. Going down 200
        // for each place puts the answers at y 797, 597 and 397, while x 375 is half the width of
        // 750.
        EXPECT_EQ(layer->getChoiceItems().at(i)->getTag(), static_cast<int>(i + 1));
        EXPECT_EQ(layer->getChoiceItems().at(i)->getPosition(),
                  Vec2(375, 10 + 1314.0f / 2 + 330 - 200 * static_cast<float>(i + 1)));
    }
    std::string texts;
    for (engine::Node* child : layer->getChildren())
        if (auto* label = dynamic_cast<engine::Label*>(child)) texts += label->getString() + "|";
    // The labels are joined in the order of the children: speaker, question, prompt. A label
    // added, dropped or moved changes the string.
    EXPECT_EQ(texts, "小雪|要去哪裡呢？|要選擇哪個選項呢？|");

    tapAnswer(layer, 2);
    EXPECT_EQ(layer->getConfirmationNode(), nullptr) << "a tap during the fade-in does nothing";
    runFrames(kFadeFrames);
    // The dimming is the layer's own opacity and stops at DIM_OPACITY, while the answers on it
    // still reach the full 255.
    EXPECT_EQ(layer->getOpacity(), StoryChoiceLayer::DIM_OPACITY);
    EXPECT_EQ(opacities(layer), (std::vector<int>{255, 255, 255}));

    tapAnswer(layer, 2);
    ASSERT_NE(layer->getConfirmationNode(), nullptr);
    EXPECT_TRUE(layer->isConfirmationShown());
    runFrames(kFadeFrames);
    EXPECT_EQ(opacities(layer), (std::vector<int>{0, 255, 0})) << "the tapped answer stays";
    // Another answer while the confirmation is up changes nothing.
    engine::Node* confirmation = layer->getConfirmationNode();
    tapAnswer(layer, 1);
    // Compares the node itself, since a check for non-null would also pass if the tap on the first
    // answer had opened another confirmation.
    EXPECT_EQ(layer->getConfirmationNode(), confirmation);
    EXPECT_TRUE(sent("answerScene").empty());
}

TEST_F(StoryChoiceLayerNetJvmTest, ChangingBringsBackExactlyTheAnswersThatFaded) {
    startManager(R"(["nStoryChoicesFlg"])");
    StoryChoiceLayer* layer = show();
    ASSERT_NE(layer, nullptr);
    runFrames(kFadeFrames);
    tapAnswer(layer, 3);
    runFrames(kFadeFrames);
    ASSERT_EQ(opacities(layer), (std::vector<int>{0, 0, 255}));
    TNXButton* change = button(layer, "變更");
    ASSERT_NE(change, nullptr);
    tap(change);
    // No frame has run since the tap, so the confirmation must go at once; only the answers need
    // time to fade back.
    EXPECT_EQ(layer->getConfirmationNode(), nullptr);
    EXPECT_FALSE(layer->isConfirmationShown());
    runFrames(kFadeFrames);
    EXPECT_EQ(opacities(layer), (std::vector<int>{255, 255, 255}));
    // Opacity alone would not show that the answers can be used again: an item may be fully
    // visible and still be disabled.
    for (engine::MenuItem* item : layer->getChoiceItems()) EXPECT_TRUE(item->isEnabled());
    // And the question is asked again.
    tapAnswer(layer, 1);
    EXPECT_NE(layer->getConfirmationNode(), nullptr);
}

TEST_F(StoryChoiceLayerNetJvmTest, AConfirmedAnswerIsSentOnceByItsPlaceAndTheStoryGoesThere) {
    startManager(R"(["nStoryChoicesFlg"])");
    StoryChoiceLayer* layer = show();
    ASSERT_NE(layer, nullptr);
    runFrames(kFadeFrames);
    tapAnswer(layer, 3);
    runFrames(kFadeFrames);
    TNXButton* yes = button(layer, "是");
    ASSERT_NE(yes, nullptr);
    tap(yes);
    // The second tap and the direct call both come before the reply to the first send has been
    // waited for. The call carries the values of the third answer: next scene 40, number 5, place
    // 3. Neither may add a request.
    tap(yes);
    layer->choiceConfirmed(yes, 40, 5, 3);
    ASSERT_TRUE(runUntilAnswered([&] { return !_delegate.chosen.empty(); }));
    // The third answer is 3 whatever its number (5).
    EXPECT_EQ(selectionsSent(), std::vector<int>{3});
    // 40 is the "next_scene_id" of the third answer; a single entry shows that the repeated
    // confirmations did not reach the delegate either.
    EXPECT_EQ(_delegate.chosen, std::vector<int>{40});
    EXPECT_FALSE(onScreen());
    EXPECT_EQ(retryCancelDialogs(), 0u);
}

TEST_F(StoryChoiceLayerNetJvmTest, AFailedSendAsksAndRetrySendsTheSameAgain) {
    StoryChoiceLayer* layer = failedSend(1);
    ASSERT_NE(layer, nullptr);
    // While the dialog is up the story has not moved on and the layer stays, as the retry still
    // needs it.
    EXPECT_TRUE(_delegate.chosen.empty());
    EXPECT_TRUE(onScreen());
    pressDialog(1); // "重試"
    ASSERT_TRUE(runUntilAnswered([&] { return !_delegate.chosen.empty(); }));
    // The failed request reached the server double too, so the list holds the first send and the
    // retry, both with place 1.
    EXPECT_EQ(selectionsSent(), (std::vector<int>{1, 1}));
    EXPECT_EQ(_delegate.chosen, std::vector<int>{20});
    EXPECT_FALSE(onScreen());
}

TEST_F(StoryChoiceLayerNetJvmTest, CancelOnAFailedSendBringsTheAnswersBack) {
    StoryChoiceLayer* layer = failedSend(2);
    ASSERT_NE(layer, nullptr);
    pressDialog(0); // "取消"
    // Cancelling must clear the sending state as well as the confirmation, or the second answer
    // further down could not be sent.
    EXPECT_FALSE(layer->isSendingAnswer());
    EXPECT_EQ(layer->getConfirmationNode(), nullptr);
    runFrames(kFadeFrames);
    EXPECT_EQ(opacities(layer), (std::vector<int>{255, 255, 255}));
    // The player may answer again, and this time it goes through.
    tapAnswer(layer, 1);
    runFrames(kFadeFrames);
    ASSERT_NE(button(layer, "是"), nullptr);
    tap(button(layer, "是"));
    ASSERT_TRUE(runUntilAnswered([&] { return !_delegate.chosen.empty(); }));
    // 2 is the send that failed and was cancelled, 1 the answer given afterwards; the cancelled
    // one is not sent again.
    EXPECT_EQ(selectionsSent(), (std::vector<int>{2, 1}));
    EXPECT_EQ(_delegate.chosen, std::vector<int>{20});
}

TEST_F(StoryChoiceLayerNetJvmTest, AnAnswerTheServerHoldsIsFollowedOnceWithoutAsking) {
    startManager(R"(["nStoryChoicesFlg"])");
    StoryAPIModel* results = ModelManager::getInstance()->getStoryAPIModel();
    // The held id is an "answer_no" and not a place: 12 belongs to the second answer, whose next
    // scene is 30. Read as a place it would match nothing.
    engine::ValueMap item = bnetest::responseItem("userCalendar", R"({"selection_id": 12})");
    results->save(&item);
    ASSERT_EQ(results->getSelectedChoiceID(), 12);
    EXPECT_EQ(show(), nullptr);
    EXPECT_EQ(_delegate.chosen, std::vector<int>{30});
    EXPECT_EQ(_delegate.shown, 0);
    // The id is used up by following it. If it stayed, the next question would look answered as
    // well and would never be shown.
    EXPECT_EQ(results->getSelectedChoiceID(), -1);
    EXPECT_FALSE(onScreen());
    // The next question is asked.
    EXPECT_NE(show(), nullptr);
    EXPECT_EQ(_delegate.shown, 1);
    EXPECT_TRUE(sent("answerScene").empty());
}

TEST_F(StoryChoiceLayerNetJvmTest, AHeldAnswerThatMatchesNoneIsDroppedAndTheAnswersShown) {
    startManager(R"(["nStoryChoicesFlg"])");
    StoryAPIModel* results = ModelManager::getInstance()->getStoryAPIModel();
    engine::ValueMap item = bnetest::responseItem("userCalendar", R"({"selection_id": 99})");
    results->save(&item);
    // Must exist before show(), because the message is printed while the layer is being made.
    Print::Capture capture;
    StoryChoiceLayer* layer = show();
    // 99 is none of the answer numbers 11, 12 and 5, so there is no next scene to follow and the
    // question has to be asked after all.
    ASSERT_NE(layer, nullptr);
    EXPECT_TRUE(capture.contains("選択肢自動的LOADのとき、不正なnextSIDが当たります"));
    EXPECT_TRUE(_delegate.chosen.empty()) << "never scene 0";
    EXPECT_EQ(results->getSelectedChoiceID(), -1);
    EXPECT_EQ(layer->getChoiceItems().size(), 3u);
}

TEST_F(StoryChoiceLayerNetJvmTest, TheChoiceGuideComesUntilItIsSeen) {
    const struct {
        const char* seen;
        bool guide;
    } cases[] = {{"[]", true}, {R"(["nStoryChoicesFlg"])", false}};
    for (const auto& c : cases) {
        // Each case needs a manager that starts from its own list of seen pages, not the one left
        // by the case before.
        FirstUseManager::destroyInstance();
        startManager(c.seen);
        // Takes away the layer and guide of the previous case; otherwise the guide of the first
        // case would be counted in the second, which expects none.
        _screen->removeAllChildren();
        ASSERT_NE(show(), nullptr);
        int guides = 0;
        for (engine::Node* child : _screen->getChildren())
            if (auto* guide = dynamic_cast<FirstUseLayer*>(child)) {
                ++guides;
                EXPECT_EQ(guide->getPage(), FIRST_USE_PAGE_STORY_CHOICES);
                EXPECT_EQ(guide->getLocalZOrder(), StoryChoiceLayer::FIRST_USE_Z_ORDER);
            }
        EXPECT_EQ(guides, c.guide ? 1 : 0) << c.seen;
    }
}

// A package without the game font (and no thumbnail of the speaker in it): the question still
// asks, in the system font, and its answer is sent.
TEST_F(StoryChoiceLayerNetJvmTest, WithoutTheGameFontTheQuestionStillAsksAndSends) {
    startManager(R"(["nStoryChoicesFlg"])");
    std::remove((_package + "fonts/HMXG3.ttf").c_str());
    // The file lookup keeps paths it has already found, so the removed font could still seem to be
    // there. Both steps come before the layer makes its labels.
    engine::FileUtils::getInstance()->purgeCachedEntries();
    StoryChoiceLayer* layer = confirmed(2);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getChoiceItems().size(), 3u);
    ASSERT_TRUE(runUntilAnswered([&] { return !_delegate.chosen.empty(); }));
    EXPECT_EQ(selectionsSent(), std::vector<int>{2});
    EXPECT_EQ(_delegate.chosen, std::vector<int>{30});
}
