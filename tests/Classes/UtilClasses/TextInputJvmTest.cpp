// Native text fields over the activity stand-in: what opening a field sends, and how its text,
// colour, visibility and removal reach the field of its tag.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "JvmTest.h"
#include "UtilClasses/TextInput.h"
#include "UtilClasses/TextInputAndroidManager.h"
#include "engine/Director.h"

using bnetest::JavaCall;
using bnetest::JavaValue;
using bnetest::StandIns;
using engine::Color4B;
using engine::Rect;
using engine::TextHAlignment;
using Args = std::vector<JavaValue>;

namespace {

class TextInputJvmTest : public bnetest::JvmTest {
protected:
    // The 750 x 1334 design on a screen of that many pixels.
    static void screen(float width, float height) {
        auto* director = engine::Director::getInstance();
        director->setDesignResolutionSize(750, 1334, engine::ResolutionPolicy::EXACT_FIT);
        director->setFrameSize(width, height);
    }

    // The activity's calls of these methods, grouped by method in this order.
    static std::vector<std::pair<std::string, Args>> fieldCalls() {
        std::vector<std::pair<std::string, Args>> all;
        for (const char* method : {"openEditText", "setWrapEnabled", "setEditText", "setFontColor"}) {
            for (const JavaCall& call : StandIns::calls(std::string("AppActivity.") + method))
                all.emplace_back(method, call.args);
        }
        return all;
    }

    static Args lastArgs(const std::string& method) {
        auto calls = StandIns::calls("AppActivity." + method);
        return calls.empty() ? Args{} : calls.back().args;
    }
};

} // namespace

TEST_F(TextInputJvmTest, OpeningAFieldSendsItsScaledRectangleColourAndAlignment) {
    struct Case {
        const char* what;
        float screenWidth, screenHeight;
        Rect rect;
        Color4B color;
        TextHAlignment alignment;
        bool flag;
        // scaled width, height, x, y; ARGB; alignment; frame size
        int32_t width, height, x, y, argb, align, frameWidth, frameHeight;
    };
    const Case cases[] = {
        {"cut before scaling", 1500, 2001, Rect(10.7f, 20.2f, 100.9f, 50.5f), Color4B(255, 128, 0, 255),
         TextHAlignment::LEFT, false, 200, 100, 20, 40, static_cast<int32_t>(0xFFFF8000u), 0, 1500, 2001},
        {"centre, half-transparent blue", 750, 1334, Rect(0, 0, 300, 60), Color4B(0, 0, 255, 128),
         TextHAlignment::CENTER, true, 300, 60, 0, 0, static_cast<int32_t>(0x800000FFu), 1, 750, 1334},
        {"right, small screen", 375, 533.6f, Rect(3, 5, 101, 41), Color4B(1, 2, 3, 0), TextHAlignment::RIGHT, false, 50,
         20, 1, 2, 0x00010203, 2, 375, 533},
        {"alignment 3 sent as 0", 750, 1334, Rect(0, 0, 10, 10), Color4B::WHITE, static_cast<TextHAlignment>(3), false,
         10, 10, 0, 0, -1, 0, 750, 1334},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StandIns::reset();
        screen(c.screenWidth, c.screenHeight);
        TextInput* input = TextInput::create(c.rect, "", "名前を入力", 28, c.color, c.alignment, c.flag, false);
        ASSERT_NE(input, nullptr);
        EXPECT_EQ(lastArgs("openEditText"),
                  (Args{"名前を入力", int64_t{input->getTag()}, int32_t{28}, c.width, c.height, c.x, c.y, c.argb,
                        c.align, c.flag, c.frameWidth, c.frameHeight}));
    }
}

