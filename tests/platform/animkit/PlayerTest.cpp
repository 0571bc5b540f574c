/*
 * Plays small animation projects through animkit's Player and checks which frames, user data and
 * end callbacks come out, and when. The fixture writes a project and its cell image into the test
 * package and registers them with the ResourceManager singleton; a test then makes a player, plays
 * an animation by name and steps the engine a fixed number of frames. The engine runs 60 frames a
 * second and the first update after play adds no time, so after n updates a playhead started at 0
 * stands at (n - 1) / 60 s. Further tests cover project loading, texture replacement, the image
 * decoder and the activity listener shared by the players.
 */
#include <gtest/gtest.h>

#include "EngineTest.h"
#include "ImageFixtures.h"
#include "animkit/Player.h"
#include "animkit/ResourceManager.h"
#include "engine/Director.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"

using animkit::Player;
using animkit::ResourceManager;
using animkit::UserData;
using engine::test::runFrames;

namespace {

// Pack "fx": "fx/anime_1", 10 frames at 30 fps with user data on frames 0, 4 and 9 (two on 9),
// and "fx/short", 3 frames; one part on the cell map "cell", one without a cell.
const char* const kProject = R"({
  "name": "effect",
  "cellmaps": [{"name": "cell", "image": "cell.png"}],
  "packs": [{"name": "fx",
    "parts": [{"name": "glow", "cellmap": "cell", "rect": [0, 0, 4, 4], "position": [2, 2]},
              {"name": "hidden", "visible": false}],
    "animations": [
      {"name": "anime_1", "fps": 30, "frames": 10, "userdata": [
        {"frame": 0, "part": "glow", "string": "a"},
        {"frame": 4, "part": "glow", "integer": 7},
        {"frame": 9, "part": "glow", "string": "z1"},
        {"frame": 9, "part": "hidden", "integer": 2, "string": "z2"}]},
      {"name": "short", "fps": 60, "frames": 3, "userdata": [{"frame": 1, "string": "s"}]}]}]})";

// Delivered user data as "frame:text" (the string, else the integer).
struct Seen {
    std::vector<std::string> data;
    int ends = 0;
    // Replaces both callbacks of the player. They keep a pointer to this Seen, so it has to stay
    // in place for as long as the player can still deliver.
    void attach(Player* player) {
        player->setUserDataCallback([this](Player*, const UserData* d) {
            data.push_back(std::to_string(d->frameNo) + ":" +
                           (d->flags & UserData::FLAG_STRING ? d->str : std::to_string(d->integer)));
        });
        player->setPlayEndCallback([this](Player* p) {
            // The player has already stopped when the end is reported, which is what lets the
            // callback start another animation.
            EXPECT_FALSE(p->isPlaying());
            ++ends;
        });
    }
};

// Records the paths the kit asks for and decodes them as the engine does.
class RecordingDecoder : public animkit::ImageDecoder {
public:
    static RecordingDecoder* create() { return engine::createAutoreleased<RecordingDecoder>(); }
    // The caller owns the returned image: it is handed over with the reference that new gave it.
    // On a failed load that reference is dropped here and null is returned, with the path still
    // recorded.
    engine::Image* decryptImageFile(std::string path) override {
        paths.push_back(path);
        auto* image = new engine::Image();
        if (!image->initWithImageFile(path)) {
            image->release();
            return nullptr;
        }
        return image;
    }
    bool init() override { return true; }
    std::vector<std::string> paths;
};

// Gives each test a running scene and the project "effect" already registered. The cell image is
// written before addData, because registering a project loads its cell textures. Teardown destroys
// the ResourceManager while the engine is still up, so no project or decoder carries over into the
// next test.
class PlayerTest : public bnetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
        bnetest::writeFile(_package + "spritestudio/fx/effect.ssbp", kProject);
        writeCell("spritestudio/fx/cell.png", 0xFF0000FFu);
        ASSERT_EQ(ResourceManager::getInstance()->addData("spritestudio/fx/effect.ssbp"), "effect");
    }
    void TearDown() override {
        ResourceManager::destroyInstance();
        EngineTest::TearDown();
    }
    // Writes a 4 by 4 PNG of one colour, given as 0xRRGGBBAA, so 0xFF0000FF is opaque red.
    void writeCell(const std::string& path, uint32_t colour) {
        bnetest::writeFile(_package + path,
                           bnetest::encodePng(bnetest::makePixels(4, 4, [=](int, int) { return colour; })));
    }
    // Makes a player that is ready but not yet playing. The scene keeps it alive after this
    // returns, so a test that removes it from the scene must not count on the pointer any more.
    Player* player(Seen& seen) {
        Player* p = Player::create();
        p->setData("effect");
        seen.attach(p);
        scene->addChild(p);
        return p;
    }
    engine::Scene* scene = nullptr;
};

} // namespace

