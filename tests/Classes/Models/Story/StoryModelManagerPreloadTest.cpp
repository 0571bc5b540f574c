#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "EngineTest.h"
#include "Models/Story/StoryModelManager.h"
#include "StoryFixtures.h"
#include "UtilClasses/BaseImage.h"
#include "UtilClasses/StrUtils.h"
#include "UtilClasses/UserConfig.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/MainThread.h"
#include "engine/Scheduler.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"

using bnetest::story::scene;
using bnetest::story::sheetName;
using bnetest::story::writeSheet;
using bnetest::story::writeTicket;
using engine::test::runFrames;

namespace {

constexpr auto kStall = std::chrono::seconds(10); // only a guard against a hung worker

// A story model whose decoding is a double: every texture decodes to one pixel at once (but
// those named failing), and every decode is recorded with the thread it ran on and the
// hand-overs then still waiting for the main thread.
class RecordingModel : public StoryModelManager {
public:
    struct Decode {
        std::string sheet;
        bool onWorker;
        size_t waitingHandOvers;
    };

    RecordingModel(int chapter, int ticket, std::set<std::string> failing = {})
        : StoryModelManager(chapter, ticket, 1), _failing(std::move(failing)),
          _scheduler(engine::Director::getInstance()->getScheduler()) {}
    ~RecordingModel() override { finishPreloadCharactersTextureThread(); }

    std::vector<Decode> decodes() const {
        std::lock_guard<std::mutex> lock(_mutex);
        return _decodes;
    }
    // The sheets the worker decoded, in order.
    std::vector<std::string> workerDecodes() const {
        std::vector<std::string> sheets;
        for (const Decode& d : decodes())
            if (d.onWorker) sheets.push_back(d.sheet);
        return sheets;
    }
    std::vector<std::string> mainDecodes() const {
        std::vector<std::string> sheets;
        for (const Decode& d : decodes())
            if (!d.onWorker) sheets.push_back(d.sheet);
        return sheets;
    }
    bool decodedOnWorker(const std::string& sheet) const {
        for (const Decode& d : decodes())
            if (d.onWorker && d.sheet == sheet) return true;
        return false;
    }
    unsigned passes() const { return _preloadPasses; }

protected:
    bool _decodeTexture(BaseImage* image, const std::string& textureName) override {
        const std::string sheet = StrUtils::getFileNameFromPath(textureName, false);
        {
            std::lock_guard<std::mutex> lock(_mutex);
            _decodes.push_back({sheet, !engine::isMainThread(), _scheduler->pendingMainThreadFunctions()});
        }
        if (_failing.count(sheet)) return false;
        static const unsigned char pixel[4] = {255, 0, 0, 255};
        return image->initWithRawData(pixel, sizeof pixel, 1, 1);
    }

private:
    const std::set<std::string> _failing;
    engine::Scheduler* _scheduler;
    mutable std::mutex _mutex;
    std::vector<Decode> _decodes;
};

class StoryModelManagerPreloadTest : public bnetest::story::StoryModelTest<RecordingModel> {
protected:
    // Sheets 1 to n and the sentinel's, then the ticket (chapter 12, ticket 345) and its model,
    // read and with its worker started.
    RecordingModel* open(const std::string& scenes, int sheets, std::set<std::string> failing = {}) {
        _model.reset();
        textures()->removeAllTextures();
        engine::SpriteFrameCache::destroyInstance();
        for (int n = 1; n <= sheets; ++n) writeSheet(_writable, sheetName(n));
        std::string sentinels;
        for (int n = kSentinel; n < kSentinel + kSentinels; ++n) {
            writeSheet(_writable, sheetName(n));
            sentinels += "," + scene(n, -1, {sheetName(n)});
        }
        writeTicket(_writable, 12, 345, scenes + sentinels);
        _model = std::make_unique<RecordingModel>(12, 345, std::move(failing));
        EXPECT_TRUE(_model->parseJsonAndCheckHash());
        _model->beginPreloadCharactersTextureThread();
        return _model.get();
    }
    // One scene shown as the story screen shows it.
    void show(int id) {
        _model->updateCurrentSceneID(id);
        _model->loadCurrentSceneSpriteResource();
        _model->preloadCharactersTextureToCacheAsync();
        _model->clearUnusedResource();
        runFrames(1);
    }
    // Queues a sentinel's character (scenes kSentinel and on, not in the story), then runs frames
    // as the worker posts its hand-overs until the sentinel's has run: all queued before is done.
    void drainWorker(int sentinel = kSentinel) {
        _model->addAsyncLoadImageWoksBySceneID(sentinel);
        engine::Scheduler* scheduler = engine::Director::getInstance()->getScheduler();
        while (!textures()->getTextureForKey(texturePath(sentinel))) {
            ASSERT_TRUE(scheduler->waitForMainThreadFunctions(kStall)) << "the worker stalled";
            runFrames(1);
        }
    }
    std::vector<std::string> sheets(std::initializer_list<int> numbers) const {
        std::vector<std::string> names;
        for (int n : numbers) names.push_back(sheetName(n));
        return names;
    }
    // Each decode on the worker started only after the hand-over before it had run.
    void expectOneHandOverAtATime() const {
        for (const RecordingModel::Decode& d : _model->decodes())
            if (d.onWorker) {
                EXPECT_EQ(d.waitingHandOvers, 0u) << d.sheet;
            }
    }
    static engine::TextureCache* textures() { return engine::Director::getInstance()->getTextureCache(); }
    std::string texturePath(int sheet) const {
        return _writable + "story_image/image/chara/" + sheetName(sheet) + ".png";
    }

