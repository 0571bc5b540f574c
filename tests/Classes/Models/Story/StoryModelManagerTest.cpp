/*
 * Checks StoryModelManager on the calling thread against ticket and sheet files written for each
 * test; none of the tests here starts the preload worker. A test writes its files, builds a model,
 * has it parse the ticket, then moves it from scene to scene and looks at the model's answers. The
 * effects it checks lie outside the model too: textures and sprite frames in the engine's shared
 * caches, and the read history in UserConfig. These are singletons, so what one step leaves there
 * is seen by the next.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "EngineTest.h"
#include "Models/Story/StoryModelManager.h"
#include "ResponseItems.h"
#include "StoryFixtures.h"
#include "TempDir.h"
#include "UtilClasses/UserConfig.h"
#include "UtilClasses/ValueUtils.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Settings.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"

using bnetest::story::scene;
using bnetest::story::sheetName;
using bnetest::story::writeSheet;
using bnetest::story::writeTicket;

namespace {

// Leans on the base fixture for _writable, the directory the files go to, and _model, which owns
// the model under test.
class StoryModelManagerTest : public bnetest::story::StoryModelTest<StoryModelManager> {
protected:
    // A model of chapter 12, ticket 345 read from the scenes given.
    StoryModelManager* open(const std::string& scenes, const std::string& rootExtra = "") {
        // The ticket is written before parsing, which reads it from disk. The path is the same for
        // each call, so a test that opens several tickets has one file at a time.
        writeTicket(_writable, 12, 345, scenes, rootExtra);
        // This destroys the model of an earlier open, so a pointer returned by that call must not
        // be used any more. The last argument is the story type; 1 looks in story/12.
        _model = std::make_unique<StoryModelManager>(12, 345, 1);
        // EXPECT, not ASSERT: a fatal assertion returns without a value, which does not compile in
        // a function that returns a pointer.
        EXPECT_TRUE(_model->parseJsonAndCheckHash());
        return _model.get();
    }
    // One scene shown as the story screen shows it.
    void show(int id) {
        // The order matters: loading works on the current scene, so the id is set first, and the
        // clean-up comes once the new scene's sheets are in, which lets a sheet shared with the
        // scene before stay. With -1 nothing is loaded and the clean-up empties the caches.
        _model->updateCurrentSceneID(id);
        _model->loadCurrentSceneSpriteResource();
        _model->clearUnusedResource();
        engine::test::runFrames(1);
    }
};

// Fetches the instance on each call instead of keeping a pointer, so it still works after
// ReadHistory has destroyed the singleton.
std::string history() { return UserConfig::getInstance()->getHistoryScript(); }

} // namespace

TEST_F(StoryModelManagerTest, TheTicketFileIsFoundByChapterAndTicket) {
    struct Case {
        const char* what;
        int storyType;
        const char* file; // written as story/12/json/345.json; null for none
        bool read;
        const char* directory;
        const char* jsonFile;
    };
    // The single scene has the id 5, so a successful read shows as 5 for both the current and the
    // first scene, and a failed one as -1.
    const std::string good = R"({"tickets": {"scenes": [)" + scene(5, 0) + "]}}";
    // For types 5, 0 and -1 the readable file does exist under story/12, but the directory is
    // empty and the path becomes /json/345.json, so the read fails. In the last row both entries
    // are dropped, one for its missing background and one for being a number, which leaves no
    // scene and counts as a failed read.
    const Case cases[] = {
        {"main story", 1, good.c_str(), true, "story/12", "story/12/json/345.json"},
        {"story type 2", 2, good.c_str(), true, "story/12", "story/12/json/345.json"},
        {"story type 4", 4, good.c_str(), true, "story/12", "story/12/json/345.json"},
        {"story type 5 has no chapter folder", 5, good.c_str(), false, "", "/json/345.json"},
        {"story type 0", 0, good.c_str(), false, "", "/json/345.json"},
        {"story type -1", -1, good.c_str(), false, "", "/json/345.json"},
        {"no file", 1, nullptr, false, "story/12", "story/12/json/345.json"},
        {"no JSON", 1, R"({"tickets": )", false, "story/12", "story/12/json/345.json"},
        {"no tickets", 1, R"({"scenes": [{"scene_id": 1, "background": {}}]})", false, "story/12",
         "story/12/json/345.json"},
        {"no scenes", 1, R"({"tickets": {"scene": []}})", false, "story/12", "story/12/json/345.json"},
        {"empty scenes", 1, R"({"tickets": {"scenes": []}})", false, "story/12", "story/12/json/345.json"},
        {"scenes of another kind", 1, R"({"tickets": {"scenes": {"scene_id": 1}}})", false, "story/12",
         "story/12/json/345.json"},
        {"no scene can be made", 1, R"({"tickets": {"scenes": [{"scene_id": 1}, 3]}})", false, "story/12",
         "story/12/json/345.json"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this the row with no file would read the good ticket left by the row before it.
        engine::FileUtils::getInstance()->removeDirectory(_writable + "story");
        if (c.file) bnetest::writeFile(_writable + "story/12/json/345.json", c.file);
        StoryModelManager model(12, 345, c.storyType);
        // Asked before parsing: both paths follow from the constructor's arguments and do not
        // depend on whether the file can be read.
        EXPECT_EQ(model.getResourceDirectory(), c.directory);
        EXPECT_EQ(model.getJsonFile(), c.jsonFile);
        EXPECT_EQ(model.parseJsonAndCheckHash(), c.read);
        EXPECT_EQ(model.getCurrentSID(), c.read ? 5 : -1);
        EXPECT_EQ(model.getFirstSceneID(), c.read ? 5 : -1);
    }
    // The chapter names the folder and the ticket the file, not the other way round.
    bnetest::writeFile(_writable + "story/12/json/345.json", good);
    // By the same pattern this model looks for story/345/json/12.json, which was not written.
    EXPECT_FALSE(StoryModelManager(345, 12, 1).parseJsonAndCheckHash());
}

TEST_F(StoryModelManagerTest, ALaterSceneReplacesOneOfTheSameId) {
    // The two scenes of id 7 differ in text and in next scene, so "b" with -1 below shows that the
    // later one replaces the earlier whole, with nothing merged.
    StoryModelManager* model = open(scene(7, 3, {}, R"("story_text": "a")") + "," + scene(3, 7) + "," +
                                    scene(7, -1, {}, R"("story_text": "b")") + R"(, {"scene_id": 9})");
    // 7 and not 3: the first scene is the first in the file, not the one with the smallest id.
    EXPECT_EQ(model->getFirstSceneID(), 7);
    EXPECT_EQ(model->getCurrentSID(), 7);
    EXPECT_EQ(model->getStoryText(), "b");
    EXPECT_EQ(model->getNextSceneID(), -1);
    EXPECT_TRUE(model->isValidSceneID(3));
    EXPECT_FALSE(model->isValidSceneID(9)) << "a scene without background is left out";
}

TEST_F(StoryModelManagerTest, TheDeleteFlagOfTheChapter) {
    // A string "1" and true count as set just like the number; null counts as a missing key.
    const std::pair<const char*, bool> cases[] = {
        {"", false},
        {R"("chapter_resource_delete_flg": 0)", false},
        {R"("chapter_resource_delete_flg": 1)", true},
        {R"("chapter_resource_delete_flg": "1")", true},
        {R"("chapter_resource_delete_flg": true)", true},
        {R"("chapter_resource_delete_flg": null)", false},
    };
    for (const auto& [extra, flag] : cases)
        EXPECT_EQ(open(scene(1, 0), extra)->getIsDeleteChapterResource(), flag) << extra;
}

TEST_F(StoryModelManagerTest, ReadHistory) {
    // An entry is name:voice:text followed by <>. Scene 11 has a voice but no name, and gives just
    // its text. Scene 13 has a name but no voice, and the voice falls out with its colon. The
    // placeholder and the colour tags are stored as they are, and a colon in the text is not
    // escaped.
    const std::string scenes =
        scene(10, 11, {}, R"("name_window_text": "Ann", "voice_cd": "c1", "story_text": "hello")") + "," +
        scene(11, 12, {}, R"("voice_cd": "c2", "story_text": "bye")") + "," +
        scene(12, 13, {}, R"("name_window_text": "Ann", "voice_cd": "c3")") + "," +
        scene(13, -1, {}, R"("name_window_text": "%NAME%", "story_text": "<red>好</red>:!")");
    // Reset calls resetScriptRead and ignores the id, Update calls updateCurrentSceneID, and Set
    // calls setCurrentSID, which moves to a scene without recording it.
    struct Step {
        enum { Reset, Update, Set } kind;
        int id = 0;
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
        std::string history;
    };
    // Parsing already makes scene 10 current, yet updating to 10 adds its entry, and a second
    // update to 10 adds it again. For 11 the repeat adds nothing, nor does an update to 11 after
    // Set 11. Thus Set 11, Update 11, Update 13 on "old<>" appends the entry of 13 alone.
    const Case cases[] = {
        {"each kind of entry; an empty text adds none",
         {{Step::Reset}, {Step::Update, 10}, {Step::Update, 11}, {Step::Update, 12}, {Step::Update, 13}},
         "Ann:c1:hello<>bye<>%NAME%:<red>好</red>:!<>"},
        {"the same scene again adds nothing",
         {{Step::Reset}, {Step::Update, 10}, {Step::Update, 11}, {Step::Update, 11}},
         "Ann:c1:hello<>bye<>"},
        {"the first scene counts twice",
         {{Step::Reset}, {Step::Update, 10}, {Step::Update, 10}},
         "Ann:c1:hello<>Ann:c1:hello<>"},
        {"a resumed scene adds nothing, the next one does",
         {{Step::Set, 11}, {Step::Update, 11}, {Step::Update, 13}},
         "old<>%NAME%:<red>好</red>:!<>"},
        {"the end of the ticket adds nothing", {{Step::Reset}, {Step::Update, 11}, {Step::Update, -1}}, "bye<>"},
        {"an unknown scene adds nothing", {{Step::Update, 99}}, "old<>"},
        {"a reset empties it", {{Step::Reset}}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        open(scenes);
        // Gives each case the same start, as the history outlives the model of the case before.
        // Cases without a Reset must keep this prefix.
        UserConfig::getInstance()->setHistoryScript("old<>");
        for (const Step& step : c.steps) {
            if (step.kind == Step::Reset) _model->resetScriptRead();
            if (step.kind == Step::Update) _model->updateCurrentSceneID(step.id);
            if (step.kind == Step::Set) _model->setCurrentSID(step.id);
        }
        EXPECT_EQ(history(), c.history);
        // Stored for good: a fresh settings store reads it back from its file.
        UserConfig::destroyInstance();
        // Both singletons are dropped, so the text compared next cannot come from an object still
        // in memory.
        engine::Settings::destroyInstance();
        EXPECT_EQ(history(), c.history);
    }
}

TEST_F(StoryModelManagerTest, NextScenes) {
    StoryModelManager* model = open(scene(1, 0) + "," + scene(2, -1) + "," + scene(3, 4) + "," + scene(4, 99));
    // Scene 4 points to 99, which is not in the ticket, and still counts as having a next scene:
    // the target is not looked up. Next ids 0 and -1 mean none, and so does asking about an id
    // without a scene.
    const std::pair<int, bool> cases[] = {{1, false}, {2, false}, {3, true}, {4, true}, {99, false}, {-1, false}};
    for (const auto& [id, exists] : cases) EXPECT_EQ(model->isExistNextScene(id), exists) << id;
}

TEST_F(StoryModelManagerTest, QuestionsAboutTheCurrentScene) {
    StoryModelManager* model =
        open(scene(1, 2, {"cx_face_01_00"},
                   R"("name_window_text": "蓮", "story_text": "早安", "bgm_id": 3, "bgm_effect": 1, "bgm_delay": 1.5,
                      "popup_type": 2, "mission_id": 8, "ss_1_effect": 4, "still_image_2": "a.jpg",
                      "answers": [{"answer_no": 1, "next_scene_id": 2, "answer_word": "好"}])") +
             "," + scene(2, -1));
    EXPECT_EQ(model->getSpeaker(), "蓮");
    EXPECT_EQ(model->getStoryText(), "早安");
    EXPECT_EQ(model->getNextSceneID(), 2);
    EXPECT_EQ(model->getBgmID(), 3);
    EXPECT_FLOAT_EQ(model->getBgmDelay(), 1.5f);
    EXPECT_EQ(model->getPopupType(), 2);
    EXPECT_EQ(model->getTutorialMissionID(), 8);
    EXPECT_EQ(model->getStillImage1(), "story_image/image/bg/a.jpg");
    EXPECT_EQ(model->getBackgroundModel()->getFileName(), "bg.png");
    EXPECT_EQ(model->getCharacters().size(), 1u);
    ASSERT_EQ(model->getChoices().size(), 1u);
    EXPECT_EQ(model->getChoices().at(0)->answerWord, "好");
    // Three entries although the scene sets just one effect: the list has a place for each slot,
    // so its size does not tell how many effects are in use.
    ASSERT_EQ(model->getSpriteStudioEffects().size(), 3u);
    EXPECT_EQ(model->getSpriteStudioEffects()[0].effectId, 4);
    EXPECT_EQ(model->getPopupIconEffects().size(), 3u);

    // Once the ticket has ended the answers are neutral.
    for (int none : {-1, 77}) {
        // Any id without a scene is accepted here and acts like -1. The neutral value depends on
        // the question: 0 for the music, -1 for the other numbers, null for the background, so a
        // caller must check that pointer.
        model->setCurrentSID(none);
        EXPECT_EQ(model->getSpeaker(), "");
        EXPECT_EQ(model->getNextSceneID(), -1);
        EXPECT_EQ(model->getBgmID(), 0);
        EXPECT_EQ(model->getPopupType(), -1);
        EXPECT_EQ(model->getTutorialMissionID(), -1);
        EXPECT_EQ(model->getTextwindowShakeMaxWidth(), -1);
        EXPECT_EQ(model->getBackgroundModel(), nullptr);
        EXPECT_TRUE(model->getCharacters().empty());
        EXPECT_TRUE(model->getChoices().empty());
        EXPECT_TRUE(model->getSpriteStudioEffects().empty());
    }
}

TEST_F(StoryModelManagerTest, VoiceCodesAndSceneDifferences) {
    StoryModelManager* model =
        open(scene(1, 2, {}, R"("voice_cd": "v1")") + "," + scene(2, 3, {}, R"("voice_cd": "v2")") + "," + scene(3, 4) +
             "," + scene(4, -1, {}, R"("voice_cd": "v1")"));
    std::vector<std::string> codes = model->getAllVoiceCodes();
    // Sorted because the order of the codes is not part of the check. v1 is listed twice, once per
    // scene using it, and scene 3 without a voice adds nothing.
    std::sort(codes.begin(), codes.end());
    EXPECT_EQ(codes, (std::vector<std::string>{"v1", "v1", "v2"}));

    engine::ValueMap diff = model->getSceneDiff(1, 2);
    EXPECT_FALSE(diff.at("ADDITIONS").isNull());
    EXPECT_TRUE(model->getSceneDiff(3, 3).at("ADDITIONS").isNull());
    // No scene has the id 0, so it compares as an empty map against the whole of scene 3.
    EXPECT_EQ(model->getSceneDiff(0, 3), ValueUtils::getDiff(engine::ValueMap(), bnetest::jsonMap(scene(3, 4))));
}

TEST_F(StoryModelManagerTest, SheetsComeAndGoWithTheScenes) {
    const std::string s1 = sheetName(1), s2 = sheetName(2), s3 = sheetName(3);
    for (const std::string& sheet : {s1, s2, s3}) writeSheet(_writable, sheet);
    open(scene(1, 2, {s1, s2}) + "," + scene(2, 3, {s1}) + "," + scene(3, -1, {s3}));
    engine::TextureCache* textures = engine::Director::getInstance()->getTextureCache();
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    // Textures are keyed by their full path, while frames are looked up by bare name.
    auto texture = [&](const std::string& sheet) {
        return textures->getTextureForKey(_writable + "story_image/image/chara/" + sheet + ".png");
    };
    auto loaded = [&](const std::string& sheet) {
        engine::SpriteFrame* frame = frames->getSpriteFrameByName(sheet + "_01.png");
        // The picture is encrypted: the frames have a texture only when it was decoded first.
        if (frame) {
            EXPECT_EQ(frame->getTexture(), texture(sheet)) << sheet;
        }
        return frame && texture(sheet);
    };

    show(1);
    EXPECT_TRUE(loaded(s1));
    EXPECT_TRUE(loaded(s2));
    // Two, not three: s3 belongs to scene 3 and is not loaded ahead.
    EXPECT_EQ(textures->getTextureCount(), 2u);
    ASSERT_EQ(_model->getCharacters().at(0)->getSpriteData().size(), 1u);
    EXPECT_EQ(_model->getCharacters().at(0)->getSpriteData().at(0)->getTexFileName(),
              "story_image/image/chara/" + s1 + ".png");

    show(2); // the shared sheet stays, the other goes
    EXPECT_TRUE(loaded(s1));
    EXPECT_FALSE(loaded(s2));
    EXPECT_EQ(frames->getSpriteFrameByName(s2 + "_00.png"), nullptr);
    EXPECT_EQ(texture(s2), nullptr);

    show(3);
    EXPECT_FALSE(loaded(s1));
    EXPECT_TRUE(loaded(s3));

    show(-1); // the end of the ticket
    EXPECT_EQ(textures->getTextureCount(), 0u);
    EXPECT_EQ(frames->getSpriteFrameCount(), 0u);
}

// A scene of the id -1, which also names no scene and the end of the ticket: its sheets are never
// loaded, so none outlives the end.
TEST_F(StoryModelManagerTest, ASceneOfIdMinusOneLoadsNoSheet) {
    const std::string s1 = sheetName(1);
    writeSheet(_writable, s1);
    open(scene(-1, 2, {s1}) + "," + scene(2, -1, {s1}));
    // Makes sure the scene was really read; otherwise the empty cache below would prove nothing.
    ASSERT_TRUE(_model->isValidSceneID(-1));
    _model->loadSceneSpriteResource(-1);
    EXPECT_EQ(engine::SpriteFrameCache::getInstance()->getSpriteFrameCount(), 0u);
    // The same sheet loads through scene 2, so it was the id that kept it out before, not the
    // file.
    show(2);
    EXPECT_NE(engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(s1 + "_00.png"), nullptr);
    show(-1);
    EXPECT_EQ(engine::SpriteFrameCache::getInstance()->getSpriteFrameCount(), 0u);
    EXPECT_EQ(engine::Director::getInstance()->getTextureCache()->getTextureCount(), 0u);
}

TEST_F(StoryModelManagerTest, ASheetWhosePictureDoesNotDecodeIsKeptWithoutTexture) {
    const std::string broken = sheetName(4);
    writeSheet(_writable, broken, true);
    open(scene(1, 2, {broken, "cq_no_sheet_at_all"}) + "," + scene(2, -1));
    show(1);
    EXPECT_EQ(engine::Director::getInstance()->getTextureCache()->getTextureCount(), 0u);
    engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(broken + "_01.png");
    // Fatal, since the next line dereferences the frame. Code that draws such a frame has to
    // expect a null texture.
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->getTexture(), nullptr);
    // The character with the broken picture still gets its sprite data; the one whose sheet has no
    // file gets none.
    EXPECT_EQ(_model->getCharacters().at(0)->getSpriteData().size(), 1u);
    EXPECT_TRUE(_model->getCharacters().at(1)->getSpriteData().empty());
}

TEST_F(StoryModelManagerTest, AResumedSceneKeepsItsSheets) {
    const std::string s1 = sheetName(1);
    writeSheet(_writable, s1);
    open(scene(1, 2) + "," + scene(2, -1, {s1}));
    // The scene left and the scene entered are now both 2, so a clean-up that dropped the sheets
    // of the scene left would take s1 from the scene on show.
    _model->setCurrentSID(2);
    show(2); // set twice: once resumed, once shown
    EXPECT_NE(engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(s1 + "_00.png"), nullptr);
    EXPECT_EQ(_model->getCharacters().at(0)->getSpriteData().size(), 1u);
}
