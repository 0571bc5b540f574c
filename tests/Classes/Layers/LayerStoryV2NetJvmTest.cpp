// The story screen against the game-server double: the chapter downloaded before its ticket is
// read, a ticket looked for once more in the chapters the server names next, and the story's
// first-use guide of ticket 645.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "DownloadRun.h"
#include "FirstUseFixtures.h"
#include "GameServerTest.h"
#include "Layers/FirstUseLayer.h"
#include "Layers/FirstUseManager.h"
#include "Layers/ScriptAreaLayer.h"
#include "Manifest.h"
#include "Models/ModelManager.h"
#include "Models/Story/StoryAPIModel.h"
#include "Models/Story/StoryModelManager.h"
#include "PackFixtures.h"
#include "StoryFixtures.h"
#include "StoryScreenFixtures.h"
#include "UtilClasses/Print.h"
#include "UtilClasses/ResourceDownloadClient.h"
#include "UtilClasses/UserConfig.h"
#include "UtilClasses/ZVVoiceManager.h"
#include "Values.h"
#include "ZipWriter.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"

using bnetest::story::RecordingStoryScreen;
using bnetest::story::storyArguments;
using bnetest::story::StoryScreenScene;
using bnetest::story::textScene;
using engine::test::runFrames;
namespace v = bnetest::values;

namespace {

// Opens story screens on a recording scene and checks which chapter archives are requested, which
// scene starts and what stands on the screen. Each test serves archives of tickets, names them in
// an encrypted manifest and then switches to the story, so the manifest has to be on disk before
// the screen is made. Voices are held from SetUp on, and a test lets the story go on by answering
// them. Requests, unpacked chapters and the guide manager outlive a single screen, so the tests
// that loop over cases clear what the next round depends on.
constexpr int kMyPage = 349;

class LayerStoryV2NetJvmTest : public bnetest::FirstUseServerTest {
protected:
    void SetUp() override {
        FirstUseServerTest::SetUp();
        // A fatal assertion leaves only the function it stands in, so a failed base SetUp still
        // returns here; without this check the rest would run on a half-built fixture.
        if (HasFatalFailure()) return;
        bnetest::story::dropStorySingletons();
        bnetest::story::setVisibleSize(750, 1334);
        bnetest::story::writeStoryScreenFiles(_package, _writable);
        bnetest::story::holdStoryVoices();
        ZVVoiceManager::getInstance()->discardAll();
        scene = StoryScreenScene::create(kMyPage);
        engine::Director::getInstance()->runWithScene(scene);
        runFrames(1);
    }
    void TearDown() override {
        ZVVoiceManager::getInstance()->discardAll();
        // The results that nextChapters installs sit in a singleton, so they are taken out here
        // and cannot steer the next test.
        ModelManager::getInstance()->setStoryAPIModel(nullptr);
        acceptJvmOutput();
        FirstUseServerTest::TearDown();
        bnetest::story::dropStorySingletons();
    }

    // A chapter archive served at "/story/<name>.zip" holding these tickets.
    engine::Value archive(const std::string& name, const std::vector<std::pair<int, std::string>>& tickets) {
        // The scenes go into the JSON array unchanged, so a caller with several scenes joins them
        // with commas itself. The pair {31, textScene(...)} becomes the member json/31.json.
        std::vector<bnetest::ZipMember> members;
        for (const auto& [ticket, scenes] : tickets)
            members.emplace_back("json/" + std::to_string(ticket) + ".json",
                                 R"({"tickets": {"scenes": [)" + scenes + "]}}");
        // A chapter without tickets still gets one member, so the archive has content and the
        // missing ticket is what the story runs into.
        if (members.empty()) members.emplace_back("json/readme.txt", "no ticket");
        const std::string path = "/story/" + name + ".zip";
        s_server->serveFile(path, bnetest::zipBytes(members));
        return bnetest::manifestArchive(s_server->url(path), 10);
    }
    // Each pair becomes one chapter with a single archive in its list. A later call overwrites the
    // manifest, so the cached file entries are dropped after the write, not before it.
    void writeManifest(std::initializer_list<std::pair<int, engine::Value>> chapters) {
        engine::ValueVector list;
        for (const auto& [id, zip] : chapters)
            list.push_back(v::M({{"chapter_id", v::i(id)}, {"chapter_list", v::V({zip})}}));
        bnetest::writeFile(_writable + ResourceDownloadClient::VERSION_FILE_NAME,
                           bnetest::encryptManifest(v::map({{"story", engine::Value(list)}})));
        engine::FileUtils::getInstance()->purgeCachedEntries();
    }
    // The server named these chapters as the next ones.
    static void nextChapters(std::initializer_list<int> ids) {
        // Saved through the model in the shape of a server answer, so the story finds it as it
        // would after a request. The list {4} becomes one entry whose next_chapter_mst_id is 4.
        engine::ValueVector list;
        for (int id : ids) list.push_back(v::M({{"next_chapter_mst_id", v::i(id)}}));
        StoryAPIModel* results = StoryAPIModel::create();
        engine::ValueMap item =
            v::map({{"action", v::s("nextChapter")},
                    {"data", v::M({{"chapter_mst_id", v::i(1)}, {"next_chapter_list", engine::Value(list)}})}});
        results->save(&item);
        ModelManager::getInstance()->setStoryAPIModel(results);
    }
    // The paths keep the order of the requests, and a repeated download shows as a second entry.
    // They pile up until clearRequests.
    std::vector<std::string> archivesFetched() const {
        std::vector<std::string> paths;
        for (const auto& request : s_server->requests())
            if (request.path.rfind("/story/", 0) == 0) paths.push_back(request.path);
        return paths;
    }

