// The main story popup without the Java side: no Java voice player can be made, so a voice is
// "not ready" at once and ends at once when played, which is what the popup does with a voice
// that cannot play. The Java players are in NormalStoryPopupJvmTest.

#include <gtest/gtest.h>

#include <string>

#include "BaseClasses/Buttons/NinePatchTouchableSprite.h"
#include "BaseClasses/Buttons/TNXButton.h"
#include "CalendarFixtures.h"
#include "EngineTest.h"
#include "Layers/NormalStoryPopup.h"
#include "Models/CalendarApiModel.h"
#include "Models/CalendarDateModel.h"
#include "Models/ModelManager.h"
#include "SoundFixtures.h"
#include "UiFixtures.h"
#include "UtilClasses/SoundManager.h"
#include "UtilClasses/UserConfig.h"
#include "UtilClasses/ZVVoiceManager.h"
#include "UtilClasses/ZVVoicePlayer.h"
#include "VoiceFixtures.h"
#include "engine/AudioEngine.h"
#include "engine/InputInjector.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Scale9Sprite.h"
#include "engine/Scene.h"

using bnetest::CalendarHoldings;
using engine::Size;
using engine::Value;
using engine::ValueMap;
using engine::Vec2;
using engine::test::runFrames;

namespace {

// Episode 7 of c01, two tickets or 20 magic stones a section, the letter at affection 30.
CalendarDateModel* day(ValueMap values = {}) {
    // Builds a full row of defaults and lays the given values over it, so a test names only what
    // differs: day({{"mission_type", Value("19")}}) still costs two tickets or 20 stones.
    ValueMap row{
        {"story_num", Value(7)},       {"chara_cd", Value("c01")},           {"mission_type", Value("")},
        {"need_ticket", Value(2)},     {"need_point_for_ticket", Value(20)}, {"need_param_for_mail", Value(30)},
        {"ticket_num_main", Value(3)}, {"readed_main", Value(false)},        {"unlocked_main", Value(true)}};
    // Assigning through the index replaces a default; an insert would leave the default in place.
    for (auto& [key, value] : values) row[key] = value;
    return CalendarDateModel::createWithValueMap(row);
}

// Type 41 brings up the balloon only while a mission is in progress and the tickets suffice, so it
// is opened with kEnoughTickets. The character decides which voice line is looked up.
CalendarDateModel* loveLetterDay(const char* chara = "c01") {
    return day({{"mission_type", Value("41")}, {"chara_cd", Value(chara)}});
}

// One free and one held ticket add up to exactly the two needed. lovePoint3 is left out, which
// puts the letter out of reach.
constexpr CalendarHoldings kEnoughTickets{.ticketFree = 1, .ticket = 1, .missionId = 7};

// Each test opens popups through open(), which keeps one reference in kept and records the
// delegate's events in trace. A test that opens several has to call dropPopup() between them.
class NormalStoryPopupTest : public bnetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene = bnetest::startUiScene(_package);
        bnetest::writeStoryPopupPackage(_package);
        // The manager and its list are shared by all tests of the process, so leftovers go first.
        // The master is then reloaded from the package just written.
        ZVVoiceManager::getInstance()->discardAll();
        ZVVoiceManager::getInstance()->reloadMaster();
        // The calendar model is also reached through a singleton, so it is reset before a popup is
        // made.
        ModelManager::getInstance()->getCalendarApiModel()->reset();
    }
    void TearDown() override {
        // The popup goes while the engine is still up, before the base class takes it down.
        dropPopup();
        ZVVoiceManager::getInstance()->discardAll();
        EngineTest::TearDown();
    }

    // Made, shown and kept alive for the test.
    NormalStoryPopup* open(const CalendarHoldings& holdings, CalendarDateModel* model) {
        // The holdings have to be saved before the popup is made, because they decide which
        // variant it builds.
        bnetest::saveHoldings(holdings);
        NormalStoryPopup* popup = NormalStoryPopup::createWithData(model);
        // This function returns a value, so ASSERT cannot be used here. The failure is recorded,
        // null goes back and the caller's own ASSERT ends the test.
        EXPECT_NE(popup, nullptr);
        if (!popup) return nullptr;
        popup->retain();
        // Only one popup is remembered. Opening another without dropPopup() would overwrite the
        // pointer and leave the first one's reference unreleased.
        kept = popup;
        popup->setDelegate(&trace);
        bnetest::showPopup(popup);
        return popup;
    }
    // Setting the pointer to null lets a test drop its popup and TearDown call this again without
    // a second release. It gives up only the test's reference and does not take the popup off the
    // scene.
    void dropPopup() {
        if (kept) kept->release();
        kept = nullptr;
    }

    engine::Scene* scene = nullptr;
    NormalStoryPopup* kept = nullptr;
    bnetest::PopupTrace trace;
};

