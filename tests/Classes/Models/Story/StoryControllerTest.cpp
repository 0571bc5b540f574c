#include <gtest/gtest.h>

#include "EngineTest.h"
#include "Models/Story/StoryController.h"
#include "engine/FileUtils.h"

namespace {

class StoryControllerTest : public bnetest::EngineTest {};

} // namespace

TEST_F(StoryControllerTest, ChapterExistsOnceItsFolderIsThere) {
    bnetest::writeFile(_writable + "story/1203/json/120301.json", "{}");
    bnetest::writeFile(_package + "story/7/json/701.json", "{}");
    bnetest::writeFile(_writable + "story/55", "a file, not a chapter folder");
    engine::FileUtils::getInstance()->createDirectory(_writable + "story/0");
    const std::pair<int, bool> cases[] = {{1203, true}, {7, true}, {0, true}, {55, false}, {1204, false}, {-1, false}};
    for (const auto& [chapter, exists] : cases) EXPECT_EQ(StoryController::isExistChapter(chapter), exists) << chapter;
}

TEST_F(StoryControllerTest, RemovedChapterIsGoneAtOnce) {
    bnetest::writeFile(_writable + "story/9/json/901.json", "{}");
    ASSERT_TRUE(StoryController::isExistChapter(9));
    ASSERT_TRUE(engine::FileUtils::getInstance()->removeDirectory(_writable + "story/9"));
    EXPECT_FALSE(StoryController::isExistChapter(9));
}

TEST_F(StoryControllerTest, OneInstance) { EXPECT_EQ(StoryController::getInstance(), StoryController::getInstance()); }