    static constexpr int kSentinel = 90;
    static constexpr int kSentinels = 5;
};

} // namespace

TEST_F(StoryModelManagerPreloadTest, TheWindowAtTheStartAndAfterEachChange) {
    struct Case {
        int scenes; // a chain 1 -> 2 -> ..., scene n with sheet n
        std::vector<int> atStart;
        std::vector<int> queued; // the sheet queued as each scene is shown, 0 for none
    };
    const Case cases[] = {
        {1, {1}, {0}},
        {2, {1, 2}, {0, 0}},
        {3, {1, 2}, {3, 0, 0}},
        {4, {1, 2}, {3, 4, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.scenes) + " scenes");
        std::string scenes;
        for (int id = 1; id <= c.scenes; ++id)
            scenes +=
                (id > 1 ? "," : "") + scene(id, id < c.scenes ? id + 1 : (c.scenes == 1 ? 0 : -1), {sheetName(id)});
        RecordingModel* model = open(scenes, c.scenes);
        std::vector<std::string> expected;
        for (int n : c.atStart) expected.push_back(sheetName(n));
        EXPECT_EQ(model->mainDecodes(), expected) << "loaded before the first scene";
        expected.clear();
        for (int id = 1; id <= c.scenes; ++id) {
            show(id);
            drainWorker(kSentinel + id - 1);
            if (c.queued[id - 1]) expected.push_back(sheetName(c.queued[id - 1]));
            expected.push_back(sheetName(kSentinel + id - 1));
        }
        EXPECT_EQ(model->workerDecodes(), expected);
        expectOneHandOverAtATime();
    }
}

TEST_F(StoryModelManagerPreloadTest, CharactersAreServedInTheOrderQueuedAndGetTheirSheets) {
    RecordingModel* model =
        open(scene(1, 2) + "," + scene(2, 3) + "," + scene(3, 4, {sheetName(5), sheetName(6), sheetName(7)}) + "," +
                 scene(4, -1, {sheetName(8)}),
             8);
    show(1); // queues scene 3
    show(2); // queues scene 4
    drainWorker();
    EXPECT_EQ(model->workerDecodes(), sheets({5, 6, 7, 8, kSentinel}));
    expectOneHandOverAtATime();
    for (int n : {5, 6, 7, 8}) {
        EXPECT_NE(textures()->getTextureForKey(texturePath(n)), nullptr) << n;
        EXPECT_NE(engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(sheetName(n) + "_00.png"), nullptr);
    }
    model->setCurrentSID(3);
    for (StoryCharacterModel* character : model->getCharacters()) EXPECT_EQ(character->getSpriteData().size(), 1u);

    // The worker went round once per character (and maybe once more to wait): it waits for
    // work without spinning.
    model->finishPreloadCharactersTextureThread();
    EXPECT_GE(model->passes(), 5u);
    EXPECT_LE(model->passes(), 5u + 1u);
}

