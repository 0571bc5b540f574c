/*
 * Checks the saved place in a story, which StoryCurrentScene keeps under five keys of the
 * settings. The tests look at it from two sides: stored() reads the keys directly, and read() goes
 * through the getters. The instance is destroyed before and after each test, so that none starts
 * with the object of another. The last two tests call it from two threads at once.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>

#include "EngineTest.h"
#include "Models/Story/StoryCurrentScene.h"
#include "engine/Settings.h"

namespace fs = std::filesystem;

namespace {

struct Position {
    int type, chapter, ticket, scene;
    std::string callback;
    bool operator==(const Position&) const = default;
};

// Lets a failed comparison print the position in readable form.
std::ostream& operator<<(std::ostream& out, const Position& p) {
    return out << p.type << "/" << p.chapter << "/" << p.ticket << "/" << p.scene << " \"" << p.callback << "\"";
}

const Position kReset{-1, -1, -1, -1, ""};

class StoryCurrentSceneTest : public bnetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        StoryCurrentScene::destroyInstance();
    }
    void TearDown() override {
        StoryCurrentScene::destroyInstance();
        EngineTest::TearDown();
    }
    static StoryCurrentScene* position() { return StoryCurrentScene::getInstance(); }
    // The five keys as the store holds them.
    static Position stored() {
        engine::Settings* s = engine::Settings::getInstance();
        // The fallbacks -2 and "unset" differ from the reset values -1 and "", so a key that was
        // never written cannot pass for one that was reset.
        return {s->getIntegerForKey(StoryCurrentScene::KEY_STORY_TYPE, -2),
                s->getIntegerForKey(StoryCurrentScene::KEY_CHAPTER_ID, -2),
                s->getIntegerForKey(StoryCurrentScene::KEY_TICKET_ID, -2),
                s->getIntegerForKey(StoryCurrentScene::KEY_SCENE_ID, -2),
                s->getStringForKey(StoryCurrentScene::KEY_CALLBACK_URL, "unset")};
    }
    static Position read() {
        StoryCurrentScene* p = position();
        // The scene id can be asked for only with a ticket id, so a fixed -3 fills its place here
        // and in the expected positions.
        return {p->getStoryType(), p->getSavedChapterId(), p->getSavedTicketId(), -3, p->getSavedCallbackUrl()};
    }
};

} // namespace

TEST_F(StoryCurrentSceneTest, AFreshInstallReadsAsReset) {
    EXPECT_EQ(read(), (Position{-1, -1, -1, -3, ""}));
    // Ticket -1 equals the reset ticket id, and the answer still has to be -1.
    EXPECT_EQ(position()->getSavedSceneIdByTicketId(-1), -1);
    EXPECT_EQ(position()->getSavedSceneIdByTicketId(3), -1);
}

TEST_F(StoryCurrentSceneTest, ASavedSceneIsHandedOnlyToItsTicket) {
    position()->save(Story::TYPE_SPECIAL, 12, 3, 30005, "#story/list");
    EXPECT_EQ(stored(), (Position{2, 12, 3, 30005, "#story/list"}));
    EXPECT_EQ(read(), (Position{2, 12, 3, -3, "#story/list"}));
    EXPECT_EQ(position()->getSavedSceneIdByTicketId(3), 30005);
    // The saved chapter 12 and scene 30005 are among the wrong tickets, which catches a comparison
    // with the wrong field.
    for (int other : {4, -1, 12, 30005}) EXPECT_EQ(position()->getSavedSceneIdByTicketId(other), -1) << other;
    // A later save replaces the whole position, an empty callback route included.
    position()->save(Story::TYPE_NORMAL, 7, 4, 1, "");
    EXPECT_EQ(stored(), (Position{1, 7, 4, 1, ""}));
    EXPECT_EQ(position()->getSavedSceneIdByTicketId(3), -1);
    position()->reset();
    EXPECT_EQ(stored(), kReset);
    EXPECT_EQ(position()->getSavedSceneIdByTicketId(4), -1);
}

TEST_F(StoryCurrentSceneTest, APositionSurvivesARestartAsSoonAsItIsWritten) {
    // What the file holds right after each call, read by a new store as a restart does.
    const fs::path copy = _temp / "restarted.prefs";
    auto afterRestart = [&] {
        // The file is copied before the store is destroyed, so that a write made only on
        // destruction does not count as saved.
        fs::copy_file(_settingsFile, copy, fs::copy_options::overwrite_existing);
        engine::Settings::destroyInstance();
        engine::Settings::setFilePath(copy.string());
        Position p = stored();
        engine::Settings::destroyInstance();
        // The path is set back so that the next call writes to the original file and not to the
        // copy.
        engine::Settings::setFilePath(_settingsFile);
        return p;
    };
    position()->save(Story::TYPE_NORMAL, 12, 3, 30005, "#calendar/c01");
    EXPECT_EQ(afterRestart(), (Position{1, 12, 3, 30005, "#calendar/c01"}));
    position()->reset();
    EXPECT_EQ(afterRestart(), kReset);
}

TEST_F(StoryCurrentSceneTest, ResetsRacingSavesLeaveAWholePosition) {
    const Position saved{2, 12, 3, 30005, "#story/list"};
    // Either call may win, but a mixture such as type 2 with ticket -1 fails. One round might miss
    // the overlap, hence the many.
    for (int round = 0; round < 200; ++round) {
        // Both threads spin on one flag, so that their writes meet.
        std::atomic<bool> ready{false}, go{false};
        std::thread resetter([&] {
            ready.store(true);
            while (!go.load()) {
            }
            position()->reset();
        });
        // Without this wait the save could be over before the other thread has even started.
        while (!ready.load()) {
        }
        go.store(true);
        position()->save(Story::TYPE_SPECIAL, 12, 3, 30005, "#story/list");
        resetter.join();
        const Position now = stored();
        ASSERT_TRUE(now == saved || now == kReset) << "round " << round << ": " << now;
    }
}

TEST_F(StoryCurrentSceneTest, TheFirstUseMayComeFromTwoThreadsAtOnce) {
    // Each thread writes its own slot, and join() comes before both are read. SetUp destroyed the
    // instance, so the two calls compete to create it.
    StoryCurrentScene* seen[2] = {};
    std::atomic<bool> go{false};
    std::thread other([&] {
        while (!go.load()) {
        }
        seen[0] = StoryCurrentScene::getInstance();
    });
    go.store(true);
    seen[1] = StoryCurrentScene::getInstance();
    other.join();
    EXPECT_NE(seen[0], nullptr);
    EXPECT_EQ(seen[0], seen[1]);
}
