// The end of a story ticket in a running scene, against the game-server double with the Java
// side answering: where the story arguments lead, the prologue skip told to the server first
// (and retried), and what is freed, stopped and cleared on the way out.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BaseClasses/EventControl.h"
#include "FirstUseFixtures.h"
#include "GameServerTest.h"
#include "Layers/SceneMain.h"
#include "Layers/SceneManager.h"
#include "Layers/StoryTicketEndFlow.h"
#include "Models/ModelManager.h"
#include "Models/Story/StoryCurrentScene.h"
#include "Models/Story/StoryModelManager.h"
#include "Models/UserModel.h"
#include "SceneFixtures.h"
#include "SoundFixtures.h"
#include "StoryFixtures.h"
#include "UtilClasses/PlaySound.h"
#include "UtilClasses/SoundManager.h"
#include "UtilClasses/UserConfig.h"
#include "UtilClasses/ZVVoiceManager.h"
#include "engine/AudioEngine.h"
#include "engine/FileUtils.h"
#include "gameserver/ApiEnvelope.h"

using bnetest::RecordingScene;
using bnetest::runUntilAnswered;
using engine::Value;
using engine::ValueMap;
using gameserver::ActionAnswer;
using Strings = std::vector<std::string>;

namespace {

constexpr int kStory = 150;
constexpr int kShop = 356;

class StoryTicketEndFlowNetJvmTest : public bnetest::FirstUseServerTest {
protected:
    void SetUp() override {
        FirstUseServerTest::SetUp();
        if (HasFatalFailure()) return;
        // Dropped here and again in TearDown(), so that no saved story position passes from one
        // test to the next.
        bnetest::story::dropStorySingletons();
        ValueMap top{{"tutorial_id", Value(UserModel::TUTORIAL_FINISHED_ID)}, {"first_login_flg", Value(false)}};
        ModelManager::getInstance()->getUserModel()->saveTop(top);
        runScene();
    }
    void TearDown() override {
        // A static flag: a test that ends in the middle of a switch could leave touches off for
        // the tests after it.
        EventControl::touchEnabled = true;
        bnetest::story::dropStorySingletons();
        FirstUseServerTest::TearDown();
    }
    void runScene() {
        _scene = RecordingScene::create(kStory);
        ASSERT_NE(_scene, nullptr);
        SceneManager::goScene(_scene);
        // Gives the scene one frame to become the running one before a test changes its layers.
        engine::test::runFrames(1);
    }
    bool switchedTo(int type) {
        // The layer type can be right before the switch has finished. Waiting for touches to be on
        // again keeps the next step of a test from starting in the middle of one.
        return runUntilAnswered([&] { return _scene->getCurrentLayerType() == type; }) &&
               engine::test::runUntil([] { return EventControl::touchEnabled; }, 2);
    }
    std::string currentUrl() const {
        const ValueMap& args = _scene->getCurrentMainLayer()->getArguments();
        auto url = args.find("url");
        // A page without a "url" reads as an empty string, which is what the rows that lead to no
        // address expect.
        return url == args.end() ? "" : url->second.asString();
    }
    // A chapter folder with a ticket of one scene; the flag asks for the folder to go at the end.
    StoryModelManager* model(int chapter, bool deleteFolder) {
        bnetest::story::writeTicket(_writable, chapter, 3, bnetest::story::scene(1, -1),
                                    deleteFolder ? R"("chapter_resource_delete_flg": 1)" : "");
        // No test deletes this pointer: each one passes it to ticketEndFlow(), which ends the
        // story.
        auto* story = new StoryModelManager(chapter, 3, 1);
        EXPECT_TRUE(story->parseJsonAndCheckHash());
        return story;
    }

    RecordingScene* _scene = nullptr;
};

} // namespace

TEST_F(StoryTicketEndFlowNetJvmTest, TheArgumentsChooseTheDestinationInTheirOrder) {
    // The rows fix which argument wins. End type 1000 beats a callback in the first, but type 7
    // does not in the third, and an empty callback counts as none. "disp_present" is appended to
    // the address: "#calendar/2" with "5" gives "#calendar/2/5".
    const struct {
        const char* name;
        ValueMap args;
        int type;
        std::string url;
        int ticket; // of the ticket-complete page
        bool root;
    } cases[] = {
        {"my page wins over a callback",
         {{"ticket_end_type", Value(1000)}, {"callback_url", Value("#calendar/2")}, {"ticket_id", Value(12)}},
         349,
         "",
         0,
         false},
        {"a callback with the present",
         {{"callback_url", Value("#calendar/2")}, {"disp_present", Value("5")}},
         0,
         "#calendar/2/5",
         0,
         true},
        {"a callback alone",
         {{"callback_url", Value("#calendar/2")}, {"ticket_end_type", Value(7)}},
         0,
         "#calendar/2",
         0,
         true},
        {"an empty callback", {{"callback_url", Value("")}, {"ticket_id", Value(12)}}, 350, "", 12, true},
        {"nothing", {{"ticket_id", Value(12)}}, 350, "", 12, true},
    };
    for (const auto& c : cases) {
        // The story over another screen.
        _scene->replaceLayerAsRootLayer(kShop, false, SceneMain::TRANSITION_NONE);
        engine::test::runFrames(2);
        _scene->pushLayer(kStory, false, SceneMain::TRANSITION_NONE);
        engine::test::runFrames(2);
        ASSERT_GE(_scene->getLayerStackSize(), 2u) << c.name;
        StoryTicketEndFlow::ticketEndFlow(nullptr, c.args, nullptr);
        ASSERT_TRUE(switchedTo(c.type)) << c.name;
        EXPECT_EQ(currentUrl(), c.url) << c.name;
        // The other pages need not carry a "ticket_id", and at() fails on a key that is not there.
        if (c.type == 350) {
            EXPECT_EQ(_scene->getCurrentMainLayer()->getArguments().at("ticket_id").asInt(), c.ticket) << c.name;
        }
        if (c.root) {
            EXPECT_EQ(_scene->getLayerStackSize(), 1u) << c.name;
        } else {
            EXPECT_GE(_scene->getLayerStackSize(), 2u) << c.name;
        }
    }
    // None of these ways out reports a tutorial step; that belongs to the prologue skip.
    EXPECT_TRUE(sent("stepTutorial").empty());
}

