/*
 * Drives the popup for the other point of view of a calendar story through its four variants:
 * already bought, paid with keys, paid with magic stones, or sent to buy stones. Each variant
 * follows from the holdings saved beforehand and the calendar row given at creation, and shows in
 * the texts, the stone-payment flag and the callback code left by the button. Holdings must
 * therefore be saved before the popup is made. A second test pins where the separately placed
 * words lie in the stone variant.
 */
#include <gtest/gtest.h>

#include <string>

#include "CalendarFixtures.h"
#include "EngineTest.h"
#include "Layers/PovStoryPopup.h"
#include "Models/CalendarApiModel.h"
#include "Models/CalendarDateModel.h"
#include "Models/ModelManager.h"
#include "UiFixtures.h"
#include "engine/Scene.h"

using bnetest::CalendarHoldings;
using engine::Value;
using engine::Vec2;

namespace {

class PovStoryPopupTest : public bnetest::EngineTest {
protected:
    // The UI scene is started before the story popup files are written into the package; every
    // popup in these tests is made after both.
    void SetUp() override {
        EngineTest::SetUp();
        bnetest::startUiScene(_package);
        bnetest::writeStoryPopupPackage(_package);
    }
};

} // namespace

// Three keys, or 30 magic stones each: 90.
TEST_F(PovStoryPopupTest, BoughtKeysOrTheFullPriceInStonesChooseTheVariant) {
    // Keys are tried first, then stones for the whole price. With 2 of 3 keys held, 90 stones are
    // enough but 89 are not, although a single missing key would cost only 30: the keys in hand do
    // not lower the price. The bought case holds no keys or stones and still offers the story.
    const struct {
        const char* name;
        bool bought;
        CalendarHoldings holdings;
        std::string texts;
        bool payPoint;
        const char* button;
        int code;
    } cases[] = {
        {"bought: read again, whatever is held",
         true,
         {.ticket = 4, .point = 0, .key = 0},
         "要再閱讀一次男方視角故事嗎？|閱讀男方視角故事|× 4|× 0|× 0|關閉",
         false,
         "閱讀男方視角故事",
         2},
        {"keys just enough",
         false,
         {.point = 0, .key = 3},
         "此為男方視角故事，要使用                嗎？|*心之鑰匙|消耗數:|*3個|閱讀男方視角故事|× 0|× 0|*× 3|關閉",
         false,
         "閱讀男方視角故事",
         4},
        {"keys short, stones just the full price",
         false,
         {.point = 90, .key = 2},
         "閱讀男方視角故事所需要的                不足。\n要使用            來閱讀嗎？|*心之鑰匙|*魔寶石|消耗數:|*90個|"
         "用魔寶石閱讀|× 0|*× 90|*× 2|關閉",
         true,
         "用魔寶石閱讀",
         4},
        {"a key short and a stone short of the full price",
         false,
         {.point = 89, .key = 2},
         "要閱讀男方視角故事的話需要                。|*心之鑰匙|"
         "心之鑰匙不足的情況下，持有魔寶石的話可以代替使用\n一樣可以閱讀男方視角故事。|必要數:|*90個|購買魔寶石|× 0|*× "
         "89|*× 2|關閉",
         false,
         "購買魔寶石",
         5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The popup gets only the calendar row as argument, so what the player holds has to be
        // stored before it is created.
        bnetest::saveHoldings(c.holdings);
        PovStoryPopup* popup =
            PovStoryPopup::createWithData(CalendarDateModel::createWithValueMap({{"story_num", Value(9)},
                                                                                 {"chapter_id_sub", Value(609)},
                                                                                 {"ticket_id_sub", Value(6009)},
                                                                                 {"pov_type", Value(1)},
                                                                                 {"unlocked_pov", Value(c.bought)},
                                                                                 {"need_key", Value(3)},
                                                                                 {"need_point_for_key", Value(30)}}));
        ASSERT_NE(popup, nullptr);
        // The tap takes the popup off its parent, which could drop the last reference. This one
        // keeps it alive for the callback code and parent checks, and is given back at the end of
        // the pass.
        popup->retain();
        EXPECT_EQ(bnetest::popupTexts(popup->getMainLayer()), c.texts);
        EXPECT_EQ(popup->isPayPoint(), c.payPoint);
        EXPECT_EQ(popup->getStoryType(), 2);
        EXPECT_EQ(popup->getChapterId(), 609);
        EXPECT_EQ(popup->getTicketId(), 6009);
        EXPECT_EQ(popup->getSpecialStoryBackRoute(), "calendar");
        // The button is looked up by its caption, so a wrong variant already fails here before any
        // tap.
        engine::Node* button = bnetest::childWithText(popup->getMainLayer(), c.button);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->getPosition(), Vec2(316, 300 - 80));
        bnetest::showPopup(popup);
        bnetest::tapAndSettle(button);
        // Reading again leaves 2, and paying leaves 4 with keys and stones alike, so only
        // isPayPoint() tells those two apart. Going to buy stones leaves 5.
        EXPECT_EQ(popup->getCallbackType(), c.code);
        EXPECT_EQ(popup->getParent(), nullptr);
        popup->release();
    }
}

// The sentence leaves runs of blanks and the coloured words are labels of their own, so a change
// to wording, font size or position can pull them apart. These positions hold them together.
TEST_F(PovStoryPopupTest, TheRedWordsLieOverTheirRunsOfBlanks) {
    // No keys and exactly 3 x 30 = 90 stones select the variant that pays with stones, the one
    // whose sentence has two gaps.
    bnetest::saveHoldings({.point = 90, .key = 0});
    PovStoryPopup* popup = PovStoryPopup::createWithData(
        CalendarDateModel::createWithValueMap({{"need_key", Value(3)}, {"need_point_for_key", Value(30)}}));
    ASSERT_NE(popup, nullptr);
    engine::Node* main = popup->getMainLayer();
    // All offsets count from this point, so the key word lands at (428, 417) and the stone word at
    // (295, 384).
    const Vec2 c(316, 300);
    EXPECT_EQ(bnetest::childWithText(main, "心之鑰匙")->getPosition(), c + Vec2(112, 117));
    EXPECT_EQ(bnetest::childWithText(main, "魔寶石")->getPosition(), c + Vec2(-21, 84));
    EXPECT_EQ(bnetest::childWithText(main, "消耗數:")->getPosition(), c + Vec2(-40, 0));
    EXPECT_EQ(bnetest::childWithText(main, "90個")->getPosition(), c + Vec2(50, 0));
    EXPECT_EQ(
        bnetest::childWithText(main, "閱讀男方視角故事所需要的                不足。\n要使用            來閱讀嗎？")
            ->getPosition(),
        c + Vec2(0, 100));
}