// The touch state of both layers at one moment: the first three flags belong to the main layer,
// the last three to the love-letter page. The tests fill it by position, so the order of the
// members matters.
struct Touches {
    bool balloon, read, close, back, shop, itemBox;
    bool operator==(const Touches&) const = default;
};

// Only for a popup of the love-letter variant: the other variants have no balloon, and the mission
// variant no read button, so the calls below would go through null. The page's buttons have no
// getters used here and are found by their captions.
Touches touchesOf(NormalStoryPopup* popup) {
    auto* sub = popup->getSubLayer();
    auto* back = static_cast<NinePatchTouchableSprite*>(bnetest::childWithText(sub, "返回"));
    auto* shop = static_cast<TNXButton*>(bnetest::childWithText(sub, "前往商店"));
    auto* box = static_cast<TNXButton*>(bnetest::childWithText(sub, "前往道具欄"));
    return {popup->getBalloon()->isTouchEnable(),
            popup->getReadButton()->isTouchEnable(),
            popup->getBottomCloseButton()->isTouchEnable(),
            back->isTouchEnable(),
            shop->isTouchEnable(),
            box->isTouchEnable()};
}

} // namespace

// The choice runs in steps. Types 18 and 19 with a mission in progress give the mission variant,
// whatever is held. Otherwise free and held tickets are added up: 1 + 1 covers the price of 2. If
// they fall short, 20 stones offer payment by stones, and 19 lead to buying stones.
TEST_F(NormalStoryPopupTest, TheHoldingsAndTheMissionChooseTheVariant) {
    const struct {
        const char* name;
        CalendarHoldings holdings;
        const char* missionType;
        // The captions in order, joined by bars. The star is added by the helper and is not part
        // of the caption: the label listed as "*2張" is found elsewhere as "2張".
        std::string texts;
        // True only when stones will actually be spent. The row that is a stone short shows the
        // stone price too, yet stays false.
        bool payPoint;
        bool reading; // the next chapter and ticket
        const char* button;
        // The callback type left by the main button: 2 for reading, with tickets or stones alike,
        // 5 for buying stones and 8 for going to the mission.
        int code;
    } cases[] = {
        {"free and held tickets just enough",
         {.ticketFree = 1, .ticket = 1},
         "",
         "閱讀 7話 2節|消耗數:|*2張|閱讀故事|免費票券:1|× 1|× 0|× 0|關閉",
         false,
         true,
         "閱讀故事",
         2},
        {"held tickets only: spent, and said so",
         {.ticketFree = 0, .ticket = 2, .point = 99},
         "",
         "閱讀 7話 2節|消耗數:|*2張|閱讀故事|*× 2|× 99|× 0|將會消耗持有的「故事券」|關閉",
         false,
         true,
         "閱讀故事",
         2},
        {"a ticket short, stones just enough",
         {.ticketFree = 0, .ticket = 1, .point = 20},
         "",
         "持有的故事券不足。              要使用嗎？|*魔寶石|消耗數:|*20個|用魔寶石閱讀|× 1|*× 20|× 0|關閉",
         true,
         true,
         "用魔寶石閱讀",
         2},
        {"a stone short too",
         {.ticketFree = 1, .ticket = 0, .point = 19, .key = 3},
         "",
         "用來閱讀故事的              數量不足。|*魔寶石|必要數:|*20個|購買魔寶石|× 0|*× 19|× 3|關閉",
         false,
         true,
         "購買魔寶石",
         5},
        {"dress-up mission in progress",
         {.ticketFree = 5, .ticket = 5, .missionId = 7},
         "18",
         "7話|讀完|裝扮任務發生中|任務確認|× 5|× 0|× 0|關閉",
         false,
         false,
         "任務確認",
         8},
        {"affection mission in progress",
         {.ticketFree = 0, .ticket = 0, .missionId = 7},
         "19",
         "7話|讀完|親密度任務發生中|任務確認|× 0|× 0|× 0|關閉",
         false,
         false,
         "任務確認",
         8},
        {"a dress-up day without a mission in progress",
         {.ticketFree = 2, .ticket = 0},
         "18",
         "閱讀 7話 2節|消耗數:|*2張|閱讀故事|免費票券:2|× 0|× 0|× 0|關閉",
         false,
         true,
         "閱讀故事",
         2},
        {"a love-letter day without a mission in progress",
         {.ticketFree = 2, .ticket = 0},
         "41",
         "閱讀 7話 2節|消耗數:|*2張|閱讀故事|免費票券:2|× 0|× 0|× 0|關閉",
         false,
         true,
         "閱讀故事",
         2},
        {"a love-letter day that cannot be paid",
         {.ticket = 1, .point = 0, .missionId = 7},
         "41",
         "用來閱讀故事的              數量不足。|*魔寶石|必要數:|*20個|購買魔寶石|× 1|*× 0|× 0|關閉",
         false,
         true,
         "購買魔寶石",
         5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NormalStoryPopup* popup = open(c.holdings, day({{"mission_type", Value(c.missionType)}}));
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(bnetest::popupTexts(popup->getMainLayer()), c.texts);
        EXPECT_EQ(popup->isPayPoint(), c.payPoint);
        EXPECT_EQ(popup->getStoryType(), 1);
        // The mission variant offers nothing to read, so both ids stay at -1.
        EXPECT_EQ(popup->getChapterId(), c.reading ? bnetest::kNextChapterId : -1);
        EXPECT_EQ(popup->getTicketId(), c.reading ? bnetest::kNextTicketId : -1);
        // Type 41 alone brings no balloon. One such row has no mission in progress, and the other
        // has the mission but only one ticket and no stones.
        EXPECT_EQ(popup->getBalloon(), nullptr);
        EXPECT_EQ(popup->getReadButton() != nullptr, c.reading);
        engine::Node* button = bnetest::childWithText(popup->getMainLayer(), c.button);
        ASSERT_NE(button, nullptr);
        // The main button sits at the same place in every variant, whatever its caption.
        EXPECT_EQ(button->getPosition(), Vec2(316, 300 - 80));
        // The tap closes the popup and takes it off its parent. The callback type can still be
        // read because open() retained it.
        bnetest::tapAndSettle(button);
        EXPECT_EQ(popup->getCallbackType(), c.code);
        EXPECT_EQ(popup->getParent(), nullptr);
        dropPopup();
    }
}

// Both passes hold two tickets, enough without free ones, so only the free count changes the
// layout. With 0 the caption is centred and the notice about spending held tickets appears. With 3
// the caption moves up 20, the free count stands below it and the notice is gone.
TEST_F(NormalStoryPopupTest, TheTicketVariantPlacesItsPartsAndMovesTheCaptionForFreeTickets) {
    for (int free : {0, 3}) {
        SCOPED_TRACE(free);
        NormalStoryPopup* popup = open({.ticketFree = free, .ticket = 2}, day());
        ASSERT_NE(popup, nullptr);
        engine::Node* main = popup->getMainLayer();
        auto* title = static_cast<engine::Label*>(bnetest::childWithText(main, "閱讀 7話 2節"));
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->getPosition(), Vec2(316, 400));
        EXPECT_EQ(title->getContentSize().width, 560);
        EXPECT_EQ(title->getHorizontalAlignment(), engine::TextHAlignment::CENTER);
        EXPECT_EQ(bnetest::childWithText(main, "消耗數:")->getPosition(), Vec2(286, 350));
        EXPECT_EQ(bnetest::childWithText(main, "2張")->getPosition(), Vec2(366, 350));
        TNXButton* read = popup->getReadButton();
        // The button's centre in its own coordinates, which its captions are placed in.
        const Vec2 b(read->getContentSize().width / 2, read->getContentSize().height / 2);
        ASSERT_NE(bnetest::childWithText(read, "閱讀故事"), nullptr);
        EXPECT_EQ(bnetest::childWithText(read, "閱讀故事")->getPosition(), free ? b + Vec2(0, 20) : b);
        engine::Node* freeLine = bnetest::childWithText(read, engine::format("免費票券:%d", free));
        // With no free tickets even a line reading "免費票券:0" must not exist.
        EXPECT_EQ(freeLine != nullptr, free > 0);
        if (freeLine) {
            EXPECT_EQ(freeLine->getPosition(), b + Vec2(0, -15));
        }
        engine::Node* spent = bnetest::childWithText(main, "將會消耗持有的「故事券」");
        EXPECT_EQ(spent != nullptr, free == 0);
        if (spent) {
            // The main button is at 220, so the notice stands 60 above it.
            EXPECT_EQ(spent->getPosition(), Vec2(316, 220 + 60));
        }
        dropPopup();
    }
}

