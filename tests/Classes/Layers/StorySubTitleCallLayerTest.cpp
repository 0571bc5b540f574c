/*
 * Exercises the title call of a story ticket: four pictures from the ticket's folder replace the
 * textures in the cell maps of a shared animation, which then plays once and runs a callback at
 * its end or on a tap. The fixture starts each test with a fresh resource manager, because the
 * replaced textures live in the project it holds. Some tests write plain pictures into a ticket
 * folder and look at the cell maps; the others unpack the sample chapter, show the layer on the
 * running scene and let frames pass.
 */
#include <gtest/gtest.h>

#include <string>

#include "BaseClasses/Buttons/TNXButton.h"
#include "EngineTest.h"
#include "Layers/StorySubTitleCallLayer.h"
#include "PackFixtures.h"
#include "UiFixtures.h"
#include "UtilClasses/ProductionManager/SSEffect.h"
#include "UtilClasses/SSImageDecoder.h"
#include "animkit/Player.h"
#include "animkit/ResourceManager.h"
#include "contentpack/ContentPack.h"
#include "engine/Director.h"
#include "engine/InputInjector.h"
#include "engine/Scene.h"
#include "engine/TextureCache.h"

using animkit::ResourceManager;
using engine::Director;
using engine::Texture2D;
using engine::Vec2;
using engine::test::runFrames;

namespace {

// Paired by index with kPictures, and also the order expected of getTextures() when all four load:
// entry 2, "text_up", takes "subtitle_text_up.png".
constexpr const char* kCellMaps[] = {"background", "character", "text_up", "text_low"};
constexpr const char* kPictures[] = {"subtitle_bg.png", "subtitle_chara.png", "subtitle_text_up.png",
                                     "subtitle_text_low.png"};

// The sample pack's title-call animation where the "spritestudio" download leaves it, and a
// running scene. The animation is 60 frames at 30 fps.
class StorySubTitleCallLayerTest : public bnetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ResourceManager::destroyInstance();
        ResourceManager::getInstance()->setImageDecoder(SSImageDecoder::create());
        bnetest::writeArchiveFiles(_writable, "spritestudio", "spritestudio/storyTitleCall/");
        _scene = engine::Scene::create();
        Director::getInstance()->runWithScene(_scene);
    }
    void TearDown() override {
        Director::destroyInstance();
        ResourceManager::destroyInstance();
        EngineTest::TearDown();
    }
    // The sample chapter's files as its download unpacks them.
    void writeChapter(int chapter) {
        const std::string name = "story_" + std::to_string(chapter) + ".zip";
        const contentpack::Archive* archive = bnetest::samplePack().find(name);
        // Leaves only this function, not the test; the test then stops at its own check that the
        // layer was made.
        ASSERT_NE(archive, nullptr) << name;
        for (const auto& entry : archive->entries)
            bnetest::writeFile(_writable + "story/" + std::to_string(chapter) + "/" + entry.name, entry.data);
    }
    // A title call shown in the middle of the screen.
    StorySubTitleCallLayer* shown(int chapter, int ticket) {
        StorySubTitleCallLayer* layer = StorySubTitleCallLayer::create(chapter, ticket);
        // Null when the ticket has no folder; it is handed on for the test to judge.
        if (layer) {
            layer->setPosition(Vec2(375, 667));
            _scene->addChild(layer, 100);
        }
        return layer;
    }
    static Texture2D* cellMapTexture(const char* cellMap) {
        // Looked up again on each call, so the result is the texture the cell map holds at that
        // moment. It is null while the project is not loaded or has no such map.
        auto project = ResourceManager::getInstance()->getProject(StorySubTitleCallLayer::PROJECT_NAME);
        if (!project) return nullptr;
        animkit::Project::CellMap* map = project->findCellMap(cellMap);
        return map ? map->texture : nullptr;
    }
    static std::string keyOf(Texture2D* texture) {
        return Director::getInstance()->getTextureCache()->getTextureFilePath(texture);
    }
    static bool endsWith(const std::string& text, const std::string& tail) {
        // The size is compared first because the subtraction is unsigned: with a text shorter than
        // the tail it would wrap to a huge position.
        return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
    }

    engine::Scene* _scene = nullptr;
};

} // namespace

TEST_F(StorySubTitleCallLayerTest, TheTicketsFourPicturesGoIntoTheAnimationInOrder) {
    // The first number is the chapter and the second the ticket, the same order as in create(12,
    // 3).
    const std::string folder = "story/12/story/subtitle/3/";
    for (const char* picture : kPictures) bnetest::writePicture(_writable, folder + picture, 40, 20);
    StorySubTitleCallLayer* layer = StorySubTitleCallLayer::create(12, 3);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getFolder(), "story/12/story/subtitle/3");
    SSEffect* effect = layer->getEffect();
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->getParent(), layer);
    EXPECT_EQ(effect->getEffectName(), "title_call");
    EXPECT_EQ(effect->getAnimationName(), "title_call/title_call_1");
    EXPECT_EQ(effect->getLoopCount(), 1);
    EXPECT_TRUE(effect->getIsAllowSkip());
    ASSERT_EQ(layer->getTextures().size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(kCellMaps[i]);
        Texture2D* texture = layer->getTextures().at(i);
        // Only the end is compared, as the cache key starts with the test's writable folder.
        EXPECT_TRUE(endsWith(keyOf(texture), folder + kPictures[i])) << keyOf(texture);
        EXPECT_EQ(cellMapTexture(kCellMaps[i]), texture);
    }
}

