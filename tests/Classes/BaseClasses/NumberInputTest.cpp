/*
 * Drives a number stepper in a running scene, both through direct calls and through injected
 * touches. The fixture installs the layout, pictures and sounds first, then builds steppers that
 * report to one recorder, which keeps the value, direction and engine time of each step. Direct
 * calls check the limits and the button states, while touches held over many frames check the pace
 * of the repeat from the recorded times. A last test checks how number labels group their digits.
 */
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "BaseClasses/Buttons/TNXButton.h"
#include "BaseClasses/NumberInput.h"
#include "BaseClasses/NumberLabel.h"
#include "BaseClasses/UIGenerator.h"
#include "EngineTest.h"
#include "PackFixtures.h"
#include "SoundFixtures.h"
#include "UiFixtures.h"
#include "engine/Director.h"
#include "engine/InputInjector.h"
#include "engine/Label.h"
#include "engine/Scene.h"

using engine::Vec2;
using engine::test::runFrames;

namespace {

// The steps a delegate hears, with the engine's time of each.
class Recorder : public NumberInputDelegate {
public:
    // The number is read back from the input during the callback, so the recorded values also show
    // that the delegate hears of a step after the value has changed. The three vectors grow
    // together: one index describes one step.
    void numberInputValueChanged(NumberInput* input, int direction) override {
        values.push_back(input->getNumber());
        directions.push_back(direction);
        times.push_back(engine::Director::getInstance()->getTotalTime());
    }
    std::vector<int> values;
    std::vector<int> directions;
    std::vector<double> times;
};

// The sample pack's stepper layout and its pictures (buttons of 72 x 72) where the downloads
// leave them, the game font, the button sounds, and a running scene.
class NumberInputTest : public bnetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene = bnetest::startUiScene(_package);
        bnetest::writeArchiveFiles(_writable, "layout", "layout/number_input.json");
        bnetest::writeArchiveFiles(_writable, "common", "common/button/");
        bnetest::writeArchiveFiles(_writable, "common", "common/frame/");
        bnetest::writePackSounds(_writable);
    }
    // 300 wide at the middle of the screen: minus at x 225 to 297, plus at 453 to 525.
    NumberInput* shown(int maximum, int step, int number, int minimum) {
        // The order here is maximum, step, number, minimum, which differs from the order in the
        // table of limits below.
        NumberInput* input = NumberInput::create(engine::Size(300, 50), maximum, step, number, minimum);
        if (!input) return nullptr;
        input->setPosition(Vec2(225, 600));
        input->setDelegate(&recorder);
        scene->addChild(input);
        return input;
    }
    // Screen points at the middle of each 72 wide button: (225 + 297) / 2 = 261 and (453 + 525) /
    // 2 = 489. The y is 600 plus half of the layout's height of 88.
    static constexpr Vec2 kMinus{261, 644};
    static constexpr Vec2 kPlus{489, 644};
    engine::Scene* scene = nullptr;
    Recorder recorder;
};

} // namespace

// The input is created with a height of 50, yet the layout is given 88; only the width comes from
// the caller.
TEST_F(NumberInputTest, TheLayoutGetsTheWidthAndAHeightOf88) {
    NumberInput* input = shown(10, 1, 3, 0);
    ASSERT_NE(input, nullptr);
    // The layout is expected as the first child. The cast gives null if another kind of node comes
    // first.
    auto* layout = dynamic_cast<UIGenerator*>(input->getChildren().at(0));
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->getChangeableWidth(), 300);
    EXPECT_EQ(layout->getChangeableHeight(), 88);
    ASSERT_NE(input->getPlusButton(), nullptr);
    ASSERT_NE(input->getMinusButton(), nullptr);
    ASSERT_NE(input->getValueLabel(), nullptr);
    EXPECT_EQ(input->getValueLabel()->getString(), "3");
    // The value field fills what the buttons leave, less 20; its height stays.
    engine::Node* field = layout->getChildByTag(NumberInput::VALUE_FIELD_TAG);
    ASSERT_NE(field, nullptr);
    // For a width of 300 this leaves 300 - 72 - 72 - 20 = 136.
    EXPECT_EQ(field->getContentSize(), engine::Size(300 - 72 - 72 - 20, 64));
    // The plus button is placed by its right edge, on the input's right border and halfway up the
    // height of 88.
    EXPECT_EQ(input->getPlusButton()->getPosition(), Vec2(300, 44));
}