TEST_F(NormalStoryPopupTest, TheMissionVariantShowsTheEpisodesProgress) {
    // No tickets or stones are given here: the mission is looked at before the price.
    NormalStoryPopup* popup = open({.missionId = 7}, day({{"mission_type", Value("19")}}));
    ASSERT_NE(popup, nullptr);
    // Searching the main layer gives the gauge node that holds the caption; the same search within
    // the gauge further down gives the caption itself.
    engine::Node* gauge = bnetest::childWithText(popup->getMainLayer(), "7話");
    ASSERT_NE(gauge, nullptr);
    EXPECT_EQ(gauge->getPosition(), Vec2(316, 420));
    // The bar has to be the gauge's first child; the lookup goes by position, and another type
    // there gives null.
    auto* bar = dynamic_cast<engine::Scale9Sprite*>(gauge->getChildren().at(0));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getContentSize(), Size(128, 30));
    EXPECT_EQ(bar->getChildrenCount(), 1u) << "the marker of the unread section";
    EXPECT_EQ(bnetest::childWithText(gauge, "7話")->getPosition(), Vec2(-210, 0));
    EXPECT_EQ(bnetest::childWithText(gauge, "讀完")->getPosition(), Vec2(210, 0));
    EXPECT_EQ(bnetest::childWithText(popup->getMainLayer(), "親密度任務發生中")->getPosition(), Vec2(316, 315));
}

