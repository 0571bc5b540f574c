#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>

#include "HostRoadTest.h"
#include "JvmTest.h"
#include "TempDir.h"
#include "UtilClasses/BaseImage.h"
#include "UtilClasses/SSImageDecoder.h"
#include "engine/FileUtils.h"
#include "gameserver/PackServer.h"
#include "host/Road.h"

namespace {

using Installed = bnetest::Installed;
using bnetest::samplePack;

class RoadTest : public bnetest::HostRoadTest {};

// The sample pack's resource archives (its content grows), and their types as the resource
// database records them with the pack's time.
int resourceArchives() {
    int count = 0;
    for (const auto& archive : samplePack().archives) count += archive.chapterId == 0;
    return count;
}
std::vector<std::string> typeTimes() {
    std::vector<std::string> types;
    for (const auto& archive : samplePack().archives)
        if (archive.chapterId == 0) types.push_back(archive.type + "|" + std::to_string(archive.createdAt));
    std::sort(types.begin(), types.end());
    return types;
}

} // namespace

TEST_F(RoadTest, StartsTheDoubleTheJavaSideAndTheDatabases) {
    Outcome o = run({});
    EXPECT_EQ(o.status, 0) << o.failure;
    EXPECT_TRUE(o.has("engine: started headless"));
    EXPECT_TRUE(o.has("game server: the double in-process at http://127.0.0.1:"));
    EXPECT_TRUE(o.has("databases: NativeEngineApi.db and NativeEngineMasterManage.db open"));
    EXPECT_FALSE(bnetest::readFile(_data / "files/NativeEngineMasterManage.db").empty());
    EXPECT_FALSE(bnetest::readFile(_data / "files/NativeEngineApi.db").empty());
}

TEST_F(RoadTest, ABrokenPackEndsTheRoadWithItsReason) {
    bnetest::writeFile(_data / "content/pack.json", "{\"created_at\": 1}");
    host::Options options;
    options.contentDir = _data / "content";
    Outcome o = run(options);
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.failure, "the sample pack: pack.json: \"resources\" must be an array of resource types");
    EXPECT_TRUE(o.has("bne-host: failed: the sample pack:"));
}

TEST_F(RoadTest, LogsInAtTheTitleAndAtTheSplashAndFillsTheModels) {
    Outcome o = run({});
    ASSERT_EQ(o.status, 0) << o.failure;
    std::vector<std::string> expected = {
        "title: /api/set/data [top, allTitleVoiceUrl]",
        "  UpdateType 2 (the manifest changed)",
        "  user model: tutorial 9999 (finished), first login no; friend search code BNE00001; 2 title calls",
        "  manifest not fetched yet; 0 archives queued (0 B)",
        "  manifest hash ",
        "splash: /api/get/data [loginstamp, status]",
        "  user model: 小葵, character c01 (1), gold 100, point 50, 1 missions, login stamp 1",
    };
    for (const std::string& line : expected) EXPECT_TRUE(o.has(line)) << line;
    // Every answered action is recorded with the server's time: the logins, then the story's
    // (its voices, the first-use guide of its first question, its two answers), then what the walk goes on to.
    const std::vector<std::string> recorded =
        rows("NativeEngineApi.db", "select action from RequestInfo order by rowid");
    const std::vector<std::string> first = {"top",         "allTitleVoiceUrl", "loginstamp", "status",
                                            "voiceurl",    "getFirstUse",      "voiceurl",   "setFirstUse",
                                            "answerScene", "answerScene"};
    ASSERT_GE(recorded.size(), first.size());
    EXPECT_EQ(std::vector<std::string>(recorded.begin(), recorded.begin() + first.size()), first);
    // The hash change was followed into the manifest: every archive of the resource types was
    // queued (the chapters are fetched on demand).
    auto queued = std::find_if(o.lines.begin(), o.lines.end(), [](const std::string& l) {
        return l.find("archives queued") != std::string::npos && l.find("manifest hash") != std::string::npos;
    });
    ASSERT_NE(queued, o.lines.end());
    EXPECT_NE(queued->find("; " + std::to_string(resourceArchives()) + " archives queued"), std::string::npos)
        << *queued;
}