TEST_F(PlayerTest, TwoLoopsDeliverEveryFramesDataInOrderThenEndOnce) {
    Seen seen;
    Player* p = player(seen);
    p->play("fx/anime_1", 2, 0);
    EXPECT_EQ(p->getMaxFrame(), 10);
    // 10 frames at 30 a second are 20 engine frames a loop.
    runFrames(38);
    // Two loops take 40 engine frames and the first update adds no time, so the end falls in
    // update 41: after 38 it still plays, after 42 it is over.
    EXPECT_TRUE(p->isPlaying());
    EXPECT_EQ(seen.ends, 0);
    runFrames(4);
    EXPECT_FALSE(p->isPlaying());
    EXPECT_EQ(seen.ends, 1);
    EXPECT_EQ(seen.data, (std::vector<std::string>{"0:a", "4:7", "9:z1", "9:z2", "0:a", "4:7", "9:z1", "9:z2"}));
    // The last loop does not wrap: the playhead stays on frame 9 instead of returning to 0.
    EXPECT_EQ(p->getFrameNo(), 9);
    // It stands on its last frame and says nothing more.
    runFrames(60);
    EXPECT_EQ(seen.ends, 1);
    EXPECT_EQ(seen.data.size(), 8u);
}

TEST_F(PlayerTest, ZeroLoopsPlayWithoutEndFromTheStartFrame) {
    Seen seen;
    Player* p = player(seen);
    p->play("anime_1", 0, 5); // the animation's own name finds it in its pack
    EXPECT_EQ(p->getPlayAnimeName(), "fx/anime_1");
    runFrames(1);
    EXPECT_EQ(p->getFrameNo(), 5);
    runFrames(200);
    EXPECT_TRUE(p->isPlaying());
    EXPECT_EQ(seen.ends, 0);
    ASSERT_GE(seen.data.size(), 8u);
    // Playing from frame 5 first meets the two entries of frame 9, which fill indexes 0 and 1;
    // index 2 is then the first entry after the wrap.
    EXPECT_EQ(seen.data[0], "9:z1"); // frames 0 to 4 lie before the start
    EXPECT_EQ(seen.data[2], "0:a");
}

TEST_F(PlayerTest, AJumpDeliversTheFrameJumpedToAndEndsTheLastLoopAtTheNextUpdate) {
    Seen seen;
    Player* p = player(seen);
    p->play("fx/anime_1", 1, 0);
    runFrames(2);
    EXPECT_EQ(seen.data, (std::vector<std::string>{"0:a"}));
    // After two updates the playhead is at 0.5, still frame 0. The jump passes over frame 4, so
    // "4:7" is never delivered, and the data of frame 9 waits for the next update.
    p->setFrameNo(p->getMaxFrame() - 1);
    EXPECT_EQ(p->getFrameNo(), 9);
    runFrames(1);
    EXPECT_EQ(seen.data, (std::vector<std::string>{"0:a", "9:z1", "9:z2"}));
    EXPECT_EQ(seen.ends, 1);
    // Jumps are clamped; a jump of a stopped player delivers nothing.
    p->setFrameNo(99);
    EXPECT_EQ(p->getFrameNo(), 9);
    p->setFrameNo(4);
    runFrames(5);
    EXPECT_EQ(seen.data.size(), 3u);
}

TEST_F(PlayerTest, InAnEarlierLoopAJumpToTheEndWrapsAndPlaysOn) {
    Seen seen;
    Player* p = player(seen);
    p->play("fx/anime_1", 0, 0);
    runFrames(3);
    // With endless loops this is not the last loop, so the same jump does not end the animation.
    // Three updates are worth one and a half frames, enough to wrap to frame 0 but not to reach
    // frame 4 again.
    p->setFrameNo(9);
    runFrames(3);
    EXPECT_TRUE(p->isPlaying());
    EXPECT_EQ(seen.data, (std::vector<std::string>{"0:a", "9:z1", "9:z2", "0:a"}));
}