// A limit counts as reached when one more whole step would pass it, not when the value equals it.
// With 0..10 and step 3, the value 9 is already at its maximum because 12 is too large, while 7
// may still go to 10.
TEST_F(NumberInputTest, LimitsDecideTheStepsAndTheButtons) {
    const struct {
        int minimum, maximum, step, number;
        bool isMax, isMinimum;
    } cases[] = {
        {0, 10, 3, 9, true, false},  // 12 > 10
        {0, 10, 3, 7, false, false}, // one more step reaches 10
        {0, 10, 3, 10, true, false},
        {0, 10, 3, 2, false, true}, // -1 < 0
        {0, 10, 3, 3, false, false},
        {5, 5, 1, 5, true, true},
        // Near the ends of int the comparison does not overflow.
        {0, INT_MAX, 5, INT_MAX - 1, true, false},
        {0, INT_MAX, 5, INT_MAX - 5, false, false},
        {INT_MIN, 0, 5, INT_MIN + 1, false, true},
        {INT_MIN, 0, 5, INT_MIN + 5, false, false},
        {INT_MIN, INT_MAX, INT_MAX, 1, true, false},
    };
    for (const auto& c : cases) {
        NumberInput* input = shown(c.maximum, c.step, c.number, c.minimum);
        ASSERT_NE(input, nullptr);
        SCOPED_TRACE(testing::Message() << c.minimum << ".." << c.maximum << " step " << c.step << " at " << c.number);
        EXPECT_EQ(input->isMax(), c.isMax);
        EXPECT_EQ(input->isMinimum(), c.isMinimum);
        EXPECT_EQ(input->getPlusButton()->isTouchEnable(), !c.isMax);
        EXPECT_EQ(input->getMinusButton()->isTouchEnable(), !c.isMinimum);
        EXPECT_EQ(input->add(), !c.isMax);
        EXPECT_EQ(input->getNumber(), c.isMax ? c.number : c.number + c.step);
        // Undoes the step of add, so that minus is tried from the same start. For 7 with step 3,
        // add gives 10, this returns to 7 and minus gives 4.
        input->setNumber(c.number);
        EXPECT_EQ(input->minus(), !c.isMinimum);
        EXPECT_EQ(input->getNumber(), c.isMinimum ? c.number : c.number - c.step);
        // Takes the stepper out of the scene so that the inputs of earlier cases do not pile up
        // under the next one.
        input->removeFromParent();
    }
}

// The value is not clamped, but the buttons still follow the limits. At 42 another step up passes
// 10, so plus is off, while 41 is above 0 and minus stays on. At -3 it is the other way round.
TEST_F(NumberInputTest, SetNumberTakesAValueOutsideTheRange) {
    NumberInput* input = shown(10, 1, 5, 0);
    input->setNumber(42);
    EXPECT_EQ(input->getNumber(), 42);
    EXPECT_EQ(input->getValueLabel()->getString(), "42");
    EXPECT_FALSE(input->getPlusButton()->isTouchEnable());
    EXPECT_TRUE(input->getMinusButton()->isTouchEnable());
    input->setNumber(-3);
    EXPECT_EQ(input->getValueLabel()->getString(), "-3");
    EXPECT_TRUE(input->getPlusButton()->isTouchEnable());
    EXPECT_FALSE(input->getMinusButton()->isTouchEnable());
    // Steps do not refresh the label themselves; the touches do.
    EXPECT_TRUE(input->add());
    EXPECT_EQ(input->getValueLabel()->getString(), "-3");
}

