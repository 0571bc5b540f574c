#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "JvmTest.h"
#include "UtilClasses/StrUtils.h"
#include "engine/Value.h"

using bnetest::JavaValue;
using bnetest::StandIns;

namespace {

const std::string kLengthMessage = "請以全形6文字・半形12文字以内的形式輸入";
const std::string kEmoji = "不可輸入表情符號。";
const std::string kBlank = "輸入的名字不可為空白。";

std::string forbidden(const std::string& found) { return "有禁止使用的符號或文字\"" + found + "\"包含在裡面。"; }

class NameValidationJvmTest : public bnetest::JvmTest {
protected:
    void SetUp() override {
        JvmTest::SetUp();
        bnetest::writeFile(_package + "ngword/json/ng_words.json",
                           R"({"commands": [{"ng_word": "badword", "ng_word_id": 1},
                                            {"ng_word": "禁止語", "ng_word_id": 2}]})");
        bnetest::writeFile(
            _package + "ngword/json/symbols.json",
            R"({"commands": [{"symbols": "<", "ng_word_id": 11}, {"symbols": "Ab", "ng_word_id": 12}]})");
    }

    // The width is what the Java side answers for the text.
    static bool validate(const std::string& text, int width, engine::ValueMap& errors, bool skipSymbols = false,
                         bool checkBlank = true, const std::string& message = kLengthMessage) {
        // The width is independent of the text, so a case can pair a text with any width. It must
        // be set before the call; the limit of 6 lets widths up to 12 pass.
        StandIns::answer("UtilityAndroid.getLength", width);
        return StrUtils::inputValidate(text, errors, 6, message, skipSymbols, checkBlank);
    }
};

} // namespace

TEST_F(NameValidationJvmTest, EveryCheckWritesItsMessageOrNothing) {
    struct Case {
        std::string text;
        int width;
        bool skipSymbols, checkBlank;
        bool failed;
        std::string length, ngWords, emoji, emptyName;
    };
    // A width of 12 passes, 13 fails. The placeholder text fails at 6 and at 20 alike, with its
    // own message. When a word and a symbol both match, as in "badword<", only the word is
    // reported. skipSymbols switches off the symbols alone, so "a<b" passes but "badword<" does
    // not. A width of 0 counts as an empty name even for "x".
    const Case cases[] = {
        // Length: twice the limit in half-width units.
        {"一二三四五六", 12, false, true, false, "", "", "", ""},
        {"一二三四五六七", 14, false, true, true, kLengthMessage, "", "", ""},
        {"abcdefghijkl", 12, false, true, false, "", "", "", ""},
        {"abcdefghijklm", 13, false, true, true, kLengthMessage, "", "", ""},
        // The placeholder overrides the length check.
        {"請輸入", 6, false, true, true, "請輸入名字", "", "", ""},
        {"請輸入", 20, false, true, true, "請輸入名字", "", "", ""},
        // Forbidden words are matched on the lowered text, symbols as typed.
        {"BadWord", 7, false, true, true, "", forbidden("badword"), "", ""},
        {"a禁止語", 7, false, true, true, "", forbidden("禁止語"), "", ""},
        {"a<b", 3, false, true, true, "", forbidden("<"), "", ""},
        {"a<b", 3, true, true, false, "", "", "", ""},
        {"badword<", 8, true, true, true, "", forbidden("badword"), "", ""},
        {"badword<", 8, false, true, true, "", forbidden("badword"), "", ""},
        {"xAbx", 4, false, true, true, "", forbidden("Ab"), "", ""},
        {"xabx", 4, false, true, false, "", "", "", ""},
        // Emoji.
        {"花子😀", 6, false, true, true, "", "", kEmoji, ""},
        {"☀", 2, false, true, true, "", "", kEmoji, ""},
        {"©", 1, false, true, true, "", "", kEmoji, ""},
        {"★♪", 4, false, true, false, "", "", "", ""},
        // Blank, and a width of 0.
        {"　　", 4, false, true, true, "", "", "", kBlank},
        {"　　", 4, false, false, false, "", "", "", ""},
        {"", 0, false, true, true, "", "", "", kBlank},
        {"\t", 1, false, true, false, "", "", "", ""},
        {"x", 0, false, true, true, "", "", "", kBlank},
        // Several at once.
        {"BADWORD😀😀😀😀😀😀", 19, false, true, true, kLengthMessage, forbidden("badword"), kEmoji, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        engine::ValueMap errors;
        // An entry of the caller's must survive the validation.
        errors["Other"] = engine::Value("kept");
        EXPECT_EQ(validate(c.text, c.width, errors, c.skipSymbols, c.checkBlank), c.failed);
        // Four checks plus "Other" make five: each check writes its key even when it has nothing
        // to report. The size is checked before the lookups because operator[] adds a missing key.
        ASSERT_EQ(errors.size(), 5u);
        EXPECT_EQ(errors["Length"].asString(), c.length);
        EXPECT_EQ(errors["NgWords"].asString(), c.ngWords);
        EXPECT_EQ(errors["Emoji"].asString(), c.emoji);
        EXPECT_EQ(errors["EmptyName"].asString(), c.emptyName);
        EXPECT_EQ(errors["Other"].asString(), "kept");
    }
}

TEST_F(NameValidationJvmTest, TheWidthIsAskedOfTheJavaSideWithTheTextAsEntered) {
    engine::ValueMap errors;
    // The capital letters and the inner space have to reach Java unchanged, so the lowering for
    // the word search must not touch the text that is measured.
    validate("Ｎａｍｅ 花子", 13, errors);
    auto calls = StandIns::calls("UtilityAndroid.getLength");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].args, std::vector<JavaValue>{"Ｎａｍｅ 花子"});
    // The answer set above still stands, so even "x" is 13 wide.
    EXPECT_EQ(StrUtils::stringDisplayWidth("x"), 13);
}

