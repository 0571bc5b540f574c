// A switch's download reports from the download worker while the main thread takes the overlay
// away and replaces the scene: the counts reach only a screen of the scene that still runs, on
// the main thread, and the completion of a scene that has gone switches nothing.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BaseClasses/EventControl.h"
#include "DownloadRun.h"
#include "GameServerTest.h"
#include "Layers/SceneMain.h"
#include "Layers/SceneManager.h"
#include "Models/ModelManager.h"
#include "SceneFixtures.h"
#include "UtilClasses/DBHelper.h"
#include "UtilClasses/ModelDataBase.h"
#include "UtilClasses/QVHttpClient.h"
#include "UtilClasses/ResourceDBHelper.h"
#include "UtilClasses/ResourceDownloadClient.h"
#include "engine/Director.h"
#include "gameserver/GameServer.h"

using bnetest::RecordingScene;
using bnetest::runUntilAnswered;
using bnetest::ZipMember;
using gameserver::FileFault;

namespace {

constexpr int kSplash = 260;
// Downloads queue 3 before the switch while the tutorial is not finished.
constexpr int kDownloading = 241;
constexpr int kArchives = 6;

class SceneMainSwitchNetTest : public bnetest::GameServerTest {
protected:
    void SetUp() override {
        GameServerTest::SetUp();
        DBHelper::closeAllDatabases();
        ModelManager::destroyInstance();
        ModelDataBase::createDatabase();
        ResourceDBHelper::createDatabase();
        QVHttpClient::getInstance()->setDelegate(nullptr);
        for (int i = 0; i < kArchives; ++i) {
            const std::string path = "/res/a" + std::to_string(i) + ".zip";
            const std::string bytes = bnetest::zipBytes({ZipMember("a" + std::to_string(i) + ".txt", "a")});
            _server.serveFile(path, bytes);
            ResourceDBHelper::addDownloadQue("chara", _server.url(path), "h", static_cast<int>(bytes.size()));
            ResourceDBHelper::addCreateTime(_server.url(path), 10 + i);
        }
        // The third archive waits until the test lets it go.
        _server.setFileFault("/res/a2.zip", FileFault::Delayed, 1);
        _scene = run(RecordingScene::create(kSplash));
    }
    void TearDown() override {
        _server.releaseStalls();
        EXPECT_TRUE(bnetest::drainHttpWorker());
        engine::test::runFrames(2);
        EventControl::touchEnabled = true;
        ModelManager::destroyInstance();
        DBHelper::closeAllDatabases();
        GameServerTest::TearDown();
    }

    static RecordingScene* run(RecordingScene* scene) {
        SceneManager::goScene(scene);
        engine::test::runFrames(1);
        scene->log.clear();
        return scene;
    }
    static std::vector<std::string> progress(const RecordingScene* scene) {
        std::vector<std::string> lines;
        for (const bnetest::HookCall& call : scene->log)
            if (call.hook.rfind("progress", 0) == 0) lines.push_back(call.text());
        return lines;
    }
    // The run has fetched every archive and the worker has handed on all it posted.
    void finishRun() {
        ASSERT_TRUE(_server.waitForRequests(3)) << "the held archive was asked for";
        _server.releaseStalls();
        ASSERT_TRUE(runUntilAnswered(
            [&] { return !ResourceDownloadClient::isExistsDownloadQue(ResourceDownloadClient::ALL_AFTER_TUTORIAL); }));
        EXPECT_TRUE(bnetest::drainHttpWorker());
        engine::test::runFrames(2);
    }

    RecordingScene* _scene = nullptr;
};

} // namespace

TEST_F(SceneMainSwitchNetTest, ProgressFollowsTheScreenOnTheMainThreadAfterTheOverlayHasGone) {
    _scene->replaceLayer(kDownloading, true, SceneMain::TRANSITION_FADE_OUT);
    ASSERT_TRUE(runUntilAnswered(
        [&] { return !progress(_scene).empty() && progress(_scene).back() == "260 progress(2/6) overlay 3"; }));
    _scene->hideLoadingLayer(true);
    finishRun();
    const auto lines = progress(_scene);
    EXPECT_EQ(lines.back(), "260 progress(6/6) overlay 0") << "reported with no overlay to move";
    ASSERT_TRUE(engine::test::runUntil([] { return EventControl::touchEnabled; }, 2));
    EXPECT_EQ(_scene->getCurrentLayerType(), kDownloading);
}

TEST_F(SceneMainSwitchNetTest, ASceneReplacedDuringTheDownloadHearsNothingOfIt) {
    _scene->replaceLayer(kDownloading, true, SceneMain::TRANSITION_FADE_OUT);
    ASSERT_TRUE(runUntilAnswered(
        [&] { return !progress(_scene).empty() && progress(_scene).back() == "260 progress(2/6) overlay 3"; }));
    _scene->hideLoadingLayer(true);
    const size_t heard = progress(_scene).size();
    RecordingScene* fresh = run(RecordingScene::create(kSplash));
    _scene = nullptr; // gone with the frame
    finishRun();
    EXPECT_TRUE(progress(fresh).empty());
    EXPECT_TRUE(fresh->log.empty()) << "no switch of the old scene reached the new one";
    EXPECT_EQ(fresh->getCurrentLayerType(), kSplash);
    EXPECT_EQ(fresh->getLoadingLayer(), nullptr);
    EXPECT_GT(heard, 0u);
}
