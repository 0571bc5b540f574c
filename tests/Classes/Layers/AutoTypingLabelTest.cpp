/*
 * Drives a label that types its page one character at a time and checks what is shown after exact
 * numbers of frames. The fixture builds a label with a page and a counting callback, and each test
 * starts the typing itself. Control runs from setTypingText through startTyping to the finished
 * callback, with stopTyping and resumeTyping holding and continuing it. Asking isTypingFinished
 * during typing is not a plain query: it completes the page, so the order of the checks matters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineTest.h"
#include "Layers/AutoTypingLabel.h"
#include "UiFixtures.h"
#include "UtilClasses/FontUtils.h"
#include "engine/Scene.h"

using engine::test::runFrames;

namespace {

class AutoTypingLabelTest : public bnetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene = bnetest::startUiScene(_package);
    }

    // The label starts out empty and idle; nothing is typed until the test calls startTyping.
    AutoTypingLabel* makeLabel(const std::string& page) {
        AutoTypingLabel* label = AutoTypingLabel::create(FontUtils::getConfig(20), "");
        label->setTypingText(page);
        label->setTypingFinishedCallback([this] { ++finishedCalls; });
        scene->addChild(label);
        return label;
    }

    engine::Scene* scene = nullptr;
    int finishedCalls = 0;
};

} // namespace

TEST_F(AutoTypingLabelTest, CreationTakesAFontFileOrASystemFont) {
    AutoTypingLabel* ttf = AutoTypingLabel::create(FontUtils::getConfig(24), "頁");
    ASSERT_NE(ttf, nullptr);
    EXPECT_EQ(ttf->getString(), "頁");
    EXPECT_EQ(ttf->getTTFConfig().fontSize, 24);
    EXPECT_EQ(ttf->getTypingText(), "");
    // A font file that cannot be loaded gives no label at all, so callers have to expect nullptr.
    EXPECT_EQ(AutoTypingLabel::create(engine::TTFConfig("fonts/missing.ttf", 24), "頁"), nullptr);

    AutoTypingLabel* system = AutoTypingLabel::create("頁", "Arial", 18);
    ASSERT_NE(system, nullptr);
    EXPECT_TRUE(system->isSystemFont());
    EXPECT_EQ(system->getSystemFontName(), "Arial");
    EXPECT_EQ(system->getFontSize(), 18);
    EXPECT_EQ(system->getString(), "頁");
}

TEST_F(AutoTypingLabelTest, OneCharacterEachTwentiethOfASecondThenTheCallback) {
    AutoTypingLabel* label = makeLabel("あいう");
    label->startTyping();
    std::vector<std::string> shown;
    for (int step = 0; step < 4; ++step) {
        // A twentieth of a second is 3 frames at 60 per second. The looks fall after frames 2, 3,
        // 5, 6, 8, 9, 11 and 12, just before and just after each step.
        runFrames(2);
        shown.push_back(label->getString());
        runFrames(1);
        shown.push_back(label->getString());
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"", "あ", "あ", "あい", "あい", "あいう", "あいう", "あいう"}));
    EXPECT_EQ(finishedCalls, 1);
    EXPECT_TRUE(label->isTypingFinished());
    // Started again, a finished page stays finished and calls back no more.
    label->resumeTyping();
    runFrames(30);
    EXPECT_EQ(finishedCalls, 1);
}

TEST_F(AutoTypingLabelTest, AskingDuringTypingCompletesThePageOnce) {
    AutoTypingLabel* label = makeLabel("あいう");
    label->startTyping();
    runFrames(3);
    EXPECT_EQ(label->getString(), "あ");
    // Answers false for the moment of asking, but completes the page and calls back as it does so;
    // the next lines see the result.
    EXPECT_FALSE(label->isTypingFinished());
    EXPECT_EQ(label->getString(), "あいう");
    EXPECT_EQ(finishedCalls, 1);
    EXPECT_TRUE(label->isTypingFinished());
    runFrames(30);
    EXPECT_EQ(finishedCalls, 1);
    EXPECT_EQ(label->getString(), "あいう");
}

TEST_F(AutoTypingLabelTest, StoppingHoldsThePageAndResettingEmptiesIt) {
    AutoTypingLabel* label = makeLabel("あいう");
    label->startTyping();
    runFrames(3);
    label->stopTyping();
    runFrames(30);
    EXPECT_EQ(label->getString(), "あ");
    label->resumeTyping();
    runFrames(3);
    EXPECT_EQ(label->getString(), "あい");

    label->resetStatus();
    EXPECT_EQ(label->getTypingText(), "");
    EXPECT_FALSE(label->isTypingFinished()); // completes the empty page
    EXPECT_EQ(label->getString(), "");
    // The typing before the reset did not finish, so this one call belongs to the emptied page,
    // and the callback has outlived the reset.
    EXPECT_EQ(finishedCalls, 1);
}