TEST_F(RoadTest, AServerErrorEndsTheRoadWithItsText) {
    gameserver::PackServer server(samplePack());
    gameserver::ActionAnswer refused;
    refused.status = 503;
    refused.errorMessage = "伺服器維護中";
    server.api().script("status", refused);
    host::Options options;
    options.serverUrl = server.baseUrl();
    Outcome o = run(options);
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.failure, "伺服器維護中");
    // The splash gate's login asks for no error callback: the system shows its connection-error
    // dialog with the server's text, after the automatic retries (four sends in all).
    EXPECT_TRUE(o.has("dialog: 發生連線錯誤 / 伺服器維護中"));
    EXPECT_TRUE(o.has("bne-host: failed: 伺服器維護中"));
    size_t sends = 0;
    for (const auto& call : server.envelope().calls())
        sends += call.actions() == std::vector<std::string>{"loginstamp", "status"};
    EXPECT_EQ(sends, 4u);
}

// The sample pack is built once into the cache; the next road serves it from there, alike.
TEST_F(RoadTest, TheSamplePackIsBuiltOnceIntoTheCache) {
    bnetest::TempDir cache;
    host::Options options;
    options.cacheDir = cache / "bne-host";
    Outcome first = run(options);
    ASSERT_EQ(first.status, 0) << first.failure;
    EXPECT_TRUE(first.has("sample pack: built and kept in " + options.cacheDir + "/sample-pack"));
    bnetest::TempDir other;
    Outcome second = runIn(other, options);
    ASSERT_EQ(second.status, 0) << second.failure;
    EXPECT_TRUE(second.has("sample pack: read from " + options.cacheDir + "/sample-pack"));
    const std::string done = std::to_string(resourceArchives());
    EXPECT_TRUE(second.has("  resources: done, " + done + "/" + done + " archives"));
    EXPECT_EQ(installed(other), installed(_data)) << "the same pack served";
}

TEST_F(RoadTest, NoServerEndsTheRoadWithTheResponseCode) {
    gameserver::GameServer refusing;
    host::Options options;
    options.serverUrl = refusing.refusedUrl("");
    while (options.serverUrl.back() == '/') options.serverUrl.pop_back();
    Outcome o = run(options);
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.failure, "the server did not answer (response code -1)");
}