TEST_F(NameValidationJvmTest, TheLengthMessageTakesTheLimitOnlyAsAnInt) {
    auto repeat = [](const std::string& text, int times) {
        std::string out;
        for (int i = 0; i < times; ++i) out += text;
        return out;
    };
    // The message is filled in only when it holds exactly one int conversion; otherwise it is
    // shown as written. "請" takes three bytes: 26 of them plus "6" make 79 and fit, while 27 make
    // 81 and are cut back to 26, since byte 79 would split a character. After "ab" only 25 fit, 2
    // + 75 = 77. "%79d" fills the room exactly with 78 spaces and the digit.
    const std::pair<std::string, std::string> cases[] = {
        {"最多%d個字", "最多6個字"},
        {"%03d%%", "006%"},
        {"上限 %i", "上限 6"},
        {"%s%s%s%n", "%s%s%s%n"}, // no int conversion: used as it is
        {"%d %d", "%d %d"},
        {"%", "%"},
        {std::string("%\0d", 3), std::string("%\0d", 3)},
        // At most 79 bytes, cut on a character boundary.
        {std::string(120, 'a') + "%d", std::string(79, 'a')},
        {std::string(77, 'a') + "%d", std::string(77, 'a') + "6"},
        {std::string(78, 'a') + "%d", std::string(78, 'a') + "6"},
        {std::string(78, 'a') + "%d%%", std::string(78, 'a') + "6"},
        {repeat("請", 26) + "%d", repeat("請", 26) + "6"},
        {repeat("請", 27) + "%d", repeat("請", 26)},
        {"a" + repeat("請", 27) + "%d", "a" + repeat("請", 26)},
        {"ab" + repeat("請", 27) + "%d", "ab" + repeat("請", 25)},
        {"%79d", std::string(78, ' ') + "6"},
        {"%80d", "%80d"}, // a field wider than the message's room: used as it is
        {"%1000000000d", "%1000000000d"},
        {"%-00000000000000000000099999999999999d", "%-00000000000000000000099999999999999d"},
    };
    for (const auto& [message, shown] : cases) {
        engine::ValueMap errors;
        // A width of 16 is over the 12 allowed, so the length message is written in every case.
        EXPECT_TRUE(validate("long enough name", 16, errors, false, true, message));
        EXPECT_EQ(errors["Length"].asString(), shown) << message;
    }
}

TEST_F(NameValidationJvmTest, WithoutListsOnlyTheOtherChecksRun) {
    std::remove((_package + "ngword/json/ng_words.json").c_str());
    // One list is missing and the other is no valid JSON. Neither counts as an error, so a name
    // that would break both lists passes, while the emoji check goes on working.
    bnetest::writeFile(_package + "ngword/json/symbols.json", "{broken");
    engine::ValueMap errors;
    EXPECT_FALSE(validate("badword<", 8, errors));
    EXPECT_EQ(errors["NgWords"].asString(), "");
    EXPECT_TRUE(validate("badword😀", 9, errors));
    EXPECT_EQ(errors["Emoji"].asString(), kEmoji);
}