TEST_F(TextInputJvmTest, CreateSetsTheTextAndColourOnlyWhenThereIsText) {
    const Color4B color(10, 20, 30, 255);
    const int32_t argb = static_cast<int32_t>(0xFF0A141Eu);
    TextInput* input =
        TextInput::create(Rect(0, 0, 200, 50), "花子", "名前", 24, color, TextHAlignment::LEFT, false, true);
    ASSERT_NE(input, nullptr);
    const int64_t tag = input->getTag();
    auto calls = fieldCalls();
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[1], std::make_pair(std::string("setWrapEnabled"), Args{tag, true}));
    EXPECT_EQ(calls[2], std::make_pair(std::string("setEditText"), Args{tag, "花子"}));
    EXPECT_EQ(calls[3], std::make_pair(std::string("setFontColor"), Args{tag, argb}));

    StandIns::reset();
    input = TextInput::create(Rect(0, 0, 200, 50), "", "名前", 24, color, TextHAlignment::LEFT, false, false);
    calls = fieldCalls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].first, "openEditText");
    EXPECT_EQ(calls[1], std::make_pair(std::string("setWrapEnabled"), Args{int64_t{input->getTag()}, false}));
}

TEST_F(TextInputJvmTest, TheTextIsEmptyWhileItEqualsThePlaceholder) {
    TextInput* input = TextInput::create(Rect(0, 0, 200, 50), "", "ニックネーム", 24, Color4B::BLACK,
                                         TextHAlignment::LEFT, false, false);
    const struct {
        JavaValue java;
        std::string text;
    } cases[] = {{"ニックネーム", ""}, {"ゆうき", "ゆうき"}, {"", ""}, {"ニックネーム ", "ニックネーム "}};
    for (const auto& c : cases) {
        StandIns::answer("AppActivity.getEditText", c.java);
        EXPECT_EQ(input->getText(), c.text);
    }
    EXPECT_EQ(lastArgs("getEditText"), Args{int64_t{input->getTag()}});
}

TEST_F(TextInputJvmTest, EachCallNamesTheFieldByItsTagSignExtended) {
    TextInput* input =
        TextInput::create(Rect(0, 0, 200, 50), "", "", 24, Color4B::BLACK, TextHAlignment::LEFT, false, false);
    input->setTag(-5);
    input->setText("x");
    input->setFontColor(Color4B(0, 0, 0, 255));
    input->hide();
    input->show();
    input->setWrapEnabled(true);
    input->setTextInputIsEnable(false);
    input->setEmoji(true);
    input->remove();
    const std::pair<const char*, Args> expected[] = {
        {"setEditText", {int64_t{-5}, "x"}},
        {"setFontColor", {int64_t{-5}, int32_t{static_cast<int32_t>(0xFF000000u)}}},
        {"setWrapEnabled", {int64_t{-5}, true}},
        {"setTextInputIsEnable", {int64_t{-5}, false}},
        {"removeEditText", {int64_t{-5}}},
    };
    for (const auto& [method, args] : expected) EXPECT_EQ(lastArgs(method), args) << method;
    auto hidden = StandIns::calls("AppActivity.setTextInputHidden");
    ASSERT_EQ(hidden.size(), 2u);
    EXPECT_EQ(hidden[0].args, (Args{int64_t{-5}, true}));
    EXPECT_EQ(hidden[1].args, (Args{int64_t{-5}, false}));
}

TEST_F(TextInputJvmTest, HideAllAndShowAllReachEveryField) {
    TextInput::hideAll(true);
    TextInput::showAll();
    TextInput::hideAll(false);
    auto calls = StandIns::calls("AppActivity.hideAllEditText");
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].args, Args{true});
    EXPECT_EQ(calls[1].args, Args{false});
    EXPECT_EQ(calls[2].args, Args{false});
}

TEST_F(TextInputJvmTest, TagsOfFieldsMadeTogetherDiffer) {
    std::vector<int32_t> tags;
    tags.reserve(50);
    for (int i = 0; i < 50; ++i) tags.push_back(TextInput::makeTag(Rect(0, 0, 100, 40)));
    std::sort(tags.begin(), tags.end());
    EXPECT_EQ(std::unique(tags.begin(), tags.end()), tags.end());
    // A huge rectangle wraps instead of overflowing.
    TextInput::makeTag(Rect(3e30f, 3e30f, 3e30f, 3e30f));
}