TEST_F(NormalStoryPopupTest, TheBalloonSaysWhetherTheLetterIsWithinReach) {
    const struct {
        int lovePoint3;
        // Out of reach, the first label leaves a gap of spaces in its second line, and the needed
        // value is a label of its own after it. Hence one text in the first row and two in the
        // second.
        std::string balloon;
        const char* voiceText;
    } cases[] = {
        {30, "可以得到\n來自他的\n情書喔！", bnetest::kMailVoiceText},
        {29, "好感度達到\n                 的話\n可以拿到情書喔！|*30以上", bnetest::kMailNotArchievedVoiceText},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lovePoint3);
        // The shared holdings are constant, so each case changes a copy.
        CalendarHoldings holdings = kEnoughTickets;
        holdings.lovePoint3 = c.lovePoint3;
        NormalStoryPopup* popup = open(holdings, loveLetterDay());
        ASSERT_NE(popup, nullptr);
        NinePatchTouchableSprite* balloon = popup->getBalloon();
        ASSERT_NE(balloon, nullptr);
        EXPECT_EQ(balloon->getPosition(), Vec2(116, 270));
        EXPECT_EQ(bnetest::popupTexts(balloon), c.balloon);
        auto* first = static_cast<engine::Label*>(balloon->getChildren().at(0));
        EXPECT_EQ(first->getColor(), engine::Color3B(95, 49, 3));
        // The text sits 5 higher when the letter is out of reach.
        EXPECT_EQ(first->getPosition(), c.lovePoint3 >= 30 ? Vec2(72, 70) : Vec2(72, 75));

        ASSERT_NE(popup->getVoiceButton(), nullptr);
        // 300 - 155 gives 145. With the anchor at the left edge the button begins at x = 50, and
        // the voice text, anchored the same way, begins at x = 100.
        EXPECT_EQ(popup->getVoiceButton()->getPosition(), Vec2(50, 300 - 155));
        EXPECT_EQ(popup->getVoiceButton()->getAnchorPoint(), Vec2(0, 0.5f));
        EXPECT_EQ(popup->getVoiceButton()->getSEButtonType(), SEButtonTypeManager::Silent);
        auto* text = static_cast<engine::Label*>(bnetest::childWithText(popup->getMainLayer(), c.voiceText));
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->getPosition(), Vec2(100, 140));
        EXPECT_EQ(text->getAnchorPoint(), Vec2(0, 0.5f));
        EXPECT_EQ(text->getContentSize().width, 475);
        dropPopup();
    }
}