TEST_F(PlayerTest, StopPauseAndTheSceneHoldThePlayhead) {
    Seen seen;
    Player* p = player(seen);
    p->play("fx/anime_1", 1, 0);
    runFrames(4);
    p->animePause();
    runFrames(30);
    EXPECT_TRUE(p->isPaused());
    // Four updates cover 3/60 s, which is 1.5 animation frames, so the playhead stood on frame 1
    // when paused and the 30 paused updates left it there.
    EXPECT_EQ(p->getFrameNo(), 1);
    p->animeResume();
    runFrames(6);
    EXPECT_EQ(p->getFrameNo(), 4);
    p->stop();
    runFrames(60);
    // A stop is not an end: the end callback stays silent and frame 9 is never delivered.
    EXPECT_EQ(seen.ends, 0);
    EXPECT_EQ(seen.data, (std::vector<std::string>{"0:a", "4:7"}));
    // A player outside the scene does not advance.
    Seen outside;
    Player* off = Player::create();
    // Without a parent nothing else holds this autoreleased player, so the test keeps its own
    // reference through the 60 frames and gives it back below.
    off->retain();
    off->setData("effect");
    outside.attach(off);
    off->play("fx/anime_1", 1, 0);
    runFrames(60);
    EXPECT_TRUE(outside.data.empty());
    off->release();
}

TEST_F(PlayerTest, CallbacksMayStopOrReplayThePlayer) {
    Seen seen;
    Player* p = player(seen);
    // A stop on frame 4's data drops the rest of the update.
    p->setUserDataCallback([&](Player* self, const UserData* d) {
        seen.data.push_back(std::to_string(d->frameNo));
        if (d->frameNo == 4) self->stop();
    });
    p->play("fx/anime_1", 1, 0);
    runFrames(60);
    EXPECT_EQ(seen.data, (std::vector<std::string>{"0", "4"}));
    // The end of one animation starting the next, as the card draw does.
    seen.data.clear();
    int starts = 0;
    seen.attach(p);
    p->setPlayEndCallback([&](Player* self) {
        // Counts ends, not starts: the first end replays the animation from inside the callback,
        // the second leaves it stopped. That makes two ends and two deliveries of frame 1.
        if (starts++ == 0) self->play("fx/short", 1, 0);
    });
    p->play("fx/short", 1, 0);
    runFrames(20);
    EXPECT_EQ(starts, 2);
    EXPECT_EQ(seen.data, (std::vector<std::string>{"1:s", "1:s"}));
    EXPECT_FALSE(p->isPlaying());
    // A callback that removes the player from the scene.
    p->setUserDataCallback([](Player* self, const UserData*) { self->removeFromParent(); });
    p->play("fx/short", 0, 0);
    runFrames(5);
    EXPECT_TRUE(scene->getChildren().empty());
}

TEST_F(PlayerTest, UnknownNamesAreLoggedAndChangeNothing) {
    Seen seen;
    Player* p = player(seen);
    p->play("fx/anime_1", 1, 0);
    runFrames(2);
    // Capturing starts after the valid play, so the messages checked below come from the failing
    // calls. None of those calls may disturb the animation already playing.
    engine::LogCapture logs;
    p->play("fx/nothing", 1, 0);
    p->setData("no_project");
    p->setPartVisible("no_part", false);
    EXPECT_TRUE(logs.contains("animkit: no animation fx/nothing in effect"));
    EXPECT_TRUE(logs.contains("animkit: no project no_project"));
    EXPECT_TRUE(logs.contains("animkit: no part no_part"));
    EXPECT_EQ(p->getPlayAnimeName(), "fx/anime_1");
    EXPECT_TRUE(p->isPlaying());
    EXPECT_EQ(ResourceManager::getInstance()->addData("spritestudio/fx/none.ssbp"), "");
    // Both lookups fail by name, the first on the cell map and the second on the project, before
    // the null texture could matter.
    EXPECT_FALSE(ResourceManager::getInstance()->changeTexture("effect", "no_cell", nullptr));
    EXPECT_FALSE(ResourceManager::getInstance()->changeTexture("no_project", "cell", nullptr));
    EXPECT_TRUE(logs.contains("animkit: no cell map no_cell in effect"));
}

