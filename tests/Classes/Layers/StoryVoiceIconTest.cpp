#include <gtest/gtest.h>

#include <string>

#include "EngineTest.h"
#include "Layers/StoryVoiceIcon.h"
#include "StoryFixtures.h"
#include "UiFixtures.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/TextureCache.h"

using engine::test::runFrames;

namespace {

class StoryVoiceIconTest : public bnetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        bnetest::story::dropStorySingletons();
        scene = bnetest::startUiScene(_package);
        for (int i = 1; i <= 3; ++i)
            bnetest::writePicture(_package, "story/main/story_voice_icon_" + std::to_string(i) + ".png", 10 * i, 10);
    }
    void TearDown() override {
        bnetest::story::dropStorySingletons();
        EngineTest::TearDown();
    }
    engine::Scene* scene = nullptr;
};

} // namespace

TEST_F(StoryVoiceIconTest, ThePicturesTakeTurnsEveryFifthOfASecondForever) {
    StoryVoiceIcon* icon = StoryVoiceIcon::create();
    ASSERT_NE(icon, nullptr);
    scene->addChild(icon);
    // The picture shown after each frame, as its number 1 to 3.
    std::string shown;
    for (int frame = 1; frame <= 12 * 7; ++frame) {
        runFrames(1);
        shown += std::to_string(static_cast<int>(icon->getContentSize().width / 10));
    }
    std::string expected;
    for (int turn = 0; turn < 7; ++turn) expected += std::string(12, static_cast<char>('1' + turn % 3));
    // The first picture is set when the animation first steps, in the frame after it started.
    EXPECT_EQ(shown, expected);
}