// Both characters are opened with the letter out of reach. The popup must still be built with its
// balloon when no voice line is found, only without the voice button.
TEST_F(NormalStoryPopupTest, WithoutAVoiceLineTheBalloonHasNoVoiceAndAnEmptyText) {
    // c02's line out of reach has no row in the voice master; c09 is not in the lists at all.
    for (const char* chara : {"c02", "c09"}) {
        SCOPED_TRACE(chara);
        NormalStoryPopup* popup = open(kEnoughTickets, loveLetterDay(chara));
        ASSERT_NE(popup, nullptr);
        ASSERT_NE(popup->getBalloon(), nullptr);
        EXPECT_EQ(popup->getVoiceButton(), nullptr);
        const std::string texts = bnetest::popupTexts(popup->getMainLayer());
        // Two bars in a row mean a label with empty text: it follows the balloon's last label and
        // comes before the close button.
        EXPECT_NE(texts.find("*30以上||關閉"), std::string::npos) << texts;
        dropPopup();
    }
}

// The balloon switches from the main layer to the page and the return button switches back. Three
// rounds show that nothing is used up or left behind by a switch.
TEST_F(NormalStoryPopupTest, TheLoveLetterPageOpensAndClosesAnyNumberOfTimes) {
    NormalStoryPopup* popup = open(kEnoughTickets, loveLetterDay());
    ASSERT_NE(popup, nullptr);
    engine::Node* main = popup->getMainLayer();
    engine::Node* sub = popup->getSubLayer();
    // The page is already complete before it is first opened; opening only makes it visible and
    // touchable.
    EXPECT_EQ(bnetest::popupTexts(sub),
              "返回|前往商店|前往道具欄|情書是？|"
              "好感度達到一定值以上的話，在故事中特定的時間點，將可以得到來自相戀對象的「情書」。\n"
              "除了閱讀故事或選擇選項來增加「好感度」，也可以透過魔寶石或使用「秘藥」來提升好感度。");
    EXPECT_EQ(bnetest::childWithText(sub, "情書是？")->getPosition(), Vec2(316, 540));
    EXPECT_EQ(bnetest::childWithText(sub, "返回")->getPosition(), Vec2(316, 80));
    EXPECT_EQ(bnetest::childWithText(sub, "前往商店")->getPosition(), Vec2(466, 200));
    EXPECT_EQ(bnetest::childWithText(sub, "前往道具欄")->getPosition(), Vec2(166, 200));

    // The two states are exact opposites. Touch is switched along with visibility, so a button of
    // the layer that is not shown takes no tap.
    const Touches first{true, true, true, false, false, false};
    const Touches page{false, false, false, true, true, true};
    EXPECT_EQ(touchesOf(popup), first);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        bnetest::tapAndSettle(popup->getBalloon());
        EXPECT_FALSE(main->isVisible());
        EXPECT_TRUE(sub->isVisible());
        EXPECT_EQ(touchesOf(popup), page);
        // The close button's lower edge, below the return button: dead while the page is open.
        const Vec2 lowEdge = popup->getMainLayer()->convertToWorldSpace(Vec2(316, 300 - 230 - 30));
        // The point is 300 - 230 - 30 = 40 in the main layer. Were the close button still live,
        // this tap would close the popup, which the trace and the callback type would then show.
        engine::InputInjector::tap(lowEdge);
        runFrames(30);
        // The trace holds the popup's arrival and nothing else, so neither the tap nor the page
        // switch was reported as a close.
        EXPECT_EQ(trace.trace, "shown ");
        EXPECT_EQ(popup->getCallbackType(), 0);

        bnetest::tapAndSettle(bnetest::childWithText(sub, "返回"));
        EXPECT_TRUE(main->isVisible());
        EXPECT_FALSE(sub->isVisible());
        EXPECT_EQ(touchesOf(popup), first);
    }
    EXPECT_EQ(popup->getCallbackType(), 0);
    EXPECT_EQ(trace.trace, "shown ");
}

