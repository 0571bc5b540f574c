// The story screen's scene change on a full stage (the background updated in place, three
// characters kept with a new line, the text typed anew, an animation effect kept, a cut-in
// shown and a screen effect cleared and made again) and its first frame, against taking down
// and building again a bare tree of as many sprites with one frame.

#include <benchmark/benchmark.h>

#include <string>

#include "Layers/LayerStoryV2.h"
#include "Layers/ScriptAreaLayer.h"
#include "PackFixtures.h"
#include "SceneFixtures.h"
#include "StoryFixtures.h"
#include "StoryScreenFixtures.h"
#include "TempDir.h"
#include "UiFixtures.h"
#include "UtilClasses/SSImageDecoder.h"
#include "animkit/ResourceManager.h"
#include "engine/AutoreleasePool.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"

namespace {

// The JSON object of one character. n picks both the sheet and the chara_cd, and must be a single
// digit to give codes such as c01; position serves as place and as z_order, so characters further
// along the row also have the higher order.
std::string character(int n, int position) {
    const std::string sheet = bnetest::story::sheetName(n);
    return R"({"chara_cd": "c0)" + std::to_string(n) + R"(", "main_chara_img": ")" + sheet +
           R"(_00.png", "changed_face_img": ")" + sheet + R"(_01.png", "position_type": )" + std::to_string(position) +
           R"(, "z_order": )" + std::to_string(position) + "}";
}

// Scenes 1 and 2 share background, characters, cut-in, filter and flash. They differ in their ids,
// in the number inside the text, and in ss_1_effect, which is 101 in scene 1 and 0 in scene 2.
std::string fullScene(int id, int next) {
    return R"({"scene_id": )" + std::to_string(id) + R"(, "next_scene_id": )" + std::to_string(next) +
           R"(, "background": {"img_hash": "bg", "extension": "png"}, "characters": [)" + character(1, 1) + ", " +
           character(2, 2) + ", " + character(3, 3) + R"(], "name_window_text": "speaker", "story_text": "line )" +
           std::to_string(id) + R"( of the scene, long enough to wrap once in the window",)" + R"( "ss_1_effect": )" +
           (id == 1 ? "101" : "0") + R"(, "cut_in_effect": 1, "cut_in_file": "cut.png",)" +
           R"( "filter": 2, "flash_flg": 1})";
}

// Counts the node itself and everything below it: a leaf gives 1, a node with three leaves gives
// 4. The node must not be null.
size_t countNodes(const engine::Node* node) {
    size_t n = 1;
    for (const engine::Node* child : node->getChildren()) n += countNodes(child);
    return n;
}

struct Stage {
    bnetest::TempDir temp;
    LayerStoryV2* story = nullptr;

    Stage() {
        const std::string writable = temp / "files/";
        const std::string package = temp / "package/";
        auto* files = engine::FileUtils::getInstance();
        files->setDefaultResourceRootPath(package);
        files->setWritablePath(writable);
        files->setSearchPaths({writable, package});
        // The same size as the background picture written below, and set before the story layer is
        // created.
        bnetest::story::setVisibleSize(750, 1334);
        bnetest::story::writeStoryScreenFiles(package, writable);
        animkit::ResourceManager::getInstance()->setImageDecoder(SSImageDecoder::create());
        bnetest::writeArchiveFiles(writable, "spritestudio");
        bnetest::writeGamePicture(writable, "story_image/image/bg/bg.png", 750, 1334);
        bnetest::writeGamePicture(writable, "story_image/image/cutin/cut.png", 300, 200);
        // One sheet for each of the characters 1 to 3 that fullScene names; a fourth character
        // there would need its sheet here.
        for (int n = 1; n <= 3; ++n) bnetest::story::writeSheet(writable, bnetest::story::sheetName(n));
        // The two scenes point at each other, 1 to 2 and 2 to 1, so the story never runs out
        // however many passes the benchmark makes. The numbers 3 and 31 have to match those given
        // to storyArguments and loadStory.
        bnetest::story::writeTicket(writable, 3, 31, fullScene(1, 2) + "," + fullScene(2, 1));

        auto* scene = bnetest::RecordingScene::create(349);
        // The scene is running and has had a frame before the story layer is made and added to it.
        engine::Director::getInstance()->runWithScene(scene);
        engine::Director::getInstance()->mainLoop(1.0f / 60);
        engine::ValueMap args = bnetest::story::storyArguments(3, 31, 1, false);
        story = LayerStoryV2::createWithArguments(args, scene);
        scene->addChild(story);
        // Without the Java side the voices are never fetched: the story starts at once.
        story->loadStory(3, 31);
        story->startStory();
        // Gives the opening scene its first frame here, so that this one-time work stays out of
        // the measurements.
        engine::Director::getInstance()->mainLoop(1.0f / 60);
    }
};

// Built on first use and never deleted, so both benchmarks work on the same story, and the second
// finds it in whichever scene the first left it.
Stage& stage() {
    static Stage* s = new Stage();
    return *s;
}

void BM_StorySceneChangeOnAFullStage(benchmark::State& state) {
    Stage& s = stage();
    engine::Director* director = engine::Director::getInstance();
    for (auto _ : state) {
        // Each scene gets a single frame, so the typing is declared finished by hand before
        // finishScene instead of being left to run its course.
        s.story->getScriptArea()->setTypingFinished(true);
        s.story->finishScene();
        director->mainLoop(1.0f / 60);
    }
    // Counted after the loop, outside the measured time, and therefore for the scene the last pass
    // ended on.
    state.counters["nodes"] = static_cast<double>(countNodes(s.story));
}
BENCHMARK(BM_StorySceneChangeOnAFullStage)->Unit(benchmark::kMicrosecond);

void BM_BareTreeOfAsManySprites(benchmark::State& state) {
    Stage& s = stage();
    // The tree is counted as it stands now, the story layer included, so the number of sprites
    // follows the real screen and not a fixed figure.
    const size_t nodes = countNodes(s.story);
    auto* root = engine::Node::create();
    // The root becomes a sibling of the story layer. The story stays in the running scene, so each
    // mainLoop below also does the story's own work for that frame.
    s.story->getParent()->addChild(root);
    engine::Director* director = engine::Director::getInstance();
    // Sprites are made by frame name from the cache, which relies on stage() having already shown
    // character 1, whose sheet this is.
    const std::string frame = bnetest::story::sheetName(1) + "_00.png";
    for (auto _ : state) {
        // The first pass has nothing to remove; each later one takes down the sprites of the pass
        // before.
        root->removeAllChildren();
        for (size_t i = 0; i < nodes; ++i) root->addChild(engine::Sprite::createWithSpriteFrameName(frame));
        director->mainLoop(1.0f / 60);
    }
    // Takes the last set of sprites away with the root, leaving the shared stage with the story
    // alone.
    root->removeFromParent();
    state.counters["nodes"] = static_cast<double>(nodes);
}
BENCHMARK(BM_BareTreeOfAsManySprites)->Unit(benchmark::kMicrosecond);

} // namespace
