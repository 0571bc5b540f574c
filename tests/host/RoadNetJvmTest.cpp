#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <functional>
#include <set>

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

// The launch opens the caution notice; the title screen asks for the agreement and logs in; the
// player taps the title; the splash gate downloads, plays the opening movie, logs in and offers
// its continue button, which leads a returning player to my page.
TEST_F(RoadTest, TheStartUpScreensLeadFromTheNoticeThroughBothLoginsToMyPage) {
    Outcome o = run({});
    ASSERT_EQ(o.status, 0) << o.failure;
    const auto screens = o.eventsOf(host::RoadEvent::Kind::Screen);
    std::vector<int> types;
    for (const auto& screen : screens) types.push_back(screen.id);
    ASSERT_GE(types.size(), 4u);
    EXPECT_EQ(std::vector<int>(types.begin(), types.begin() + 4), (std::vector<int>{5, 1, 260, 349}));

    size_t resources = 0;
    for (const auto& archive : samplePack().archives) resources += archive.chapterId == 0;
    const std::vector<std::string> expected = {
        "title: the agreement dialog; the player agrees",
        "title: logged in, the title shown",
        "  user model: tutorial 9999 (finished), first login no; friend search code BNE00001",
        "archives queued",
        "title: the player taps to start",
        "splash: download type 3 (the whole queue): " + std::to_string(resources) + " archives",
        "splash: the opening movie video/opening.mp4 plays (the Java side ends it after 3 s)",
        "splash: the opening movie ended",
        "splash: logged in, 繼續 offered",
        "  user model: 小葵, character c01 (1), gold 100, point 50, 1 missions, login stamp 1",
        "installed: ",
        "splash: the player taps 繼續",
    };
    // In this order.
    auto at = o.lines.begin();
    for (const std::string& line : expected) {
        at = std::find_if(at, o.lines.end(),
                          [&line](const std::string& l) { return l.find(line) != std::string::npos; });
        ASSERT_NE(at, o.lines.end()) << line;
    }
    // The title's login, before the gate's: both recorded with the server's time.
    std::vector<std::string> logins;
    for (const std::string& action : rows("NativeEngineApi.db", "select action from RequestInfo order by rowid"))
        if (action == "top" || action == "allTitleVoiceUrl" || action == "loginstamp" || action == "status")
            logins.push_back(action);
    EXPECT_EQ(logins, (std::vector<std::string>{"top", "allTitleVoiceUrl", "loginstamp", "status"}));
    // The hash change was followed into the manifest: every archive of the resource types was
    // queued (the chapters are fetched by the story that needs them).
    auto queued = std::find_if(o.lines.begin(), o.lines.end(), [](const std::string& l) {
        return l.find("archives queued") != std::string::npos && l.find("manifest hash") != std::string::npos;
    });
    ASSERT_NE(queued, o.lines.end());
    EXPECT_NE(queued->find("; " + std::to_string(resources) + " archives queued"), std::string::npos) << *queued;
}

// A second start on the same data folder skips the opening movie: the gate logs in once its
// (empty) run is over.
TEST_F(RoadTest, TheOpeningMoviePlaysOnlyOnTheFirstStart) {
    ASSERT_EQ(run({}).status, 0);
    Outcome again = run({});
    ASSERT_EQ(again.status, 0) << again.failure;
    EXPECT_TRUE(again.has("  the opening movie was played before"));
    EXPECT_FALSE(again.has("splash: the opening movie"));
    EXPECT_TRUE(again.has("splash: logged in, 繼續 offered"));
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

// The title's login finds no server: its connection dialog, whose text ends the road.
TEST_F(RoadTest, NoServerEndsTheRoadWithTheTitlesConnectionDialog) {
    gameserver::GameServer refusing;
    host::Options options;
    options.serverUrl = refusing.refusedUrl("");
    while (options.serverUrl.back() == '/') options.serverUrl.pop_back();
    Outcome o = run(options);
    EXPECT_EQ(o.status, 1);
    const auto dialogs = o.eventsOf(host::RoadEvent::Kind::Dialog);
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].name, "發生連線錯誤");
    EXPECT_EQ(o.failure, dialogs[0].field("message"));
    EXPECT_FALSE(o.has("title: logged in"));
}