TEST_F(StoryTicketEndFlowNetJvmTest, SkippingThePrologueTellsTheServerThenOpensTheTutorial) {
    ActionAnswer down;
    down.httpStatus = 503;
    // One failure only: the first "stepTutorial" gets it, and the retry gets the double's usual
    // reply.
    _script->enqueue("stepTutorial", down);
    StoryTicketEndFlow::ticketEndFlow(nullptr, ValueMap{{"ticket_end_type", Value(1001)}}, nullptr);
    // Retry is the only way on: the story is gone already.
    ASSERT_TRUE(runUntilAnswered([] { return dialogsShown() == 1; }));
    // The layer does not change until the server has taken the step, so a failed send cannot lead
    // into the tutorial.
    EXPECT_EQ(_scene->getCurrentLayerType(), kStory);
    pressDialog(0);
    ASSERT_TRUE(switchedTo(0));
    EXPECT_EQ(currentUrl(), "#tutorial/1100");
    EXPECT_EQ(_scene->getLayerStackSize(), 1u);
    // The failed send and the retry carry the same step, 1100, which is also the number in the
    // address opened.
    EXPECT_EQ(sent("stepTutorial"), (Strings{R"({"tutorial_id":1100})", R"({"tutorial_id":1100})"}));
}

TEST_F(StoryTicketEndFlowNetJvmTest, TheStoryIsFreedStoppedAndForgottenOnTheWayOut) {
    bnetest::writePackSounds(_package);
    engine::FileUtils* files = engine::FileUtils::getInstance();
    for (bool history : {false, true}) {
        // Everything is set up again in each round, because the flow clears it: scene 8 for ticket
        // 3, a BGM id, a prepared voice and a sound effect.
        StoryCurrentScene::getInstance()->save(Story::TYPE_NORMAL, 4, 3, 8, "#calendar/2");
        UserConfig::getInstance()->setStoryBgmID(21);
        ZVVoiceManager::getInstance()->prepare("c01_st_0001", "", nullptr);
        const int effect = PlaySound::getInstance()->playEffect("sound/se/se_ok.mp3", 1.0f, -1);
        ASSERT_GE(effect, 0);
        // Makes sure that something is there to stop; otherwise the empty list checked after the
        // flow would prove nothing.
        ASSERT_FALSE(engine::AudioEngine::getInstance()->getEffectStates().empty());

        StoryModelManager* story = model(4, false);
        // The story is handed over with its texture preloading already begun, so the flow also has
        // to cope with that when it frees the story.
        story->beginPreloadCharactersTextureThread();
        bool stageCleared = false;
        StoryTicketEndFlow::ticketEndFlow(story,
                                          ValueMap{{"will_load_history", Value(history)}, {"ticket_id", Value(3)}},
                                          [&] { stageCleared = true; });
        // Checked straight after the call without running a frame: the callback, the clearing and
        // the stopping all happen inside ticketEndFlow(), before the switch of layers is waited
        // for.
        EXPECT_TRUE(stageCleared);
        EXPECT_EQ(UserConfig::getInstance()->getStoryBgmID(), -1);
        EXPECT_EQ(ZVVoiceManager::getListSize(), 0);
        EXPECT_TRUE(engine::AudioEngine::getInstance()->getEffectStates().empty());
        // The position goes only with a story that keeps one.
        EXPECT_EQ(StoryCurrentScene::getInstance()->getSavedSceneIdByTicketId(3) == 8, !history) << history;
        EXPECT_TRUE(files->isDirectoryExist(_writable + "story/4")) << "kept without the flag";
        ASSERT_TRUE(switchedTo(350));
    }
}

TEST_F(StoryTicketEndFlowNetJvmTest, TheChapterFolderGoesOnlyWhenTheTicketAsks) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    StoryTicketEndFlow::ticketEndFlow(model(6, true), ValueMap{{"ticket_id", Value(3)}}, nullptr);
    // The folder is gone as soon as the call returns. The next line makes sure that the deletion
    // stops at the chapter and spares the writable folder around it.
    EXPECT_FALSE(files->isDirectoryExist(_writable + "story/6"));
    EXPECT_TRUE(files->isDirectoryExist(_writable));
    ASSERT_TRUE(switchedTo(350));
}