TEST_F(RoadTest, DownloadsUnpacksAndDecryptsThePackAndASecondRunFindsNothing) {
    const contentpack::Pack pack = samplePack();
    Outcome first = run({});
    ASSERT_EQ(first.status, 0) << first.failure;
    const std::string archives = std::to_string(resourceArchives());
    for (const std::string& line : std::vector<std::string>{
             "splash: download type 3 (the whole queue): " + archives + " archives",
             "  resources: done, " + archives + "/" + archives + " archives", "  unpacked sound.zip (", ") into sound/",
             "  unpacked story_image.zip (", "  manifest hash ",
             "story: chapters 1, 2 of the list \"story\": 2 archives", "  chapters: done, 2/2 archives",
             "  unpacked story_2.zip (", ") into story/2/", "  chapter 1: update time 1735689600"})
        EXPECT_TRUE(first.has(line)) << line;
    const std::string pictures =
        "  pictures: " + std::to_string(pack.images.size()) + " decoded as the game decodes them";
    EXPECT_TRUE(first.has(pictures)) << pictures;
    EXPECT_FALSE(first.has("does not decode"));

    // Every archive's entries where the game reads them, as they were packed.
    const Installed after = installed(_data);
    size_t entries = 0;
    for (const auto& archive : pack.archives) {
        if (archive.otherStory) continue; // a side story is fetched when it is read
        const std::string folder =
            archive.chapterId > 0 ? "story/" + std::to_string(archive.chapterId) + "/" : archive.type + "/";
        for (const auto& entry : archive.entries) {
            if (entry.name.back() == '/') continue;
            ++entries;
            auto file = after.files.find(folder + entry.name);
            ASSERT_NE(file, after.files.end()) << folder + entry.name;
            EXPECT_TRUE(file->second == entry.data) << folder + entry.name;
        }
    }
    // No archive is left behind in the writable folder.
    EXPECT_EQ(after.files.size(), entries);
    EXPECT_TRUE(after.queued.empty());
    EXPECT_TRUE(after.createTimes.empty());
    EXPECT_EQ(after.typeTimes, typeTimes());
    EXPECT_EQ(after.chapterTimes, (std::vector<std::string>{"1|1735689600", "2|1735689600"}));

    // The pictures, read back as the game reads them (decrypted on the encrypted paths, and
    // every animation picture through the animation kit's decoder), are the ones the pack drew.
    {
        auto* files = engine::FileUtils::getInstance();
        files->setWritablePath(_data / "files/");
        files->setSearchPaths({_data / "files/"});
        int encrypted = 0;
        SSImageDecoder animationDecoder;
        for (const auto& recipe : pack.images) {
            encrypted += contentpack::isEncryptedPicture(recipe.path);
            engine::Image* read = nullptr;
            BaseImage image;
            if (recipe.path.rfind("spritestudio/", 0) == 0)
                read = animationDecoder.decryptImageFile(recipe.path);
            else if (image.initWithImageFile(recipe.path))
                read = &image;
            ASSERT_TRUE(read) << recipe.path;
            const contentpack::Pixels pixels = contentpack::renderImage(recipe);
            EXPECT_EQ(read->getWidth(), pixels.width) << recipe.path;
            EXPECT_EQ(read->getHeight(), pixels.height) << recipe.path;
            EXPECT_TRUE(size_t(read->getDataLen()) == pixels.rgba.size() &&
                        std::equal(pixels.rgba.begin(), pixels.rgba.end(), read->getData()))
                << recipe.path;
            if (read != &image) read->release();
        }
        EXPECT_GT(encrypted, 0);
        EXPECT_LT(encrypted, int(pack.images.size()));
        EXPECT_TRUE(first.has(pictures + ", " + std::to_string(encrypted) + " of them decrypted first"));
        engine::FileUtils::destroyInstance();
    }

    // Another double (another address, so the manifest is fetched again) has nothing newer.
    Outcome second = run({});
    ASSERT_EQ(second.status, 0) << second.failure;
    EXPECT_TRUE(second.has("  UpdateType 2 (the manifest changed)"));
    EXPECT_TRUE(second.has("splash: download type 3 (the whole queue): 0 archives, 0 B"));
    EXPECT_TRUE(second.has("story: chapters 1, 2 of the list \"story\": 0 archives newer than installed, 0 B"));
    EXPECT_FALSE(second.has("  unpacked "));
    EXPECT_EQ(std::count(second.lines.begin(), second.lines.end(), "  nothing to download"), 2);
    EXPECT_TRUE(installed(_data) == after);
}

TEST_F(RoadTest, AnArchiveCutShortOnceIsFetchedAgainByTheRunItself) {
    gameserver::PackServer server(samplePack());
    server.setArchiveFault("layout.zip", gameserver::FileFault::Truncated, 1);
    server.setArchiveFault("story_1.zip", gameserver::FileFault::Truncated, 1);
    host::Options options;
    options.serverUrl = server.baseUrl();
    Outcome o = run(options);
    ASSERT_EQ(o.status, 0) << o.failure;
    EXPECT_EQ(server.archiveRequests("layout.zip"), 2u);
    EXPECT_GE(server.archiveRequests("story_1.zip"), 2u);

    bnetest::TempDir undisturbed;
    ASSERT_EQ(runIn(undisturbed, {}).status, 0);
    EXPECT_TRUE(installed(_data) == installed(undisturbed));
}