TEST_F(RoadTest, DownloadsUnpacksAndDecryptsThePackAndASecondRunFindsNothing) {
    const contentpack::Pack pack = samplePack();
    // The gate fetches every resource archive; the story's launch the archives of its chapter.
    int resources = 0;
    int chapter1 = 0;
    for (const auto& archive : pack.archives) {
        resources += archive.chapterId == 0;
        chapter1 += archive.chapterId == 1;
    }
    const std::string r = std::to_string(resources);
    const std::string c = std::to_string(chapter1);
    Outcome first = run({});
    ASSERT_EQ(first.status, 0) << first.failure;
    for (const std::string& line :
         {"splash: download type 3 (the whole queue): " + r + " archives",
          "  resources: done, " + r + "/" + r + " archives", std::string("  unpacked sound.zip ("),
          std::string(") into sound/"), std::string("  unpacked story_image.zip ("), std::string("  manifest hash "),
          "story: the story's launch fetches chapter 1: " + c + " archives",
          "  chapters: done, " + c + "/" + c + " archives", std::string("  unpacked story_1.zip ("),
          std::string(") into story/1/"), std::string("  chapter 1: update time 1735689600")})
        EXPECT_TRUE(first.has(line)) << line;
    EXPECT_FALSE(first.has("story/2/")) << "no story of chapter 2 was played";
    // Looked at once the gate's run is over, before any story fetched its chapter.
    const auto resourcePictures = std::count_if(pack.images.begin(), pack.images.end(),
                                                [](const auto& recipe) { return recipe.path.rfind("story/", 0) != 0; });
    const std::string pictures =
        "  pictures: " + std::to_string(resourcePictures) + " decoded as the game decodes them";
    EXPECT_TRUE(first.has(pictures)) << pictures;
    EXPECT_FALSE(first.has("does not decode"));

    // Every archive's entries where the game reads them, as they were packed.
    const Installed after = installed(_data);
    std::set<int> fetched;
    for (const std::string& row : after.chapterTimes) fetched.insert(std::stoi(row));
    size_t entries = 0;
    for (const auto& archive : pack.archives) {
        // A side story is fetched when it is read, a chapter when a story of it is played.
        if (archive.otherStory || (archive.chapterId > 0 && !fetched.count(archive.chapterId))) continue;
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
    ASSERT_FALSE(after.chapterTimes.empty());
    EXPECT_EQ(after.chapterTimes.front(), "1|1735689600");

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
            const bool lossy = recipe.path.size() > 4 && recipe.path.compare(recipe.path.size() - 4, 4, ".jpg") == 0;
            if (lossy) {
                // JPEG keeps the picture, not its bytes: each channel within a few steps.
                ASSERT_EQ(size_t(read->getDataLen()), pixels.rgba.size()) << recipe.path;
                int worst = 0;
                for (size_t i = 0; i < pixels.rgba.size(); ++i)
                    worst = std::max(worst, std::abs(int(pixels.rgba[i]) - int(read->getData()[i])));
                EXPECT_LE(worst, 8) << recipe.path;
            } else {
                EXPECT_TRUE(size_t(read->getDataLen()) == pixels.rgba.size() &&
                            std::equal(pixels.rgba.begin(), pixels.rgba.end(), read->getData()))
                    << recipe.path;
            }
            if (read != &image) read->release();
        }
        EXPECT_GT(encrypted, 0);
        EXPECT_LT(encrypted, int(pack.images.size()));
        EXPECT_TRUE(first.has(pictures + ", "));
        engine::FileUtils::destroyInstance();
    }

    // Another double (another address, so the manifest is fetched again) has nothing newer.
    Outcome second = run({});
    ASSERT_EQ(second.status, 0) << second.failure;
    EXPECT_TRUE(second.has("download: /resource/version.json"));
    EXPECT_TRUE(second.has("splash: download type 3 (the whole queue): 0 archives, 0 B"));
    EXPECT_TRUE(second.has("story: the story's launch fetches chapter 1: 0 archives newer than installed, 0 B"));
    EXPECT_FALSE(second.has("  unpacked "));
    EXPECT_EQ(std::count(second.lines.begin(), second.lines.end(), "  nothing to download"), 1);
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