TEST_F(StoryModelManagerPreloadTest, ASheetAlreadyCachedIsNeitherDecodedNorPosted) {
    RecordingModel* model = open(scene(1, 2) + "," + scene(2, 3) + "," + scene(3, -1, {sheetName(5)}), 5);
    engine::Image* pixel = new engine::Image();
    const unsigned char rgba[4] = {1, 2, 3, 4};
    ASSERT_TRUE(pixel->initWithRawData(rgba, 4, 1, 1));
    textures()->addImage(pixel, texturePath(5));
    pixel->release();

    show(1);
    drainWorker();
    EXPECT_EQ(model->workerDecodes(), sheets({kSentinel}));
    expectOneHandOverAtATime();
    model->setCurrentSID(3);
    EXPECT_TRUE(model->getCharacters().at(0)->getSpriteData().empty()) << "given when its scene is current";
}

TEST_F(StoryModelManagerPreloadTest, TwoCharactersAheadSharingASheetDecodeItOnce) {
    RecordingModel* model = open(scene(1, 2) + "," + scene(2, 3) + "," + scene(3, -1, {sheetName(5), sheetName(5)}), 5);
    show(1);
    drainWorker();
    EXPECT_EQ(model->workerDecodes(), sheets({5, kSentinel}));
    model->setCurrentSID(3);
    EXPECT_EQ(model->getCharacters().at(0)->getSpriteData().size(), 1u);
    EXPECT_TRUE(model->getCharacters().at(1)->getSpriteData().empty());

    model->setCurrentSID(2);
    show(3);
    EXPECT_EQ(model->getCharacters().at(1)->getSpriteData().size(), 1u);
    EXPECT_TRUE(model->mainDecodes().empty()) << "nothing decoded again";
}

TEST_F(StoryModelManagerPreloadTest, AFailedDecodePostsNothing) {
    RecordingModel* model =
        open(scene(1, 2) + "," + scene(2, 3) + "," + scene(3, -1, {sheetName(5), sheetName(6)}), 6, {sheetName(5)});
    show(1);
    drainWorker();
    EXPECT_EQ(model->workerDecodes(), sheets({5, 6, kSentinel}));
    expectOneHandOverAtATime();
    EXPECT_EQ(textures()->getTextureForKey(texturePath(5)), nullptr);
    EXPECT_NE(textures()->getTextureForKey(texturePath(6)), nullptr);
    model->setCurrentSID(3);
    EXPECT_TRUE(model->getCharacters().at(0)->getSpriteData().empty());
    EXPECT_EQ(model->getCharacters().at(1)->getSpriteData().size(), 1u);
}

TEST_F(StoryModelManagerPreloadTest, StoppingWhileAHandOverWaitsLeavesItHarmless) {
    open(scene(1, 2) + "," + scene(2, 3) + "," + scene(3, -1, {sheetName(5)}), 5);
    _model->updateCurrentSceneID(1);
    _model->preloadCharactersTextureToCacheAsync();
    // The worker has posted its picture and waits for the main thread, which does not run it.
    ASSERT_TRUE(engine::Director::getInstance()->getScheduler()->waitForMainThreadFunctions(kStall));
    _model->finishPreloadCharactersTextureThread();
    _model->finishPreloadCharactersTextureThread();
    _model.reset();
    const size_t before = textures()->getTextureCount();
    runFrames(2); // the stale hand-over runs after its model is gone
    EXPECT_EQ(textures()->getTextureCount(), before);
    EXPECT_EQ(textures()->getTextureForKey(texturePath(5)), nullptr);
    EXPECT_EQ(engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(sheetName(5) + "_00.png"), nullptr);
}

