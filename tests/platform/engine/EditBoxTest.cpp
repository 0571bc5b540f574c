/*
 * Types into an edit box through its own keyboard calls and checks the text, the two labels and
 * the reports to the delegate. The fixture puts the box in a running scene with a recorder as its
 * delegate. Typing counts only between opening the keyboard, by a tap or by a call, and closing
 * it; input mode and maximum length filter what is typed before the text changes and a report goes
 * out.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineTest.h"
#include "engine/Director.h"
#include "engine/EditBox.h"
#include "engine/InputInjector.h"
#include "engine/Label.h"
#include "engine/Scale9Sprite.h"
#include "engine/Scene.h"

using engine::EditBox;

namespace {

// Writes all four reports into one list, so that tests compare their order as well as their
// number.
struct Recorder : engine::EditBoxDelegate {
    std::vector<std::string> calls;
    void editBoxEditingDidBegin(EditBox*) override { calls.push_back("begin"); }
    void editBoxEditingDidEnd(EditBox*) override { calls.push_back("end"); }
    void editBoxTextChanged(EditBox*, const std::string& text) override { calls.push_back("changed " + text); }
    void editBoxReturn(EditBox*) override { calls.push_back("return"); }
};

class EditBoxTest : public bnetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        _scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(_scene);
        _box = EditBox::create(engine::Size(430, 65), engine::Scale9Sprite::create());
        // A fatal failure in SetUp makes the test framework skip the test's body, so no test goes
        // on with a null box.
        ASSERT_NE(_box, nullptr);
        _box->setPosition(315, 417.5f);
        _box->setDelegate(&_recorder);
        _scene->addChild(_box);
        engine::test::runFrames(1);
    }

    engine::Scene* _scene = nullptr;
    EditBox* _box = nullptr;
    Recorder _recorder;
};

TEST_F(EditBoxTest, ATapOpensTheKeyboardWhichTypesUntilReturn) {
    _box->setPlaceHolder("請輸入");
    _box->insertText("ignored");
    EXPECT_EQ(_box->getText(), "") << "typing with the keyboard closed";
    EXPECT_TRUE(_box->getPlaceholderLabel()->isVisible());

    engine::InputInjector::tap(engine::Vec2(50, 417.5f));
    EXPECT_FALSE(_box->isEditing()) << "a tap beside the box";
    engine::InputInjector::tap(engine::Vec2(315, 417.5f));
    ASSERT_TRUE(_box->isEditing());
    _box->insertText("名字");
    _box->insertText("ab");
    _box->deleteBackward();
    EXPECT_EQ(_box->getText(), "名字a");
    EXPECT_EQ(_box->getTextLabel()->getString(), "名字a");
    EXPECT_TRUE(_box->getTextLabel()->isVisible());
    EXPECT_FALSE(_box->getPlaceholderLabel()->isVisible());
    _box->pressReturn();
    EXPECT_FALSE(_box->isEditing());
    // The text typed before the keyboard opened has left no report. Each change reports the whole
    // new text, and return closes the box first, so "end" comes before "return".
    EXPECT_EQ(_recorder.calls,
              (std::vector<std::string>{"begin", "changed 名字", "changed 名字ab", "changed 名字a", "end", "return"}));
}

TEST_F(EditBoxTest, TypingStopsAtTheMaximumLengthInCharactersAndSingleLineDropsBreaks) {
    _box->setMaxLength(3);
    _box->setInputMode(EditBox::InputMode::SINGLE_LINE);
    _box->setReturnType(EditBox::KeyboardReturnType::GO);
    EXPECT_EQ(_box->getReturnType(), EditBox::KeyboardReturnType::GO);
    _box->openKeyboard();
    // The break is dropped before the length is counted; otherwise it would take one of the three
    // places and leave two characters. The limit counts characters, not bytes: these three take
    // nine bytes in UTF-8.
    _box->insertText("一\n二三四");
    EXPECT_EQ(_box->getText(), "一二三");
    _recorder.calls.clear();
    _box->insertText("x");
    EXPECT_EQ(_box->getText(), "一二三");
    EXPECT_TRUE(_recorder.calls.empty()) << "no change, no report";
    _box->closeKeyboard();
    // Closing a closed keyboard reports nothing, so there is a single "end". No "return" appears
    // either, since the return key was not pressed.
    _box->closeKeyboard();
    EXPECT_EQ(_recorder.calls, (std::vector<std::string>{"end"}));
}

// Numeric input keeps the digits 0 to 9 and drops the letter, the sign, the point, the break and
// the full-width five. The other two modes differ only in whether the break stays.
TEST_F(EditBoxTest, NumericInputTypesDigitsOnly) {
    struct Case {
        EditBox::InputMode mode;
        const char* typed;
        const char* text;
    };
    for (const Case& c :
         {Case{EditBox::InputMode::NUMERIC, "12a-3.4\n５", "1234"}, Case{EditBox::InputMode::ANY, "1a\n2", "1a\n2"},
          Case{EditBox::InputMode::SINGLE_LINE, "1a\n2", "1a2"}}) {
        SCOPED_TRACE(c.typed);
        _box->setText("");
        _box->setInputMode(c.mode);
        _box->openKeyboard();
        _box->insertText(c.typed);
        _box->closeKeyboard();
        EXPECT_EQ(_box->getText(), c.text);
    }
    // The screens name the modes by their numbers.
    EXPECT_EQ(static_cast<int>(EditBox::InputMode::NUMERIC), 2);
    EXPECT_EQ(static_cast<int>(EditBox::InputMode::SINGLE_LINE), 6);
    EXPECT_EQ(static_cast<int>(EditBox::KeyboardReturnType::GO), 4);
}

} // namespace
