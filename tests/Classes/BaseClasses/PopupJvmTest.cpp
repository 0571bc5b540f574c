// Popups over the activity stand-in: the native text fields, which the activity draws above the
// game, are hidden while a popup is on screen and shown again when it has gone.

#include <gtest/gtest.h>

#include <vector>

#include "BaseClasses/Popup.h"
#include "JvmTest.h"
#include "UiFixtures.h"
#include "engine/Scene.h"

using bnetest::JavaValue;
using bnetest::StandIns;

namespace {

class PopupJvmTest : public bnetest::JvmTest {
protected:
    void SetUp() override {
        JvmTest::SetUp();
        bnetest::startUiScene(_package);
    }
    // The flags of every hide-all call so far.
    static std::vector<JavaValue> hideAllCalls() {
        std::vector<JavaValue> flags;
        for (const auto& call : StandIns::calls("AppActivity.hideAllEditText")) flags.push_back(call.args.at(0));
        return flags;
    }
};

} // namespace

TEST_F(PopupJvmTest, TextFieldsAreHiddenWhileAPopupIsOnScreen) {
    Popup* popup = Popup::createByTemplate(500, "t", Popup::CLOSE);
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(hideAllCalls().empty());
    popup->show();
    EXPECT_EQ(hideAllCalls(), std::vector<JavaValue>{true});
    engine::test::runFrames(20);
    popup->hide();
    engine::test::runFrames(10);
    // Still fading out.
    EXPECT_EQ(hideAllCalls(), std::vector<JavaValue>{true});
    engine::test::runFrames(10);
    EXPECT_EQ(hideAllCalls(), (std::vector<JavaValue>{true, false}));
}

TEST_F(PopupJvmTest, NestedPopupsAreNotCounted) {
    Popup* below = Popup::createByTemplate(500, "t", Popup::CLOSE);
    ASSERT_NE(below, nullptr);
    below->show();
    engine::test::runFrames(20);
    Popup* above = Popup::createByTemplate(300, "t", Popup::CLOSE);
    ASSERT_NE(above, nullptr);
    above->show();
    engine::test::runFrames(20);
    above->hide();
    engine::test::runFrames(20);
    // The first popup to go shows the fields again, though the other is still there.
    EXPECT_EQ(hideAllCalls(), (std::vector<JavaValue>{true, true, false}));
    EXPECT_NE(below->getParent(), nullptr);
}