TEST_F(StoryModelManagerPreloadTest, StartAndStopAtTheEdges) {
    // A ticket that was never read: nothing to load, the worker still runs and stops.
    RecordingModel unread(12, 999);
    EXPECT_FALSE(unread.parseJsonAndCheckHash());
    unread.finishPreloadCharactersTextureThread(); // not running: nothing happens
    unread.beginPreloadCharactersTextureThread();
    unread.beginPreloadCharactersTextureThread();
    EXPECT_TRUE(unread.decodes().empty());
    unread.finishPreloadCharactersTextureThread();

    // Queueing before the worker runs is reported and goes on.
    writeSheet(_writable, sheetName(5));
    writeTicket(_writable, 12, 345, scene(1, 2) + "," + scene(2, 3) + "," + scene(3, -1, {sheetName(5)}));
    RecordingModel early(12, 345);
    ASSERT_TRUE(early.parseJsonAndCheckHash());
    engine::LogCapture log({engine::LogSink::Assert});
    early.preloadCharactersTextureToCacheAsync();
    EXPECT_TRUE(log.contains("loadImgThread hasn't been initialized yet!"));
    EXPECT_TRUE(early.decodes().empty());
}

// Many tickets, scene changes and frames in a random mix, as fast as the test can go; run
// under ThreadSanitizer as well. Each sheet belongs to one character, so the worker decodes it
// at most once.
TEST_F(StoryModelManagerPreloadTest, RandomScenesAndFramesOverManyTickets) {
    constexpr int kScenes = 12;
    for (int n = 1; n <= kScenes * 2; ++n) writeSheet(_writable, sheetName(n));
    std::mt19937 random(20240601);
    for (int ticket = 1; ticket <= 25; ++ticket) {
        SCOPED_TRACE("ticket " + std::to_string(ticket));
        std::string scenes;
        for (int id = 1; id <= kScenes; ++id) {
            std::vector<std::string> characters;
            for (int k = 0; k < 2; ++k)
                if (random() % 3) characters.push_back(sheetName(id * 2 - k));
            std::string list;
            for (const std::string& c : characters) list += (list.empty() ? "" : ", ") + bnetest::story::character(c);
            scenes += (id > 1 ? "," : "") + std::string(R"({"scene_id": )") + std::to_string(id) +
                      R"(, "next_scene_id": )" + std::to_string(id < kScenes ? id + 1 : -1) +
                      R"(, "background": {"img_hash": "bg", "extension": "png"}, "characters": [)" + list + "]}";
        }
        writeTicket(_writable, 12, ticket, scenes);
        _model = std::make_unique<RecordingModel>(12, ticket);
        ASSERT_TRUE(_model->parseJsonAndCheckHash());
        _model->beginPreloadCharactersTextureThread();
        engine::Scheduler* scheduler = engine::Director::getInstance()->getScheduler();
        for (int id = 1; id <= kScenes; ++id) {
            _model->updateCurrentSceneID(id);
            _model->loadCurrentSceneSpriteResource();
            _model->preloadCharactersTextureToCacheAsync();
            _model->clearUnusedResource();
            switch (random() % 4) {
            case 0: break; // the next scene in the same frame
            case 1: runFrames(1); break;
            case 2: // give the worker a moment, then take what it posted
                std::this_thread::yield();
                if (scheduler->pendingMainThreadFunctions()) runFrames(1);
                break;
            default: runFrames(3); break;
            }
        }
        runFrames(1);
        _model->updateCurrentSceneID(-1);
        _model->finishPreloadCharactersTextureThread();
        _model->clearUnusedResource();
        runFrames(2);
        EXPECT_EQ(textures()->getTextureCount(), 0u) << "everything released at the end";
        std::map<std::string, int> counts;
        for (const std::string& sheet : _model->workerDecodes()) EXPECT_EQ(++counts[sheet], 1) << sheet;
        _model.reset();
        runFrames(2); // hand-overs left behind change nothing
        EXPECT_EQ(textures()->getTextureCount(), 0u);
    }
}
