// The input-error popup lists the caller's reasons one a line and closes with its OK button.

#include <gtest/gtest.h>

#include <string>

#include "BaseClasses/Buttons/TNXButton.h"
#include "BaseClasses/EventControl.h"
#include "BaseClasses/PopupInputError.h"
#include "EngineTest.h"
#include "UiFixtures.h"
#include "UtilClasses/TextInput.h"
#include "engine/InputInjector.h"
#include "engine/Label.h"
#include "engine/Scene.h"

using engine::Vec2;

namespace {

// The frame's size of 1 x 1 is a placeholder that the popup's own measures replace. The label 1030
// starts empty and receives the reasons. The button 1040 has its anchor at the bottom, so its
// position is the middle of its lower edge.
const char* const kInputErrorLayout = R"({"isPopup": 1, "parts": [
  {"type": "image_9patch", "tag": 1000, "imageName": "common/popup/popup_frame.png",
   "capinsets_x": 20, "capinsets_y": 20, "capinsets_width": 24, "capinsets_height": 24,
   "size_width": 1, "size_height": 1},
  {"type": "label", "tag": 1030, "text": "", "fontSize": 24, "ax": 0.5, "ay": 0.5, "x": 0.5, "y": 0.6},
  {"type": "button", "tag": 1040, "imgNormal": "common/button/common_button_ok.png",
   "imgClicked": "common/button/common_button_ok.png", "ax": 0.5, "ay": 0, "x": 0.5, "y": 30}]})";

class PopupInputErrorTest : public bnetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene = bnetest::startUiScene(_package);
        // The layout has to be on disk before a test creates a popup, because creation reads it by
        // its path below the package.
        bnetest::writeFile(_package + "layout/test/input_error.json", kInputErrorLayout);
    }
    // Finds the label that holds the reasons. Gives null when the tag is missing or belongs to
    // another kind of node; the popup must have a content layer.
    static engine::Label* message(PopupInputError* popup) {
        return dynamic_cast<engine::Label*>(popup->getContentLayer()->getChildByTag(PopupInputError::MESSAGE_TAG));
    }
    engine::Scene* scene = nullptr;
};

} // namespace

// The lines follow the fixed order Length, NgWords, Emoji, EmptyName, and each ends with a line
// break, the last one too. An empty reason adds no line, so a length and a name reason alone give
// two lines.
TEST_F(PopupInputErrorTest, TheReasonsStandOneALineInTheirOrder) {
    struct Case {
        // Null leaves the key out of the arguments, while an empty string passes the key with
        // nothing in it. Both have to be skipped without an empty line.
        const char *length, *ngWords, *emoji, *emptyName;
        std::string text;
    };
    const Case cases[] = {
        {"名字太長", "", "", "請輸入名字", "名字太長\n請輸入名字\n"},
        {"", "", "", "", ""},
        {"a", "b", "c", "d", "a\nb\nc\nd\n"},
        {nullptr, "含有禁止詞", nullptr, nullptr, "含有禁止詞\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        engine::ValueMap arguments;
        if (c.length) arguments["Length"] = c.length;
        if (c.ngWords) arguments["NgWords"] = c.ngWords;
        if (c.emoji) arguments["Emoji"] = c.emoji;
        if (c.emptyName) arguments["EmptyName"] = c.emptyName;
        PopupInputError* popup =
            PopupInputError::createFromJsonFile("layout/test/input_error.json", true, arguments, false);
        ASSERT_NE(popup, nullptr);
        ASSERT_NE(message(popup), nullptr);
        EXPECT_EQ(message(popup)->getString(), c.text);
    }
}

// The popup writes its own measures into the caller's map, so the 100 x 100 given here reads 632 x
// 410 afterwards, and the frame takes that size.
TEST_F(PopupInputErrorTest, TheCallersSizesAreReplaced) {
    engine::ValueMap arguments;
    arguments["changeableHeight"] = 100;
    arguments["changeableWidth"] = 100;
    arguments["Length"] = "x";
    PopupInputError* popup =
        PopupInputError::createFromJsonFile("layout/test/input_error.json", true, arguments, false);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(arguments.at("changeableHeight").asInt(), 410);
    EXPECT_EQ(arguments.at("changeableWidth").asInt(), 632);
    EXPECT_EQ(popup->getFrameNode()->getContentSize(), engine::Size(632, 410));
    // The corner button is hidden, which leaves the OK button as the visible way to close.
    // Creating the popup does not show it yet.
    EXPECT_FALSE(popup->getCloseButton()->isVisible());
    EXPECT_EQ(popup->getParent(), nullptr);
}

TEST_F(PopupInputErrorTest, OKClosesThePopupAndLeavesTheFieldAlone) {
    engine::ValueMap arguments;
    arguments["EmptyName"] = "請輸入名字";
    PopupInputError* popup =
        PopupInputError::createFromJsonFile("layout/test/input_error.json", true, arguments, false);
    ASSERT_NE(popup, nullptr);
    auto* ok = dynamic_cast<TNXButton*>(popup->getContentLayer()->getChildByTag(PopupInputError::OK_BUTTON_TAG));
    ASSERT_NE(ok, nullptr);
    engine::Label* label = nullptr;
    // The button's text is found by its type, since the test knows no tag for it.
    for (engine::Node* child : ok->getChildren()) {
        if (auto* l = dynamic_cast<engine::Label*>(child)) label = l;
    }
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "OK");
    EXPECT_EQ(label->getTTFConfig().fontSize, 22);

    TextInput* field = TextInput::create(engine::Rect(0, 0, 300, 60), "名字", "", 24, engine::Color4B::BLACK,
                                         engine::TextHAlignment::LEFT, false, false);
    ASSERT_NE(field, nullptr);
    // Keeps the field alive while frames run and makes this the one reference the test holds,
    // which the count at the end relies on.
    field->retain();
    popup->setPreTextInput(field);
    bnetest::PopupTrace delegate;
    popup->setDelegate(&delegate);
    popup->show();
    // The show animation has to finish first, because touches are ignored until then.
    engine::test::runFrames(20);
    // The popup leaves the scene when it closes, and the checks below still read from it.
    popup->retain();
    // The position is on the button's lower edge, so the tap goes 35 higher to land inside.
    engine::InputInjector::tap(ok->getParent()->convertToWorldSpace(ok->getPosition()) + Vec2(0, 35));
    engine::test::runFrames(20);
    EXPECT_EQ(delegate.trace, "shown willRemove removed ");
    EXPECT_EQ(popup->getPreTextInput(), field);
    EXPECT_EQ(popup->getParent(), nullptr);
    // A count of 1 shows that the popup keeps the field without a reference of its own, so the
    // owner must keep the field alive.
    EXPECT_EQ(field->getReferenceCount(), 1u);
    popup->release();
    field->release();
}