// Either button closes the popup with its own code. Afterwards only the tapped button is still
// touchable, so no second choice can replace the first while the popup leaves.
TEST_F(NormalStoryPopupTest, ThePageLeadsToTheShopOrTheItemBox) {
    const struct {
        const char* button;
        int code;
        Touches after;
    } cases[] = {
        {"前往商店", 6, {false, false, false, false, true, false}},
        {"前往道具欄", 7, {false, false, false, false, false, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        NormalStoryPopup* popup = open(kEnoughTickets, loveLetterDay());
        ASSERT_NE(popup, nullptr);
        bnetest::tapAndSettle(popup->getBalloon());
        bnetest::tapAndSettle(bnetest::childWithText(popup->getSubLayer(), c.button));
        EXPECT_EQ(popup->getCallbackType(), c.code);
        EXPECT_EQ(touchesOf(popup), c.after);
        EXPECT_EQ(popup->getParent(), nullptr);
        dropPopup();
    }
}

TEST_F(NormalStoryPopupTest, AVoiceThatCannotPlayIsReleasedAndTheMusicTurnedUpToHalf) {
    bnetest::writePackSounds(_package);
    SoundManager* sound = SoundManager::getInstance();
    engine::AudioEngine* audio = engine::AudioEngine::getInstance();
    // With the master volume at 1 the volume read from the engine is the factor itself, so 0.1 and
    // 0.5 can be compared directly.
    sound->setMasterBgmVolume(1);
    sound->playBgmWithFilePath("sound/bgm/YF_MAIN_THEME.mp3", 0, 1.0f);
    for (bool voiceOn : {true, false}) {
        SCOPED_TRACE(voiceOn ? "no Java player" : "voice switched off");
        // Each pass starts from the low volume, otherwise the second would already stand at the
        // 0.5 left by the first. The 120 frames let the change finish.
        ZVVoiceManager::getInstance()->turnDownPlayingBgmVolume(0.1f);
        runFrames(120);
        ASSERT_NEAR(audio->getBackgroundMusicVolume(), 0.1f, 1e-4);
        UserConfig::getInstance()->setVoiceSound(voiceOn);
        NormalStoryPopup* popup = open(kEnoughTickets, loveLetterDay());
        ASSERT_NE(popup, nullptr);
        // The voice is prepared as the touch begins.
        engine::InputInjector::touchBegan(0, bnetest::screenCentreOf(popup->getVoiceButton()));
        // Checked between the two halves of the touch, because the voice is already listed before
        // the finger is lifted.
        ASSERT_EQ(ZVVoiceManager::getListSize(), 1);
        ZVVoicePlayer* player = popup->getVoicePlayer();
        ASSERT_NE(player, nullptr);
        EXPECT_EQ(player->getDelegate(), popup);
        engine::InputInjector::touchEnded(0, bnetest::screenCentreOf(popup->getVoiceButton()));
        runFrames(1); // played: it ends at once
        runFrames(1); // released
        EXPECT_EQ(ZVVoiceManager::getListSize(), 0);
        EXPECT_EQ(popup->getVoicePlayer(), nullptr);
        runFrames(120);
        EXPECT_NEAR(audio->getBackgroundMusicVolume(), 0.5f, 1e-4);
        EXPECT_EQ(popup->getCallbackType(), 0) << "the voice button closes nothing";
        // Nothing has closed this popup, so it is still on the scene. It is removed by hand, since
        // dropPopup() gives up only the test's reference.
        popup->removeFromParent();
        dropPopup();
    }
}

// The popup is taken off the scene without its close button while two voices still have work
// queued. Removal alone has to release both voices and bring the music back up.
TEST_F(NormalStoryPopupTest, APopupRemovedWithItsVoicesListedLetsThemGoAndTurnsTheMusicUp) {
    bnetest::writePackSounds(_package);
    SoundManager* sound = SoundManager::getInstance();
    engine::AudioEngine* audio = engine::AudioEngine::getInstance();
    sound->setMasterBgmVolume(1);
    sound->playBgmWithFilePath("sound/bgm/YF_MAIN_THEME.mp3", 0, 1.0f);
    ZVVoiceManager::getInstance()->turnDownPlayingBgmVolume(0.1f);
    runFrames(120);

    NormalStoryPopup* popup = open(kEnoughTickets, loveLetterDay());
    ASSERT_NE(popup, nullptr);
    // Each touch prepares a voice of its own; their work waits for the next frame.
    ZVVoicePlayer* voices[2] = {};
    // No frame runs between the two taps, so the first voice is still listed when the second is
    // made. The loop variable is a reference, so the players land in the array.
    for (ZVVoicePlayer*& voice : voices) {
        engine::InputInjector::tap(bnetest::screenCentreOf(popup->getVoiceButton()));
        voice = popup->getVoicePlayer();
        ASSERT_NE(voice, nullptr);
        // The popup lets both voices go when removed; these references allow their delegate and
        // handle to be read afterwards.
        voice->retain();
    }
    EXPECT_NE(voices[0], voices[1]);
    ASSERT_EQ(ZVVoiceManager::getListSize(), 2);
    popup->removeFromParent();
    // The list is empty at once, without a frame having run, so the release happens within the
    // removal itself.
    EXPECT_EQ(ZVVoiceManager::getListSize(), 0);
    for (ZVVoicePlayer* voice : voices) {
        // A voice that someone else still holds must no longer point at the popup that has gone.
        EXPECT_EQ(voice->getDelegate(), nullptr);
        EXPECT_EQ(ZVVoicePlayer::getPlayerByHandle(voice->getHandle()), nullptr);
        voice->release();
    }
    // These frames also give the volume time to finish its rise to 0.5.
    runFrames(120); // the work queued for them finds nothing
    EXPECT_NEAR(audio->getBackgroundMusicVolume(), 0.5f, 1e-4);
    EXPECT_EQ(ZVVoiceManager::getListSize(), 0);
}

// The tap has already queued the popup's own work for this voice, so the thread's report comes on
// top of it. Both are worked off in the following frames, and the list must still end up empty.
TEST_F(NormalStoryPopupTest, ReportsFromAnotherThreadAreWorkedOnTheMainThread) {
    NormalStoryPopup* popup = open(kEnoughTickets, loveLetterDay());
    ASSERT_NE(popup, nullptr);
    engine::InputInjector::tap(bnetest::screenCentreOf(popup->getVoiceButton()));
    ZVVoicePlayer* player = popup->getVoicePlayer();
    ASSERT_NE(player, nullptr);
    // Kept for the reporting thread while the main thread releases it.
    player->retain();
    EXPECT_TRUE(bnetest::reportFromAnotherThread(popup, player));
    runFrames(2);
    EXPECT_EQ(ZVVoiceManager::getListSize(), 0);
    player->release();
}