TEST_F(PlayerTest, PartsShowTheirCellMapsTextureAndItsReplacement) {
    Seen seen;
    Player* p = player(seen);
    EXPECT_TRUE(p->isPartVisible("glow"));
    EXPECT_FALSE(p->isPartVisible("hidden"));
    p->setPosition(0, 0);
    // Nothing has been played: parts show as soon as the project is set. The 4 by 4 part at (2, 2)
    // covers pixel (1, 1) when the player stands at the origin.
    EXPECT_EQ(bnetest::drawNode(p, 4, 4).at(1, 1), 0xFF0000FFu);
    auto* blue = new engine::Texture2D();
    bnetest::Pixels pixels = bnetest::makePixels(4, 4, [](int, int) { return 0x0000FFFFu; });
    blue->initWithData(pixels.rgba.data(), ptrdiff_t(pixels.rgba.size()), engine::PixelFormat::RGBA8888, 4, 4,
                       engine::Size(4, 4));
    EXPECT_TRUE(ResourceManager::getInstance()->changeTexture("effect", "cell", blue));
    // The test gives up its reference at once; the texture must live on through the cell map that
    // now uses it, or the next drawing would have nothing to show.
    blue->release();
    EXPECT_EQ(bnetest::drawNode(p, 4, 4).at(1, 1), 0x0000FFFFu);
    p->setPartVisible("glow", false);
    // A fully transparent pixel, since the only part with a cell is now hidden.
    EXPECT_EQ(bnetest::drawNode(p, 4, 4).at(1, 1), 0u);
}

TEST_F(PlayerTest, APlayingPlayerKeepsItsProjectWhenItIsRemoved) {
    Seen seen;
    Player* p = player(seen);
    p->play("fx/anime_1", 1, 0);
    ResourceManager::getInstance()->removeData("effect");
    EXPECT_EQ(ResourceManager::getInstance()->getProject("effect"), nullptr);
    // Thirty updates are worth 14.5 animation frames, past the end of the ten, so all four entries
    // arrive from a project the manager no longer knows.
    runFrames(30);
    EXPECT_EQ(seen.data.size(), 4u);
    Player* late = Player::create();
    engine::LogCapture logs;
    late->setData("effect");
    EXPECT_TRUE(logs.contains("animkit: no project effect"));
}

TEST_F(PlayerTest, ProjectsRegisterOnceAndTheirUserDataReadWithoutRegistering) {
    ResourceManager* kit = ResourceManager::getInstance();
    auto first = kit->getProject("effect");
    EXPECT_EQ(kit->addData("spritestudio/fx/effect.ssbp"), "effect");
    // Adding the same file again returns the name but keeps the registered project object, so
    // players that share it are not split between two copies.
    EXPECT_EQ(kit->getProject("effect"), first);
    kit->removeAllData();
    std::vector<UserData> all = ResourceManager::readUserData("spritestudio/fx/effect.ssbp");
    EXPECT_EQ(kit->getProject("effect"), nullptr);
    // Four entries of anime_1 followed by the one of short, in file order. Index 3 is the entry on
    // frame 9 that has both an integer and a string, hence both flags.
    ASSERT_EQ(all.size(), 5u);
    EXPECT_EQ(all[3].partName, "hidden");
    EXPECT_EQ(all[3].flags, UserData::FLAG_INTEGER | UserData::FLAG_STRING);
    EXPECT_EQ(all[4].str, "s");
    EXPECT_TRUE(ResourceManager::readUserData("spritestudio/fx/none.ssbp").empty());
    // A project without a name takes its file's.
    bnetest::writeFile(_package + "spritestudio/other/title_call.ssbp",
                       R"({"packs": [{"name": "title_call", "animations": [{"name": "a", "fps": 30, "frames": 1}]}]})");
    EXPECT_EQ(kit->addData("spritestudio/other/title_call.ssbp"), "title_call");
}

