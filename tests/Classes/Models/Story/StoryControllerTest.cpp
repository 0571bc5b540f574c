/*
 * Checks which chapters and tickets count as present on disk, and which screen a story start opens
 * with which arguments. The disk tests write below the writable and the package folder and then
 * ask the controller. The others put a game scene with two screens under the Director through
 * runScene, start a story and read the outcome from the scene's list of made screens, its log and
 * its layer stack. The scene must be running before the call, as the controller works on the
 * Director's running scene. Where the current screen has to be a real story screen, StoryScene
 * makes HandedStory layers that note what they are given.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineTest.h"
#include "Layers/LayerStoryV2.h"
#include "Layers/SceneMain.h"
#include "Models/Story/StoryController.h"
#include "SceneFixtures.h"
#include "Values.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Scene.h"

using engine::Director;
using engine::Value;
using engine::ValueMap;
namespace v = bnetest::values;

namespace {

constexpr int kCalendar = 332;
constexpr int kMyPage = 349;

// A story screen that writes down every story it is handed in place.
class HandedStory : public LayerStoryV2 {
public:
    static HandedStory* create(ValueMap& args, SceneMain* scene) {
        return engine::createAutoreleasedBy<HandedStory>(
            [&](HandedStory* layer) { return layer->initWithArguments(args, scene); });
    }
    // Does not call the base, so no story is loaded. The map is copied into the list and stays
    // readable after the caller's is gone.
    void loadStoryWithArguments(const ValueMap& args) override { handed.push_back(args); }
    std::vector<ValueMap> handed;
};

// A recording scene whose story screens are story screens.
class StoryScene : public bnetest::RecordingScene {
public:
    static StoryScene* create(int type) {
        return engine::createAutoreleasedBy<StoryScene>(
            [&](StoryScene* scene) { return scene->initWithLayerType(type, {}); });
    }
    BaseLayerMain* createMainLayer(BaseLayerMain::LayerType type, ValueMap& args) override {
        // Every type but the story goes to the recording base. Story screens bypass it and so land
        // in stories, not in made, which is why made stays at two in the in-place test.
        if (type != StoryController::STORY_LAYER_TYPE) return RecordingScene::createMainLayer(type, args);
        HandedStory* story = HandedStory::create(args, this);
        // The base's creation is skipped for this layer, so its type, tag and order are set by
        // hand.
        story->setLayerType(type);
        story->setTag(TAG_MAIN_LAYER);
        story->setLocalZOrder(Z_ORDER_MAIN_LAYER);
        stories.push_back(story);
        return story;
    }
    std::vector<HandedStory*> stories; // not retained
};

class StoryControllerTest : public bnetest::EngineTest {
protected:
    // A new game scene on my page over the calendar, in place of the running one.
    template <class Scene = bnetest::RecordingScene> Scene* runScene() {
        // Callable repeatedly within a test: the first scene has to be started with runWithScene,
        // later ones replace the running scene.
        Scene* scene = Scene::create(kCalendar);
        if (Director::getInstance()->getRunningScene())
            Director::getInstance()->replaceScene(scene);
        else
            Director::getInstance()->runWithScene(scene);
        // The frame lets the new scene take over before a screen is pushed on it. Afterwards made
        // and the layer stack both hold two entries, the calendar below and my page on top.
        engine::test::runFrames(1);
        scene->pushLayer(kMyPage, false, SceneMain::TRANSITION_NONE);
        engine::test::runFrames(1);
        return scene;
    }
    static StoryController* controller() { return StoryController::getInstance(); }
};

std::string describe(const ValueMap& map) { return Value(map).getDescription(); }

} // namespace

TEST_F(StoryControllerTest, ChapterExistsOnceItsFolderIsThere) {
    // 1203 lies only in the writable folder and 7 only in the package, and either is enough. An
    // empty folder counts too, as 0 shows, but a plain file of that name, 55, does not.
    bnetest::writeFile(_writable + "story/1203/json/120301.json", "{}");
    bnetest::writeFile(_package + "story/7/json/701.json", "{}");
    bnetest::writeFile(_writable + "story/55", "a file, not a chapter folder");
    engine::FileUtils::getInstance()->createDirectory(_writable + "story/0");
    const std::pair<int, bool> cases[] = {{1203, true}, {7, true}, {0, true}, {55, false}, {1204, false}, {-1, false}};
    for (const auto& [chapter, exists] : cases) EXPECT_EQ(StoryController::isExistChapter(chapter), exists) << chapter;
    // The same answer through the instance.
    EXPECT_TRUE(controller()->isExistChapter(1203));
}

TEST_F(StoryControllerTest, TicketExistsOnceItsFileIsInTheChapter) {
    // Ticket 3 of chapter 12 is looked for as story/12/json/3.json. The case {3, 12} swaps the two
    // ids and would pass only if the arguments were mixed up.
    bnetest::writeFile(_writable + "story/12/json/3.json", "{}");
    bnetest::writeFile(_package + "story/7/json/701.json", "{}");
    engine::FileUtils::getInstance()->createDirectory(_writable + "story/12/json/4.json");
    const struct {
        int chapter, ticket;
        bool exists;
    } cases[] = {
        {12, 3, true},  {7, 701, true}, {12, 4, false}, // a folder of that name
        {12, 5, false}, {13, 3, false}, {3, 12, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StoryController::isExistTicket(c.chapter, c.ticket), c.exists) << c.chapter << "/" << c.ticket;
    // Nothing was made by asking.
    EXPECT_FALSE(engine::FileUtils::getInstance()->isDirectoryExist(_writable + "story/13"));
}

TEST_F(StoryControllerTest, RemovedChapterIsGoneAtOnce) {
    bnetest::writeFile(_writable + "story/9/json/901.json", "{}");
    // Asking once before the removal matters: an answer remembered from this call would make the
    // last check fail.
    ASSERT_TRUE(StoryController::isExistChapter(9));
    ASSERT_TRUE(engine::FileUtils::getInstance()->removeDirectory(_writable + "story/9"));
    EXPECT_FALSE(StoryController::isExistChapter(9));
}

TEST_F(StoryControllerTest, OneInstance) { EXPECT_EQ(StoryController::getInstance(), StoryController::getInstance()); }

TEST_F(StoryControllerTest, EveryFormOfLoadStoryGivesTheStoryScreenItsArguments) {
    // MAP passes a prepared map, WEB the single values with a character id, and TICKET_END the
    // single values with an end type.
    enum Form { MAP, WEB, TICKET_END };
    // The caller's "will_load_history" of a prepared map: none, false or true.
    enum Caller { ABSENT, GIVEN_FALSE, GIVEN_TRUE };
    for (Form form : {MAP, WEB, TICKET_END}) {
        for (int type = 1; type <= 4; ++type) {
            for (Caller caller : {ABSENT, GIVEN_FALSE, GIVEN_TRUE}) {
                // Only a prepared map can bring its own flag, so the other two forms run once per
                // type. That makes 5 combinations for 4 types, each animated and not: 40 runs.
                if (form != MAP && caller != ABSENT) continue;
                for (bool animated : {true, false}) {
                    SCOPED_TRACE(testing::Message() << "form " << form << ", type " << type << ", caller " << caller
                                                    << ", animated " << animated);
                    // A new scene per run, so that the count of made screens starts at two again.
                    bnetest::RecordingScene* scene = runScene();
                    const size_t heard = scene->log.size();
                    ValueMap expected;
                    switch (form) {
                    case MAP: {
                        ValueMap args = v::map({{"story_type", v::i(type)},
                                                {"chapter_id", v::i(12)},
                                                {"ticket_id", v::i(3)},
                                                {"disp_present", v::s("5")},
                                                {"callback_url", v::s("#calendar/c01")}});
                        if (caller != ABSENT) args["will_load_history"] = v::b(caller == GIVEN_TRUE);
                        // Copied before the call and with the caller's flag in it, so for types 3
                        // and 4 the flag has to arrive just as it was given, or not at all.
                        expected = args;
                        controller()->loadStory(args, animated);
                        break;
                    }
                    case WEB:
                        expected = v::map({{"story_type", v::i(type)},
                                           {"chara_mst_id", v::i(5)},
                                           {"callback_url", v::s("#story/list")},
                                           {"chapter_id", v::i(12)},
                                           {"ticket_id", v::i(3)}});
                        // The character id comes first here, then chapter and ticket. The form
                        // below has no character id and starts with the chapter.
                        controller()->loadStory(Story::Type(type), 5, 12, 3, "#story/list", animated);
                        break;
                    case TICKET_END:
                        // The literal 1001 also pins the value of TYPE_TICKET_END_TUTORIAL_SKIP,
                        // which a change of the constant would break.
                        expected = v::map({{"story_type", v::i(type)},
                                           {"ticket_end_type", v::i(1001)},
                                           {"chapter_id", v::i(12)},
                                           {"ticket_id", v::i(3)}});
                        controller()->loadStory(Story::Type(type), 12, 3,
                                                StoryController::TYPE_TICKET_END_TUTORIAL_SKIP, animated);
                        break;
                    }
                    // Types 1 and 2 load their history whatever the caller said: type 1 with a
                    // given false still arrives as true, while type 3 with false keeps false.
                    if (type == 1 || type == 2) expected["will_load_history"] = v::b(true);
                    // Calendar, my page and the story. It is an ASSERT because back() would
                    // otherwise be my page and the checks below would judge the wrong screen.
                    ASSERT_EQ(scene->made.size(), 3u) << "one story screen";
                    BaseLayerMain* story = scene->made.back();
                    EXPECT_EQ(story->getLayerType(), StoryController::STORY_LAYER_TYPE);
                    EXPECT_EQ(Value(story->getArguments()), Value(expected))
                        << describe(story->getArguments()) << "\nexpected " << describe(expected);
                    // It takes the place of the current screen, fading that out when animated.
                    engine::test::runFrames(40);
                    // The stack keeps its two entries: the story took the place of my page, and
                    // the calendar is still underneath.
                    EXPECT_EQ(scene->getCurrentMainLayer(), story);
                    EXPECT_EQ(scene->getLayerStackSize(), 2u);
                    EXPECT_EQ(scene->getLayerInStack(0)->getLayerType(), kCalendar);
                    // What the story screen heard of its arrival.
                    std::vector<std::string> arrival;
                    // rfind with position 0 is a test for the prefix. The entries of the outgoing
                    // my page begin with 349 and are left out.
                    for (const std::string& text : scene->texts(heard))
                        if (text.rfind("150 ", 0) == 0) arrival.push_back(text);
                    const std::vector<std::string> expectedArrival =
                        animated ? std::vector<std::string>{"150 willStart(true)", "150 didFinishAnim(true)"}
                                 : std::vector<std::string>{"150 didFinish(true)"};
                    EXPECT_EQ(arrival, expectedArrival);
                }
            }
        }
    }
}

TEST_F(StoryControllerTest, TheIdsGivenOverwriteThoseOfTheArguments) {
    bnetest::RecordingScene* scene = runScene();
    // Chapter 12 becomes 40, and the ticket, given as the string "3", becomes the integer 7. Type
    // 3 is used because it gets no will_load_history, which leaves exactly three keys to compare.
    controller()->startStory(
        40, 7, v::map({{"chapter_id", v::i(12)}, {"ticket_id", v::s("3")}, {"story_type", v::i(3)}}), false);
    const ValueMap& args = scene->made.back()->getArguments();
    EXPECT_EQ(Value(args), v::M({{"chapter_id", v::i(40)}, {"ticket_id", v::i(7)}, {"story_type", v::i(3)}}))
        << describe(args);
}

TEST_F(StoryControllerTest, WhatCannotStartAStoryIsRefused) {
    // A prepared map without one of the three keys it must hold.
    for (const char* missing : {"story_type", "chapter_id", "ticket_id"}) {
        SCOPED_TRACE(missing);
        // Made anew for each missing key, so that two made screens mean that no story was added.
        bnetest::RecordingScene* scene = runScene();
        ValueMap args = v::map({{"story_type", v::i(1)}, {"chapter_id", v::i(12)}, {"ticket_id", v::i(3)}});
        args.erase(missing);
        controller()->loadStory(args, true);
        EXPECT_EQ(scene->made.size(), 2u);
        EXPECT_EQ(scene->getCurrentLayerType(), kMyPage);
    }
    // A running scene that is no game scene, and none at all.
    auto* plain = engine::Scene::create();
    Director::getInstance()->replaceScene(plain);
    controller()->loadStory(Story::TYPE_NORMAL, 5, 12, 3, "", true);
    EXPECT_EQ(Director::getInstance()->getRunningScene(), plain);
    // The plain scene must not have been given a story layer as a child either.
    EXPECT_EQ(plain->getChildrenCount(), 0u);
    // Without a Director there is no running scene to work on. The call after it has no
    // expectation of its own: it has to return without crashing.
    Director::destroyInstance();
    controller()->startStory(12, 3, {}, true);
}

TEST_F(StoryControllerTest, ACurrentStoryScreenLoadsTheNewStoryInPlace) {
    StoryScene* scene = runScene<StoryScene>();
    controller()->loadStory(Story::TYPE_NORMAL, 5, 12, 3, "#story/list", true);
    // The first story fades in. Only after that is it the current screen, which the second call
    // needs to find.
    engine::test::runFrames(40);
    ASSERT_EQ(scene->stories.size(), 1u);
    HandedStory* story = scene->stories.front();
    ASSERT_EQ(scene->getCurrentMainLayer(), story);
    const size_t heard = scene->log.size();

    // Animation is asked for but has nothing to animate, since the screen stays. With type 4 no
    // will_load_history is added, so the map should arrive unchanged.
    controller()->loadStory(v::map({{"story_type", v::i(4)}, {"chapter_id", v::i(13)}, {"ticket_id", v::i(1)}}), true);
    // No new screen, no switch, the stack as it was.
    EXPECT_EQ(scene->stories.size(), 1u);
    // The calendar and my page. The story screen is counted in stories instead.
    EXPECT_EQ(scene->made.size(), 2u);
    EXPECT_EQ(scene->getCurrentMainLayer(), story);
    EXPECT_EQ(scene->getLayerStackSize(), 2u);
    ASSERT_EQ(story->handed.size(), 1u);
    EXPECT_EQ(Value(story->handed[0]),
              v::M({{"story_type", v::i(4)}, {"chapter_id", v::i(13)}, {"ticket_id", v::i(1)}}))
        << describe(story->handed[0]);
    // A switch that was only delayed would write to the log within these frames.
    engine::test::runFrames(40);
    EXPECT_EQ(scene->log.size(), heard);
}