    StoryScreenScene* scene = nullptr;
};

} // namespace

TEST_F(LayerStoryV2NetJvmTest, TheChapterIsDownloadedBeforeItsTicketIsRead) {
    writeManifest({{3, archive("c3", {{31, textScene(1, -1, "from the server")}})}});
    RecordingStoryScreen* story = bnetest::story::openStory(scene, storyArguments(3, 31, 1, false));
    ASSERT_NE(story, nullptr);
    // Checked while the voices are still unanswered: the archive has been fetched by the time the
    // story is open.
    EXPECT_EQ(archivesFetched(), std::vector<std::string>{"/story/c3.zip"});
    bnetest::story::answerStoryVoices(true);
    EXPECT_EQ(story->getCurrentSceneID(), 1);
    EXPECT_EQ(story->getStoryModel()->getStoryText(), "from the server");
}

TEST_F(LayerStoryV2NetJvmTest, AMissingTicketIsLookedForOnceInTheNextChapters) {
    const struct {
        const char* what;
        bool inNextChapter;
        std::vector<std::string> fetched;
    } cases[] = {
        {"found in the next chapter", true, {"/story/c3.zip", "/story/c4.zip"}},
        {"nowhere", false, {"/story/c3.zip", "/story/c4.zip"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Both are needed for each round: old requests would lengthen the list compared below, and
        // chapters left on disk could make the download needless.
        s_server->clearRequests();
        std::filesystem::remove_all(_writable + "story");
        writeManifest({{3, archive("c3", {})},
                       {4, archive("c4", c.inNextChapter
                                             ? std::vector<std::pair<int, std::string>>{{31, textScene(7, -1, "four")}}
                                             : std::vector<std::pair<int, std::string>>{})}});
        nextChapters({4});
        Print::Capture log;
        const size_t screens = scene->made.size();
        scene->replaceLayer(LayerStoryV2::LAYER_TYPE, storyArguments(3, 31, 1, false), false,
                            SceneMain::TRANSITION_NONE);
        RecordingStoryScreen* story = scene->stories.back();
        // Two ends are possible. A model means that a ticket was read, and a new entry in made
        // means that the story gave up and another screen took its place.
        ASSERT_TRUE(bnetest::runUntilAnswered(
            [&] { return story->getStoryModel() != nullptr || scene->made.size() > screens; }, 10));
        EXPECT_EQ(archivesFetched(), c.fetched);
        // Chapter 3 never holds ticket 31, which gives the first message. In the second case
        // chapter 4 lacks it too, which gives the second message and the way back to my page.
        if (c.inNextChapter) {
            EXPECT_EQ(log.count("チケットがありません"), 1u);
            bnetest::story::answerStoryVoices(true);
            // Scene 7 exists in chapter 4's archive alone, so this number proves where the ticket
            // was read.
            EXPECT_EQ(story->getCurrentSceneID(), 7);
            EXPECT_EQ(story->getArguments().at(LayerStoryV2::KEY_CHAPTER_ID).asInt(), 3) << "the arguments keep theirs";
        } else {
            EXPECT_EQ(log.count("チケットがありません"), 2u) << "one repeat, no more";
            EXPECT_EQ(scene->made.back()->getLayerType(), kMyPage);
        }
        scene->replaceLayer(kMyPage, false, SceneMain::TRANSITION_NONE);
        runFrames(2);
    }
}

TEST_F(LayerStoryV2NetJvmTest, Ticket645ShowsTheStoryGuideOnceUntilItIsFinished) {
    bnetest::writePackageFiles(_package, "const/first_use/");
    for (const char* seen : {"[]", R"(["nStoryFlg"])"}) {
        SCOPED_TRACE(seen);
        startManager(seen);
        const bool virgin = std::string(seen) == "[]";
        // Scene 1 leads to scene 2, and each scene start is a chance for a guide to appear.
        writeManifest({{3, archive("c3", {{645, textScene(1, 2, "a") + "," + textScene(2, -1, "b")}})}});
        RecordingStoryScreen* story = bnetest::story::openStory(scene, storyArguments(3, 645, 1, false));
        ASSERT_NE(story, nullptr);
        bnetest::story::answerStoryVoices(true);
        ASSERT_TRUE(story->isUIPartsInitialized());
        // Counts the guides among the story's direct children only; a guide deeper in the tree
        // would be missed.
        auto guides = [&] {
            size_t n = 0;
            for (engine::Node* child : story->getChildren()) n += dynamic_cast<FirstUseLayer*>(child) != nullptr;
            return n;
        };
        EXPECT_EQ(guides(), virgin ? 1u : 0u);
        // No frames are run here to let the text write itself out, so the typing is declared
        // finished before the scene is ended.
        story->getScriptArea()->setTypingFinished(true);
        story->finishScene();
        runFrames(1);
        EXPECT_EQ(story->getCurrentSceneID(), 2);
        EXPECT_EQ(guides(), virgin ? 1u : 0u) << "one guide at a time";
        scene->replaceLayer(kMyPage, false, SceneMain::TRANSITION_NONE);
        runFrames(2);
        // Goes after the story has left the scene. The next round's startManager then begins with
        // its own list of guides seen.
        FirstUseManager::destroyInstance();
    }
}