TEST_F(PlayerTest, BrokenProjectsAreRefusedWithTheReason) {
    struct Case {
        const char* json;
        const char* reason;
    };
    // Each project breaks one rule: a JSON object with packs, a name for each pack, a frame rate
    // above 0 and not as high as 1000.5, at least one frame, and user data on a frame that exists.
    // With 2 frames the valid numbers are 0 and 1, so frame 2 is refused.
    for (const Case& c : std::vector<Case>{
             {"not json", "no JSON object"},
             {R"({"name": "x"})", "no \"packs\""},
             {R"({"packs": [{"animations": []}]})", "a pack without a name"},
             {R"({"packs": [{"name": "p", "animations": [{"name": "a", "fps": 0, "frames": 1}]}]})", "\"fps\""},
             {R"({"packs": [{"name": "p", "animations": [{"name": "a", "fps": 1000.5, "frames": 1}]}]})", "\"fps\""},
             {R"({"packs": [{"name": "p", "animations": [{"name": "a", "fps": 3e300, "frames": 1}]}]})", "\"fps\""},
             {R"({"packs": [{"name": "p", "animations": [{"name": "a", "fps": 30, "frames": 0}]}]})", "\"frames\""},
             {R"({"packs": [{"name": "p", "animations": [{"name": "a", "fps": 30, "frames": 2,
                  "userdata": [{"frame": 2}]}]}]})",
              "p/a: user data need a \"frame\""},
         }) {
        bnetest::writeFile(_package + "spritestudio/bad/bad.ssbp", c.json);
        engine::LogCapture logs;
        EXPECT_EQ(ResourceManager::getInstance()->addData("spritestudio/bad/bad.ssbp"), "") << c.json;
        EXPECT_TRUE(logs.contains(c.reason)) << c.json;
    }
}

TEST_F(PlayerTest, CellTexturesLoadThroughTheImageDecoder) {
    // The fixture has already registered "effect" without a decoder. Both the manager and the
    // texture cache are emptied, or the cell image could be served again without being decoded.
    ResourceManager::destroyInstance();
    RecordingDecoder* decoder = RecordingDecoder::create();
    ResourceManager::getInstance()->setImageDecoder(decoder);
    engine::Director::getInstance()->getTextureCache()->removeAllTextures();
    EXPECT_EQ(ResourceManager::getInstance()->addData("spritestudio/fx/effect.ssbp"), "effect");
    EXPECT_EQ(decoder->paths, std::vector<std::string>{"spritestudio/fx/cell.png"});
    ASSERT_NE(ResourceManager::getInstance()->getProject("effect")->findCellMap("cell")->texture, nullptr);
}

TEST_F(PlayerTest, TheActivityListenerHearsWhatEveryPlayerDoesBeforeItsCallbacks) {
    std::vector<std::string> heard;
    Player::setActivityListener([&](const Player::Activity& a) {
        // Indexed by the value of Activity::Kind, so the order must match that enum.
        static const char* const kinds[] = {"play", "jump", "stop", "data", "end"};
        std::string line =
            std::string(kinds[int(a.kind)]) + " " + *a.project + " " + *a.animation + " " + std::to_string(a.frame);
        if (a.kind == Player::Activity::Kind::Play) line += " x" + std::to_string(a.loops);
        if (a.kind == Player::Activity::Kind::Jump) line += " from " + std::to_string(a.from);
        if (a.data)
            line += " " + (a.data->flags & UserData::FLAG_STRING ? a.data->str : std::to_string(a.data->integer));
        heard.push_back(line);
    });
    Seen seen;
    Player* p = player(seen);
    // The callbacks come after the listener.
    p->setUserDataCallback(
        [&](Player*, const UserData* d) { heard.push_back("callback " + std::to_string(d->frameNo)); });
    p->setPlayEndCallback([&](Player*) { heard.push_back("callback end"); });
    Seen other;
    Player* q = player(other);
    p->play("fx/anime_1", 1, 0);
    q->play("fx/short", 1, 0);
    runFrames(2);
    p->setFrameNo(9);
    // The third update: p delivers frame 9 and ends its only loop, while q, at 60 frames a second,
    // reaches frame 2 and is stopped there before its own end.
    runFrames(1);
    q->stop();
    // The listener is static and refers to the local list, so it must be cleared before the test
    // returns.
    Player::setActivityListener(nullptr);
    p->play("fx/short", 1, 0);
    runFrames(4);
    EXPECT_EQ(heard, (std::vector<std::string>{"play effect fx/anime_1 0 x1", "play effect fx/short 0 x1",
                                               "data effect fx/anime_1 0 a", "callback 0",
                                               // the short one's frame 1 comes at the second update
                                               "data effect fx/short 1 s", "jump effect fx/anime_1 9 from 0",
                                               "data effect fx/anime_1 9 z1", "callback 9",
                                               "data effect fx/anime_1 9 z2", "callback 9", "end effect fx/anime_1 9",
                                               "callback end", "stop effect fx/short 2",
                                               // without a listener only the callbacks hear
                                               "callback 1", "callback end"}));
}