// A fault that outlasts the run's own restarts ends the road with the download dialog's text;
// the next road, the fault gone, leaves what an undisturbed road leaves.
TEST_F(RoadTest, AFaultThatOutlastsTheRestartsEndsTheRoadAndTheNextRoadCompletes) {
    struct Case {
        const char* name;
        std::function<void(gameserver::PackServer&)> before; // faults set before the road
        const char* stopAt; // the run during which the server stops, after its first archive
    };
    const Case cases[] = {
        {"a resource archive always cut short",
         [](gameserver::PackServer& s) { s.setArchiveFault("layout.zip", gameserver::FileFault::Truncated, -1); },
         nullptr},
        {"a resource archive always damaged",
         [](gameserver::PackServer& s) { s.setArchiveFault("chara.zip", gameserver::FileFault::Corrupted, -1); },
         nullptr},
        {"a chapter archive always cut short",
         [](gameserver::PackServer& s) { s.setArchiveFault("story_2.zip", gameserver::FileFault::Truncated, -1); },
         nullptr},
        {"the server stopped during the resource run", nullptr, "resources"},
        {"the server stopped during the chapter run", nullptr, "chapters"},
    };
    bnetest::TempDir undisturbed;
    ASSERT_EQ(runIn(undisturbed, {}).status, 0);
    const Installed expected = installed(undisturbed);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bnetest::TempDir data;
        {
            gameserver::PackServer server(samplePack());
            if (c.before) c.before(server);
            host::Options options;
            options.serverUrl = server.baseUrl();
            host::Road::ProgressObserver stopServer;
            if (c.stopAt)
                stopServer = [&server, run = std::string(c.stopAt)](const std::string& label, int finished, int) {
                    if (label == run && finished == 1) server.stop();
                };
            Outcome broken = runIn(data, options, stopServer);
            EXPECT_EQ(broken.status, 1);
            EXPECT_EQ(broken.failure, "下載檔案失敗");
            EXPECT_TRUE(broken.has("/ 下載檔案失敗"));
            EXPECT_TRUE(broken.has("bne-host: failed: 下載檔案失敗"));
            EXPECT_FALSE(broken.has("installed:"));
            EXPECT_FALSE(installed(data) == expected);
        }
        Outcome again = runIn(data, {});
        ASSERT_EQ(again.status, 0) << again.failure;
        EXPECT_TRUE(installed(data) == expected);
    }
}

// Interrupted while the HTTP worker unpacks and records (the resource run) or transfers (the
// chapter run): the road ends with its reason once the worker is done with the engine, and the
// next road completes the work.
TEST_F(RoadTest, AnInterruptDuringARunEndsTheRoadAndTheNextRoadCompletes) {
    bnetest::TempDir undisturbed;
    ASSERT_EQ(runIn(undisturbed, {}).status, 0);
    const Installed expected = installed(undisturbed);
    for (const char* run : {"resources", "chapters"}) {
        SCOPED_TRACE(run);
        bnetest::TempDir data;
        std::atomic<bool> interrupt{false};
        Outcome broken = runIn(
            data, {},
            [&interrupt, run = std::string(run)](const std::string& label, int finished, int) {
                if (label == run && finished == 1) interrupt = true;
            },
            &interrupt);
        EXPECT_EQ(broken.status, 1);
        EXPECT_EQ(broken.failure, "interrupted");
        EXPECT_TRUE(broken.has("  " + std::string(run) + ": stopped at "));
        EXPECT_FALSE(broken.has("the HTTP worker is still busy"));
        Outcome again = runIn(data, {});
        ASSERT_EQ(again.status, 0) << again.failure;
        EXPECT_TRUE(installed(data) == expected);
    }
}