// A fault that outlasts the run's own restarts ends the road with the download dialog's text
// (in the story, once the player's retries are spent too); the next road, the fault gone, leaves
// what an undisturbed road leaves.
TEST_F(RoadTest, AFaultThatOutlastsTheRestartsEndsTheRoadAndTheNextRoadCompletes) {
    struct Case {
        const char* name;
        std::function<void(gameserver::PackServer&)> before; // faults set before the road
        // The server stops during the gate's run, after its first archive.
        bool stopInGateRun;
        // The server stops as the story screen comes in, before its chapter run.
        bool stopAtStory;
        bool inGate; // the road ends at the gate, before it looked at what was installed
    };
    const Case cases[] = {
        {"a resource archive always cut short",
         [](gameserver::PackServer& s) { s.setArchiveFault("layout.zip", gameserver::FileFault::Truncated, -1); },
         false, false, true},
        {"a resource archive always damaged",
         [](gameserver::PackServer& s) { s.setArchiveFault("chara.zip", gameserver::FileFault::Corrupted, -1); }, false,
         false, true},
        {"a chapter archive always cut short",
         [](gameserver::PackServer& s) { s.setArchiveFault("story_1.zip", gameserver::FileFault::Truncated, -1); },
         false, false, false},
        {"the server stopped during the resource run", nullptr, true, false, true},
        {"the server stopped as the story came in", nullptr, false, true, false},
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
            if (c.stopInGateRun)
                stopServer = [&server](const std::string& label, int finished, int) {
                    if (label == "resources" && finished >= 1 && server.isRunning()) server.stop();
                };
            auto stopAtStory = [&server, &c](host::Road&, const host::RoadEvent& event) {
                if (c.stopAtStory && event.kind == host::RoadEvent::Kind::Screen && event.id == 150) server.stop();
            };
            Outcome broken = runIn(data, options, stopServer, nullptr, stopAtStory);
            EXPECT_EQ(broken.status, 1);
            EXPECT_EQ(broken.failure, "下載檔案失敗");
            EXPECT_TRUE(broken.has("/ 下載檔案失敗"));
            EXPECT_TRUE(broken.has("bne-host: failed: 下載檔案失敗"));
            EXPECT_EQ(broken.has("installed:"), !c.inGate);
            EXPECT_FALSE(installed(data) == expected);
        }
        Outcome again = runIn(data, {});
        ASSERT_EQ(again.status, 0) << again.failure;
        EXPECT_TRUE(installed(data) == expected);
    }
}

// Interrupted while the HTTP worker unpacks and records (the gate's run) or as the story's
// launch starts its chapter run: the road ends with its reason once the worker is done with
// the engine, and the next road completes the work.
TEST_F(RoadTest, AnInterruptDuringARunEndsTheRoadAndTheNextRoadCompletes) {
    bnetest::TempDir undisturbed;
    ASSERT_EQ(runIn(undisturbed, {}).status, 0);
    const Installed expected = installed(undisturbed);
    for (const char* run : {"resources", "chapters"}) {
        SCOPED_TRACE(run);
        bnetest::TempDir data;
        std::atomic<bool> interrupt{false};
        const std::string label = run;
        Outcome broken = runIn(
            data, {},
            [&interrupt, &label](const std::string& at, int finished, int) {
                if (label == at && finished >= 1) interrupt = true;
            },
            &interrupt,
            [&interrupt, &label](host::Road&, const host::RoadEvent& event) {
                if (label == "chapters" && event.kind == host::RoadEvent::Kind::Screen && event.id == 150)
                    interrupt = true;
            });
        EXPECT_EQ(broken.status, 1);
        EXPECT_EQ(broken.failure, "interrupted");
        EXPECT_TRUE(broken.has("  " + label + ": stopped at "));
        EXPECT_FALSE(broken.has("the HTTP worker is still busy"));
        Outcome again = runIn(data, {});
        ASSERT_EQ(again.status, 0) << again.failure;
        EXPECT_TRUE(installed(data) == expected);
    }
}