// The first step comes with the touch itself, the second after a second of holding, and the later
// waits shrink until the repeat runs at its full pace.
TEST_F(NumberInputTest, HoldingRepeatsEverFaster) {
    NumberInput* input = shown(1000, 1, 0, 0);
    ASSERT_TRUE(engine::InputInjector::touchBegan(0, kPlus));
    const double start = engine::Director::getInstance()->getTotalTime();
    EXPECT_EQ(recorder.values, std::vector<int>{1});
    EXPECT_EQ(input->getValueLabel()->getString(), "1");
    // Waits for eight steps because the checks below read times up to t[7]. Failing here stops the
    // test before an index could run past the end.
    ASSERT_TRUE(engine::test::runUntil([&] { return recorder.values.size() >= 8; }, 3));
    engine::InputInjector::touchEnded(0, kPlus);
    const std::vector<double>& t = recorder.times;
    const double frame = engine::test::kFrame;
    // The second step at the first repeat call after 1 s.
    EXPECT_GE(t[1] - start, 1.0 - 1e-6);
    EXPECT_LE(t[1] - start, 1.0 + 2 * frame);
    // Then once more than 0.35, 0.2 and 0.05 s have passed, each within a frame of it.
    const double gaps[] = {0.35, 0.2, 0.05};
    // Compares t[2] with t[1], then t[3] with t[2] and t[4] with t[3]. The delay must be exceeded,
    // and the step must follow within one frame of it.
    for (int i = 0; i < 3; ++i) {
        EXPECT_GT(t[i + 2] - t[i + 1], gaps[i]) << i;
        EXPECT_LE(t[i + 2] - t[i + 1], gaps[i] + frame + 1e-6) << i;
    }
    // From then on every call of the 0.01 s repeat steps: more than one in some frames.
    EXPECT_LE(t[7] - t[4], 3 * frame + 1e-6);
    // A frame can hold several steps, so there may be more than eight. The loop checks that none
    // was skipped or reported twice.
    for (size_t i = 0; i < recorder.values.size(); ++i) {
        EXPECT_EQ(recorder.values[i], int(i) + 1);
        EXPECT_EQ(recorder.directions[i], NumberInputDelegate::PLUS);
    }
    EXPECT_EQ(input->getValueLabel()->getString(), std::to_string(input->getNumber()));
    // Released, it stops.
    const size_t steps = recorder.values.size();
    runFrames(60);
    EXPECT_EQ(recorder.values.size(), steps);
}

// The release has to cancel the pending repeat as well: the 120 frames after it would show a late
// second step. One step of 2 takes 6 to 4.
TEST_F(NumberInputTest, AReleaseBeforeOneSecondGivesOneStep) {
    NumberInput* input = shown(10, 2, 6, 0);
    engine::InputInjector::touchBegan(0, kMinus);
    runFrames(55);
    engine::InputInjector::touchEnded(0, kMinus);
    runFrames(120);
    EXPECT_EQ(input->getNumber(), 4);
    EXPECT_EQ(recorder.directions, std::vector<int>{NumberInputDelegate::MINUS});
    EXPECT_EQ(input->getValueLabel()->getString(), "4");
}

// The steps to 1, 2 and 3 are done about 1.35 s into the hold, and the remaining frames try to go
// further. Failed steps leave the number alone and do not reach the delegate.
TEST_F(NumberInputTest, AtTheLimitTheHeldStepsFailAndTheValueStays) {
    NumberInput* input = shown(3, 1, 0, 0);
    engine::InputInjector::touchBegan(0, kPlus);
    runFrames(150);
    EXPECT_EQ(input->getNumber(), 3);
    EXPECT_EQ(recorder.values, (std::vector<int>{1, 2, 3}));
    EXPECT_FALSE(input->getPlusButton()->isTouchEnable());
    // The touch that began while it was enabled still ends the repeat.
    engine::InputInjector::touchEnded(0, kPlus);
    // Starting from 1, one tap on minus must leave 0. Had the plus repeat survived the release,
    // the number would climb again during the 90 frames.
    input->setNumber(1);
    engine::InputInjector::touchBegan(0, kMinus);
    engine::InputInjector::touchEnded(0, kMinus);
    runFrames(90);
    EXPECT_EQ(input->getNumber(), 0);
}

// Groups are counted from the right over the digits alone, so the sign of -999 brings no comma.
// INT_MIN is included because its positive counterpart does not fit in an int.
TEST_F(NumberInputTest, NumberLabelsGroupThousands) {
    const std::pair<int, const char*> cases[] = {
        {1234567, "1,234,567"},
        {-1234, "-1,234"},
        {999, "999"},
        {0, "0"},
        {1000, "1,000"},
        {-999, "-999"},
        {INT_MAX, "2,147,483,647"},
        {INT_MIN, "-2,147,483,648"},
    };
    for (auto [number, text] : cases) {
        NumberLabel* label = NumberLabel::create(number, 24);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getString(), text) << number;
        EXPECT_EQ(label->getSystemFontName(), "HiraKakuProN-W6");
        EXPECT_EQ(label->getSystemFontSize(), 40);
        // Anchored at the middle of its right edge, a label grows to the left when the number gets
        // longer.
        EXPECT_EQ(label->getAnchorPoint(), Vec2(1, 0.5f));
        EXPECT_EQ(label->getHorizontalAlignment(), engine::TextHAlignment::RIGHT);
    }
}
