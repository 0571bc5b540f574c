/*
 * Checks the text form of a script in both directions: parsing turns lines into steps, and
 * describing a step gives its line back in a normalised form. The first test covers accepted
 * input, the second refused input, and the third the same parser reached through a file on disk.
 * Parsing and loading share one contract, a bool result with the steps and an error text filled in
 * through references, so each test checks the result before it relies on the steps.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TempDir.h"
#include "host/Script.h"

using host::Script;
using host::ScriptStep;
using Kind = host::ScriptStep::Kind;

TEST(ScriptTest, EachStepReadsWithItsValuesAndWritesBackAsGiven) {
    const std::string text = "# the returning player\n"
                             "\n"
                             "wait 1.5\n"
                             "  tap 375 667.5  \n"
                             "tap story/script_area\n"
                             "back\n"
                             "type 小葵 和 蓮\n"
                             "choose 2\n"
                             "until scene 12\n"
                             "call application://?func=story&chapter_id=1&ticket_id=1\n"
                             "settings 0\n"
                             "quit\r\n"
                             "until screen 0\n"
                             "until animation  fieldLesson/fieldLesson_4 \n";
    std::vector<ScriptStep> steps;
    std::string error;
    ASSERT_TRUE(Script::parse(text, steps, error)) << error;
    const struct {
        Kind kind;
        int line;
        std::string written;
    } expected[] = {
        {Kind::Wait, 3, "wait 1.5"},
        {Kind::TapPoint, 4, "tap 375 667.5"},
        {Kind::TapNode, 5, "tap story/script_area"},
        {Kind::Back, 6, "back"},
        {Kind::Type, 7, "type 小葵 和 蓮"},
        {Kind::Choose, 8, "choose 2"},
        {Kind::UntilScene, 9, "until scene 12"},
        {Kind::Call, 10, "call application://?func=story&chapter_id=1&ticket_id=1"},
        {Kind::Settings, 11, "settings 0"},
        {Kind::Quit, 12, "quit"},
        {Kind::UntilScreen, 13, "until screen 0"},
        {Kind::UntilAnimation, 14, "until animation fieldLesson/fieldLesson_4"},
    };
    // Must stop the test on a mismatch: the loop below runs over the parsed steps and would index
    // past the end of the table if there were more of them.
    ASSERT_EQ(steps.size(), std::size(expected));
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(expected[i].written);
        EXPECT_EQ(steps[i].kind, expected[i].kind);
        EXPECT_EQ(steps[i].line, expected[i].line);
        EXPECT_EQ(Script::describe(steps[i]), expected[i].written);
    }
    // Exact comparison works here because 1.5, 375 and 667.5 have exact binary representations; a
    // value such as 0.1 would need a tolerance in the float fields.
    EXPECT_EQ(steps[0].seconds, 1.5);
    EXPECT_EQ(steps[1].x, 375.0f);
    EXPECT_EQ(steps[1].y, 667.5f);
    EXPECT_EQ(steps[4].text, "小葵 和 蓮") << "the rest of the line, inner spaces kept";
    EXPECT_EQ(steps[5].number, 2);
    EXPECT_EQ(steps[6].number, 12);
}

TEST(ScriptTest, AMalformedLineIsRefusedWithItsNumberAndNoStepsAreKept) {
    // Each error is a fragment searched for in the full message, so a shorter one also matches a
    // longer wording that contains it.
    const struct {
        const char* line;
        const char* error;
    } cases[] = {
        {"jump", "unknown step \"jump\""},
        {"wait", "wait needs a number"},
        {"wait -1", "wait needs a number"},
        {"wait soon", "wait needs a number"},
        {"wait nan", "wait needs a number"},
        {"tap", "tap needs a point"},
        {"tap 12", "tap needs both coordinates"},
        {"back now", "back takes nothing more"},
        {"type", "type needs a text"},
        {"choose 0", "choose needs an answer number"},
        {"choose 1.5", "choose needs an answer number"},
        {"until 3", "until needs \"scene N\""},
        {"until scene", "until needs \"scene N\""},
        {"until screen", "until needs \"scene N\" or \"screen N\""},
        {"until screen -1", "until needs \"scene N\" or \"screen N\""},
        {"until screen 3.5", "until needs \"scene N\" or \"screen N\""},
        {"until animation", "until animation needs its name"},
        {"call https://example.invalid/", "call needs an application:// URL"},
        {"settings x", "settings needs a task number"},
        {"quit 1", "quit takes nothing more"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        std::vector<ScriptStep> steps;
        std::string error;
        // The valid step and the blank line put the bad line at number 3, and they give the parser
        // a good step that it must drop again when it fails.
        EXPECT_FALSE(Script::parse(std::string("back\n\n") + c.line + "\n", steps, error));
        EXPECT_EQ(error.rfind("line 3: ", 0), 0u) << error;
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        EXPECT_TRUE(steps.empty());
    }
}

TEST(ScriptTest, AScriptFileIsReadOrItsFaultNamesTheFile) {
    bnetest::TempDir dir;
    const std::string path = dir.path() + "/road.script";
    std::vector<ScriptStep> steps;
    std::string error;
    EXPECT_FALSE(Script::load(path, steps, error));
    EXPECT_EQ(error, "cannot read the script " + path);

    // The fault sits on the second line, after a valid one, so the message has to carry both the
    // path and the line number.
    bnetest::writeFile(path, "wait 2\nchoose one\n");
    EXPECT_FALSE(Script::load(path, steps, error));
    EXPECT_EQ(error.rfind(path + ": line 2: ", 0), 0u) << error;

    bnetest::writeFile(path, "wait 2\nquit");
    ASSERT_TRUE(Script::load(path, steps, error)) << error;
    // The same vector went through the two failed loads, so a count of exactly two also shows that
    // nothing from them remains.
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(steps[1].kind, Kind::Quit) << "a last line without its line feed";
}
