/*
 * Checks a layer that breaks a text into lines, makes one label per line with its letters hidden,
 * and uncovers them step by step. Each test passes a text to showText, then lets typeOut run frame
 * by frame and note when letters appear and when typing ends. The speed comes from the shared user
 * configuration, which is therefore set before the text is shown. The finished callback comes
 * later than the end of typing, so finishedCalls is checked separately from the timeline. All
 * frame numbers rest on 60 frames per second.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineTest.h"
#include "Layers/AutoTypingLayer.h"
#include "StoryFixtures.h"
#include "UiFixtures.h"
#include "UtilClasses/FontUtils.h"
#include "UtilClasses/UserConfig.h"
#include "engine/Director.h"
#include "engine/InputInjector.h"
#include "engine/Scene.h"
#include "engine/Settings.h"

using engine::test::runFrames;

namespace {

// The window's typing area on a 750-wide screen, in the window's font: a wide character is 32
// wide, any other 16, so a line holds 16 wide or 32 narrow characters (520 wide).
constexpr float kWidth = 520;
// The first label's top is expected at 150, so it stands 10 above the layer's own top edge.
constexpr float kHeight = 140;

// Appends whole strings, so a character of several bytes stays intact; n of 0 or less gives an
// empty text.
std::string repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

class AutoTypingLayerTest : public bnetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The story objects are shared by the whole process, so they are dropped before and after
        // each test to keep one test's state out of the next.
        bnetest::story::dropStorySingletons();
        scene = bnetest::startUiScene(_package);
    }
    void TearDown() override {
        bnetest::story::dropStorySingletons();
        EngineTest::TearDown();
    }

    // The size must be set before any text is shown, because the line breaks depend on the width.
    // One test passes a narrow width of its own.
    AutoTypingLayer* makeLayer(float width = kWidth) {
        AutoTypingLayer* layer = AutoTypingLayer::create(FontUtils::getConfig(32));
        layer->setContentSize(engine::Size(width, kHeight));
        scene->addChild(layer);
        layer->setAutoTypingFinishedCallback([this] { ++finishedCalls; });
        return layer;
    }

    // Counts over all lines. A blank has no letter node and getLetter gives null for it, so it is
    // left out.
    static int visibleLetters(AutoTypingLayer* layer) {
        int visible = 0;
        for (engine::Label* label : layer->getLabels())
            for (int i = 0; i < label->getStringLength(); ++i)
                if (engine::Node* letter = label->getLetter(i); letter && letter->isVisible()) ++visible;
        return visible;
    }

    // Frames (counted from showText) at which a letter appeared, and the frame at which
    // typing finished.
    struct Timeline {
        // One entry per letter, so letters that appear together repeat the frame: {1, 1, 2} is two
        // in the first frame and one in the second.
        std::vector<int> shown;
        // Stays -1 if typing does not end within the allowed frames, which then shows as a failed
        // comparison and not as an endless loop.
        int finishedAt = -1;
    };
    static Timeline typeOut(AutoTypingLayer* layer, int maxFrames = 200) {
        Timeline t;
        // Letters already visible at the call are the starting point and do not enter the
        // timeline; the tap test depends on this.
        int before = visibleLetters(layer);
        for (int frame = 1; frame <= maxFrames && t.finishedAt < 0; ++frame) {
            runFrames(1);
            // Walks before up to now, which adds the current frame once for each new letter and
            // leaves before ready for the next frame.
            for (int now = visibleLetters(layer); before < now; ++before) t.shown.push_back(frame);
            if (layer->isTypingFinished()) t.finishedAt = frame;
        }
        return t;
    }

    engine::Scene* scene = nullptr;
    int finishedCalls = 0;
};

// 'k' black, 'r' red, one per character.
std::string colorCodes(const std::vector<engine::Color3B>& colors) {
    // Red and black become "rk". Any other colour gives '?', which matches no expected string.
    std::string codes;
    for (const engine::Color3B& c : colors)
        codes += c == engine::Color3B::RED ? 'r' : c == engine::Color3B::BLACK ? 'k' : '?';
    return codes;
}

} // namespace

TEST_F(AutoTypingLayerTest, TextIsBrokenIntoLinesThatFitTheWidth) {
    // Sixteen wide characters take 16 × 32 = 512 of the 520, and 32 narrow ones 32 × 16 = 512 as
    // well. One more of either kind, 544 or 528, no longer fits.
    const std::string w15 = repeat("あ", 15), w16 = repeat("あ", 16), a32 = repeat("a", 32);
    struct Line {
        std::string text;
        // 1 for an ordinary line, 2 for one with a hanging character at its end; the label of the
        // latter gets a kerning of -1.
        int wrapMode;
        std::string colors;
    };
    struct Case {
        const char* name;
        std::string text;
        std::vector<Line> lines;
    };
    // In the red span broken by width, 15 characters and 赤 reach 512 and fit, while い would make
    // 544 and opens the next line, still red: "rk" with the black 黒. In the unclosed mark, the
    // five characters of the tag and 赤 all count as text, hence six times k.
    const Case cases[] = {
        {"a trailing line break adds no line", "上\n", {{"上", 1, "k"}}},
        {"two line breaks leave an empty line", "上\n\n下", {{"上", 1, "k"}, {"", 1, ""}, {"下", 1, "k"}}},
        {"a leading line break", "\n上", {{"", 1, ""}, {"上", 1, "k"}}},
        {"the width breaks before the character that does not fit",
         w16 + "字",
         {{w16, 1, repeat("k", 16)}, {"字", 1, "k"}}},
        {"narrow characters", a32 + "b", {{a32, 1, repeat("k", 32)}, {"b", 1, "k"}}},
        {"a no-start character that does not fit hangs",
         w16 + "。次",
         {{w16 + "。", 2, repeat("k", 17)}, {"次", 1, "k"}}},
        {"a narrow no-start character hangs too", a32 + "!", {{a32 + "!", 2, repeat("k", 33)}}},
        {"a no-start character that fits is appended",
         w15 + "。次",
         {{w15 + "。", 1, repeat("k", 16)}, {"次", 1, "k"}}},
        {"a no-start character at a line break starts the line", "上\n。", {{"上", 1, "k"}, {"。", 1, "k"}}},
        {"red spans colour exactly their characters", "一<red>赤い</red>二<red>紅</red>", {{"一赤い二紅", 1, "krrkr"}}},
        {"a red span across a line break by width",
         w15 + "<red>赤い</red>黒",
         {{w15 + "赤", 1, repeat("k", 15) + "r"}, {"い黒", 1, "rk"}}},
        {"an empty red span gives no line", "<red></red>", {}},
        {"an empty text gives no line", "", {}},
        {"an unclosed mark stays text", "<red>赤", {{"<red>赤", 1, "kkkkkk"}}},
    };
    AutoTypingLayer* layer = makeLayer();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        layer->showText(c.text);
        const engine::RefVector<AutoTypingText*> list = layer->getTextList();
        // The sizes are asserted first because the loop indexes the expected lines and the labels
        // by the position in this list.
        ASSERT_EQ(list.size(), c.lines.size());
        ASSERT_EQ(layer->getLabels().size(), c.lines.size());
        for (size_t i = 0; i < list.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(list.at(i)->getLineText(), c.lines[i].text);
            EXPECT_EQ(list.at(i)->getWrapMode(), c.lines[i].wrapMode);
            EXPECT_EQ(colorCodes(list.at(i)->getColors()), c.lines[i].colors);
            engine::Label* label = layer->getLabels().at(i);
            EXPECT_EQ(label->getString(), c.lines[i].text);
            EXPECT_EQ(label->getAdditionalKerning(), c.lines[i].wrapMode == 2 ? -1 : 0);
        }
        // Typed out, every letter shows its own colour.
        typeOut(layer);
        // A second walk is needed, as the letters are hidden until typeOut has run.
        for (size_t i = 0; i < list.size(); ++i) {
            engine::Label* label = layer->getLabels().at(i);
            std::string shown;
            for (int k = 0; k < label->getStringLength(); ++k) {
                engine::Node* letter = label->getLetter(k);
                ASSERT_NE(letter, nullptr);
                EXPECT_TRUE(letter->isVisible());
                shown += colorCodes({letter->getColor()});
            }
            EXPECT_EQ(shown, c.lines[i].colors) << i;
        }
    }
}

TEST_F(AutoTypingLayerTest, ACharacterWiderThanTheLayerStandsOnALineOfItsOwn) {
    // 20 wide: every wide character (32) alone is too wide, and closes the line before it,
    // even an empty one.
    AutoTypingLayer* layer = makeLayer(20);
    // あ closes the empty first line and い closes the line of あ, so two characters make three
    // lines.
    layer->showText("あい");
    const engine::RefVector<AutoTypingText*> list = layer->getTextList();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list.at(0)->getLineText(), "");
    EXPECT_EQ(list.at(1)->getLineText(), "あ");
    EXPECT_EQ(list.at(2)->getLineText(), "い");
    for (AutoTypingText* line : list) EXPECT_EQ(line->getWrapMode(), AutoTypingText::WRAP_NORMAL);
}

TEST_F(AutoTypingLayerTest, LabelsStackDownFromAboveTheLayerWithTheirLettersHidden) {
    AutoTypingLayer* layer = makeLayer();
    layer->showText("上\n\n下 x");
    const auto& labels = layer->getLabels();
    ASSERT_EQ(labels.size(), 3u);
    // Each line lowers the next by 0.85 of its height; an empty line has none.
    const float tops[] = {150, 122.8f, 122.8f};
    // With a line height of 32 the second top is 150 - 0.85 × 32 = 122.8. The second line is empty
    // and lowers nothing, so the third has the same top.
    for (size_t i = 0; i < labels.size(); ++i) {
        engine::Label* label = labels.at(i);
        EXPECT_EQ(label->getParent(), layer);
        EXPECT_EQ(label->getAnchorPoint(), engine::Vec2::ANCHOR_TOP_LEFT);
        EXPECT_FLOAT_EQ(label->getPositionX(), 0);
        EXPECT_FLOAT_EQ(label->getPositionY(), tops[i]) << i;
        EXPECT_EQ(label->getTextColor(), engine::Color4B::BLACK);
    }
    EXPECT_EQ(visibleLetters(layer), 0);
    // A blank has no letter.
    EXPECT_EQ(labels.at(2)->getLetter(1), nullptr);

    // A new text drops the old labels.
    layer->showText("新");
    // The child count shows that the old labels left the layer itself and not just its list.
    ASSERT_EQ(layer->getLabels().size(), 1u);
    EXPECT_EQ(layer->getChildrenCount(), 1u);
}

TEST_F(AutoTypingLayerTest, LettersAppearEveryThirdFrameWithOneEmptyStepAfterEachLine) {
    // In "あい\nう" the steps fall on frames 1, 4, 7, 10 and 13: two letters, the empty step after
    // the first line, う, and the empty step that ends the typing. An empty line consists of its
    // empty step alone, so in the last case う comes at frame 4.
    const struct {
        const char* text;
        std::vector<int> shown;
        int finishedAt;
    } cases[] = {
        {"あい\nう", {1, 4, 10}, 13},
        // A blank has no letter but takes its step.
        {"あ い", {1, 7}, 10},
        {"\nう", {4}, 7},
    };
    AutoTypingLayer* layer = makeLayer();
    for (const auto& c : cases) {
        // The same layer serves all the cases, so each new text has to begin its steps anew at
        // frame 1.
        layer->showText(c.text);
        const Timeline t = typeOut(layer);
        EXPECT_EQ(t.shown, c.shown) << c.text;
        EXPECT_EQ(t.finishedAt, c.finishedAt) << c.text;
    }
}

TEST_F(AutoTypingLayerTest, AutoPlayStepsFollowTheTypingSpeed) {
    struct Case {
        int storedIndex;
        int period; // frames between steps
    };
    // Indices outside 0 to 4 take the nearest end: 9 behaves like 4 and -3 like 0. For index 2 the
    // letters come at frames 1 and 4, and the end at 1 + 2 × 3 = 7.
    const Case cases[] = {{0, 7}, {1, 6}, {2, 3}, {3, 2}, {4, 1}, {9, 1}, {-3, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.storedIndex);
        // Written straight into the store: the settings load it as it stands.
        engine::Settings::getInstance()->setIntegerForKey("BNE_typing_interval", c.storedIndex);
        // Dropped after the value is stored, so that the next getInstance loads it. The auto-play
        // flag is set on that new instance, as the old one is gone.
        UserConfig::destroyInstance();
        UserConfig::getInstance()->setAutoPlayFlag(true);
        AutoTypingLayer* layer = makeLayer();
        layer->showText("あい");
        const Timeline t = typeOut(layer);
        EXPECT_EQ(t.shown, (std::vector<int>{1, 1 + c.period}));
        EXPECT_EQ(t.finishedAt, 1 + 2 * c.period);
        // Takes the finished layer away, so that the next case runs with a single one on the
        // screen.
        layer->removeFromParent();
    }
}

TEST_F(AutoTypingLayerTest, DebugAutoPlayShowsALinePerFrameAndCallsBackAtOnce) {
    UserConfig::getInstance()->setDebugAutoPlayFlag(true);
    AutoTypingLayer* layer = makeLayer();
    layer->showText("あい\nう");
    const Timeline t = typeOut(layer);
    EXPECT_EQ(t.shown, (std::vector<int>{1, 1, 2}));
    // The last line and the end share a frame: there is no empty step after a line here.
    EXPECT_EQ(t.finishedAt, 2);
    // The callback is not made within the frame that finishes the typing; it comes with the next
    // one.
    EXPECT_EQ(finishedCalls, 0);
    runFrames(1);
    EXPECT_EQ(finishedCalls, 1);
}

TEST_F(AutoTypingLayerTest, ATapCompletesTheLineAndLaterLinesComeWholeThenTheCallbackAfterADelay) {
    int below = 0, touchEnds = 0;
    // Counts touches that reach what lies under the layer, to show that the layer does not swallow
    // the tap.
    bnetest::countTouchesBelow(below);
    AutoTypingLayer* layer = makeLayer();
    layer->setTouchEndCallback([&] { ++touchEnds; });
    layer->showText("あいう\nえお\nか");
    runFrames(1);
    EXPECT_EQ(visibleLetters(layer), 1);
    // Anywhere on the screen, and the touch goes on to what lies below.
    engine::InputInjector::tap(engine::Vec2(700, 1300));
    EXPECT_EQ(touchEnds, 1);
    EXPECT_EQ(below, 1);

    // The letter shown before the tap is already counted, so the timeline has the other two of the
    // first line at frame 1. After that a whole line comes every third frame, えお at 4 and か at 7,
    // with no empty steps in between.
    const Timeline t = typeOut(layer);
    EXPECT_EQ(t.shown, (std::vector<int>{1, 1, 4, 4, 7}));
    EXPECT_EQ(t.finishedAt, 7);
    // 0.3 s: the delay starts counting in the frame after the last line.
    runFrames(18);
    EXPECT_EQ(finishedCalls, 0);
    runFrames(1);
    EXPECT_EQ(finishedCalls, 1);
    // A further second shows that the callback is not repeated.
    runFrames(60);
    EXPECT_EQ(finishedCalls, 1);
}

TEST_F(AutoTypingLayerTest, ATextWithoutLinesFinishesAtTheFirstStep) {
    AutoTypingLayer* layer = makeLayer();
    layer->showText("<red></red>");
    // Even with no lines at all, the end waits for the first step and is not reported by showText
    // itself.
    EXPECT_FALSE(layer->isTypingFinished());
    runFrames(1);
    EXPECT_TRUE(layer->isTypingFinished());
    runFrames(19);
    EXPECT_EQ(finishedCalls, 1);
}

TEST_F(AutoTypingLayerTest, StoppingFreezesTheTextAndResumingGoesOnFromTheSameLetter) {
    AutoTypingLayer* layer = makeLayer();
    layer->showText("あいう");
    runFrames(1);
    layer->stopTyping();
    runFrames(30);
    EXPECT_EQ(visibleLetters(layer), 1);
    EXPECT_FALSE(layer->isTypingFinished());
    layer->resumeTyping();
    // The wait starts afresh on resuming: two frames bring nothing and the third brings the next
    // letter.
    runFrames(2);
    EXPECT_EQ(visibleLetters(layer), 1);
    runFrames(1);
    ASSERT_EQ(visibleLetters(layer), 2);
    // The second letter in particular must be the new one, since a count of 2 alone would not tell
    // which letter appeared.
    EXPECT_TRUE(layer->getLabels().at(0)->getLetter(1)->isVisible());

    // A new text keeps the layer stopped.
    layer->stopTyping();
    layer->showText("えお");
    // Ten frames would be enough for several steps, so zero letters means the stop outlasted the
    // new text.
    runFrames(10);
    EXPECT_EQ(visibleLetters(layer), 0);
}

TEST_F(AutoTypingLayerTest, ALabelWhoseLettersAndColoursDifferIsColouredAsFarAsBothReach) {
    // The literal below is written in two pieces because a hex escape takes every hex digit that
    // follows it: in one piece, \x81b would be read as a single escape.
    AutoTypingLayer* layer = makeLayer();
    // A cut-off character: the reader takes "\xE3\x81" with the "b" after it as one character
    // (two colours), the label shows four letters.
    layer->showText("<red>a\xE3\x81"
                    "b</red>");
    ASSERT_EQ(layer->getLabels().size(), 1u);
    engine::Label* label = layer->getLabels().at(0);
    ASSERT_EQ(label->getStringLength(), 4);
    // The tap makes the line come whole, which colours all its letters in one go.
    engine::InputInjector::tap(engine::Vec2(10, 10));
    typeOut(layer);
    std::string shown;
    // Two colours meet four letters: the first two turn red, and the other two, for which no
    // colour is left, keep the label's black.
    for (int k = 0; k < 4; ++k) shown += colorCodes({label->getLetter(k)->getColor()});
    EXPECT_EQ(shown, "rrkk");
}