TEST_F(StorySubTitleCallLayerTest, WithoutItsFolderATicketHasNoTitleCall) {
    // One picture is enough for the folder to exist, and so for ticket 4 to get its title call.
    // Ticket 3 of the same chapter has no folder, and neither has the swapped pair (3, 12).
    bnetest::writePicture(_writable, "story/12/story/subtitle/4/subtitle_bg.png", 40, 20);
    EXPECT_EQ(StorySubTitleCallLayer::create(12, 3), nullptr);
    EXPECT_EQ(StorySubTitleCallLayer::create(3, 12), nullptr);
    EXPECT_NE(StorySubTitleCallLayer::create(12, 4), nullptr);
}

TEST_F(StorySubTitleCallLayerTest, APictureThatDoesNotLoadLeavesItsCellMapAsItWas) {
    const std::string folder = "story/12/story/subtitle/3/";
    bnetest::writePicture(_writable, folder + "subtitle_bg.png", 40, 20);
    // Two ways for a picture to be lacking: this one exists but cannot be decoded, and
    // "subtitle_text_up.png" is not written at all.
    bnetest::writeFile(_writable + folder + "subtitle_chara.png", "not a picture");
    bnetest::writePicture(_writable, folder + "subtitle_text_low.png", 40, 20);
    // As the animation ships: its own picture in each cell map.
    ResourceManager::getInstance()->addData("spritestudio/storyTitleCall/title_call.ssbp");
    Texture2D* ownCharacter = cellMapTexture("character");
    Texture2D* ownUpper = cellMapTexture("text_up");
    ASSERT_NE(ownCharacter, nullptr);
    ASSERT_NE(ownUpper, nullptr);

    StorySubTitleCallLayer* layer = StorySubTitleCallLayer::create(12, 3);
    ASSERT_NE(layer, nullptr);
    // Only loaded pictures are listed, so the indexes close up: "text_low" is entry 3 of kCellMaps
    // but index 1 here.
    ASSERT_EQ(layer->getTextures().size(), 2u);
    EXPECT_EQ(cellMapTexture("background"), layer->getTextures().at(0));
    EXPECT_EQ(cellMapTexture("character"), ownCharacter);
    EXPECT_EQ(cellMapTexture("text_up"), ownUpper);
    EXPECT_EQ(cellMapTexture("text_low"), layer->getTextures().at(1));
}

TEST_F(StorySubTitleCallLayerTest, TheSamplePacksTicketPlaysItsTitleCallToTheEnd) {
    writeChapter(1);
    StorySubTitleCallLayer* layer = shown(1, 1);
    ASSERT_NE(layer, nullptr);
    ASSERT_EQ(layer->getTextures().size(), 4u);
    int ends = 0;
    layer->setPlayEndCallBack([&] { ++ends; });
    layer->play();
    // One second at 60 frames a second, while the animation's 60 frames at 30 fps take two: half
    // of it has played, and the end has to come within the wait below.
    runFrames(60);
    EXPECT_EQ(ends, 0);
    EXPECT_TRUE(layer->getEffect()->getPlayer()->isPlaying());
    ASSERT_TRUE(engine::test::runUntil([&] { return ends > 0; }, 1));
    EXPECT_EQ(ends, 1);
    // Another second, to show that the animation does not start over and that the callback is not
    // repeated.
    runFrames(60);
    EXPECT_EQ(ends, 1);
    // The other ticket of the chapter has no title call.
    EXPECT_EQ(StorySubTitleCallLayer::create(1, 2), nullptr);
}

TEST_F(StorySubTitleCallLayerTest, ATapSkipsToTheEndAndRunsTheCallback) {
    writeChapter(1);
    StorySubTitleCallLayer* layer = shown(1, 1);
    ASSERT_NE(layer, nullptr);
    int ends = 0;
    layer->setPlayEndCallBack([&] { ++ends; });
    layer->play();
    runFrames(5);
    engine::InputInjector::tap(Vec2(100, 100));
    // No frame runs between the tap and this check, so the callback has to be run by the tap
    // itself.
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(layer->getEffect()->isPlayEnd());
    // Frames count from 0, so 59 is the last of the 60: a skip leaves the final picture and not
    // the one at which the tap came.
    EXPECT_EQ(layer->getEffect()->getPlayer()->getFrameNo(), 59);
    // Taps after the end change nothing.
    engine::InputInjector::tap(Vec2(100, 100));
    runFrames(30);
    EXPECT_EQ(ends, 1);
}

TEST_F(StorySubTitleCallLayerTest, WithoutACallbackTheEndDoesNothingMore) {
    writeChapter(1);
    StorySubTitleCallLayer* layer = shown(1, 1);
    ASSERT_NE(layer, nullptr);
    layer->play();
    // The limit of 3 leaves room beyond the two seconds the animation takes.
    ASSERT_TRUE(engine::test::runUntil([&] { return layer->getEffect()->isPlayEnd(); }, 3));
    runFrames(60);
    engine::InputInjector::tap(Vec2(100, 100));
    // The layer does not remove itself at the end; it stays on the scene.
    EXPECT_EQ(layer->getParent(), _scene);
    for (engine::Node* child : layer->getEffect()->getChildren())
        EXPECT_EQ(dynamic_cast<TNXButton*>(child), nullptr) << "no tap button";
}
