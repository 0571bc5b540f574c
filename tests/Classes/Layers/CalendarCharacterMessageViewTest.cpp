// The message view without the Java side: no Java voice player can be made, so every voice is
// "not ready" at once and ends at once when played, which is what the view does with a voice
// that cannot play. The Java players are in CalendarCharacterMessageViewJvmTest.

#include <gtest/gtest.h>

#include <string>

#include "EngineTest.h"
#include "Layers/CalendarCharacterMessageView.h"
#include "Models/CalendarDateModel.h"
#include "SheetFixtures.h"
#include "SoundFixtures.h"
#include "UiFixtures.h"
#include "UtilClasses/SoundManager.h"
#include "UtilClasses/UserConfig.h"
#include "UtilClasses/ZVVoiceManager.h"
#include "UtilClasses/ZVVoicePlayer.h"
#include "VoiceFixtures.h"
#include "engine/AudioEngine.h"
#include "engine/InputInjector.h"
#include "engine/Scene.h"

using engine::Value;
using engine::ValueMap;
using engine::Vec2;
using engine::test::runFrames;

namespace {

// These sizes come back as content sizes in the dump below, and positions follow from them: the
// 110 x 62 ribbon has its labels at (55, 31), its middle.
const bnetest::SheetFrames kSheet{
    CalendarCharacterMessageView::SPRITE_SHEET,
    {{"line.png", 750, 10}, {"bg_ribon_chara.png", 110, 62}, {"icon_voice.png", 40, 40}, {"icon_clear.png", 50, 30}}};

// A day's record with fixed title and preview. An empty voice stands for a day without a voice,
// and an empty route makes the ribbon show the day's number.
CalendarDateModel* day(int number, const char* voice, const char* route = "", const char* chara = "c01") {
    return CalendarDateModel::createWithValueMap(ValueMap{{"story_num", Value(number)},
                                                          {"chara_cd", Value(chara)},
                                                          {"title", Value("蓮")},
                                                          {"preview", Value("放學後的圖書館。")},
                                                          {"voice_cd", Value(voice)},
                                                          {"route_type", Value(route)}});
}

class CalendarCharacterMessageViewTest : public bnetest::EngineTest {
protected:
    // The voice manager is one shared instance, so voices left by an earlier test would spoil the
    // list sizes checked here. The two thumbnails differ in width, 200 against 210, so that a
    // width tells which character is shown.
    void SetUp() override {
        EngineTest::SetUp();
        ZVVoiceManager::getInstance()->discardAll();
        scene = bnetest::startUiScene(_package);
        bnetest::writeSpriteSheet(_package, kSheet);
        bnetest::writePicture(_package, "calendar/calendar/charaView/thumb_c01.png", 200, 220);
        bnetest::writePicture(_package, "calendar/calendar/charaView/thumb_c02.png", 210, 220);
    }
    void TearDown() override {
        ZVVoiceManager::getInstance()->discardAll();
        EngineTest::TearDown();
    }

    // The scene holds the view once it is added, so the pointer handed back is good until a test
    // removes the view.
    CalendarCharacterMessageView* show(bool cleared, const char* chara = "c01") {
        auto* made = CalendarCharacterMessageView::createWithCharaCode(chara, cleared);
        EXPECT_NE(made, nullptr);
        made->setPosition(375, 800);
        scene->addChild(made);
        return made;
    }
    // The thumbnail's centre on the screen: the view's origin is 375 to the left of (375, 800).
    static Vec2 thumbnailCentre() { return Vec2(160, 830); }
    std::string dump(engine::Node* node) const { return bnetest::sheetDump(node, {&kSheet}); }

    engine::Scene* scene = nullptr;
};

} // namespace

TEST_F(CalendarCharacterMessageViewTest, TheDayFillsThumbnailTitleTextAndRibbon) {
    CalendarCharacterMessageView* view = show(true);
    view->updateView(day(10, "c01_st_0010"));
    // The voice icon sits in the thumbnail's bottom right corner: 200 - 40 / 2 = 180 across and 40
    // / 2 = 20 up.
    EXPECT_EQ(dump(view), "CalendarCharacterMessageView pos=(375,800) size=(750,444)\n"
                          "  BaseSprite pos=(375,-105) size=(750,10) frame=line.png\n"
                          "  BaseLabel pos=(400,110) size=(320,60) text=\"蓮\" textColor=(0,0,0)\n"
                          "  BaseLabel pos=(280,50) size=(420,120) text=\"放學後的圖書館。\" textColor=(0,0,0)\n"
                          "  BaseSprite pos=(320,90) size=(110,62) frame=bg_ribon_chara.png\n"
                          "    BaseLabel pos=(55,31) size=(108,24) text=\"第     話\"\n"
                          "    BaseLabel pos=(55,31) size=(24,24) text=\"10\" textColor=(255,200,0)\n"
                          "  TouchableSprite pos=(160,30) size=(200,220)\n"
                          "    BaseSprite pos=(180,20) size=(40,40) frame=icon_voice.png\n"
                          "    BaseSprite pos=(10,195) size=(50,30) frame=icon_clear.png\n");
    // Anchored at its bottom middle, the 750 wide view starts at 375 - 750 / 2 = 0 and 800 up, so
    // the thumbnail at (160, 30) is touched at (160, 830).
    EXPECT_EQ(view->getAnchorPoint(), Vec2(0.5f, 0));
    // Above the other four children, so the thumbnail comes last and the ribbon stays the fourth
    // child, which the next test relies on.
    EXPECT_EQ(view->getThumbnail()->getLocalZOrder(), 1);
}

TEST_F(CalendarCharacterMessageViewTest, ChangingDaysLeavesOneThumbnailBadgeAndRibbonLabelSet) {
    CalendarCharacterMessageView* view = show(true);
    // Each row follows on the same view, so anything an update fails to take away shows up in the
    // next. The gap in the ribbon's text widens from three spaces to five when the number has two
    // digits, and a route replaces both labels with a single one.
    const struct {
        int number;
        const char* route;
        const char* chara;
        std::string ribbon;
    } days[] = {
        {9, "", "c01", "第   話|9|"}, {10, "", "c01", "第     話|10|"}, {27, "a", "c01", "寵愛|"},
        {28, "b", "c02", "愛戀|"},    {3, "", "c01", "第   話|3|"},
    };
    for (const auto& d : days) {
        SCOPED_TRACE(d.number);
        view->updateView(day(d.number, "c01_st_0001", d.route, d.chara));
        size_t thumbnails = 0;
        for (engine::Node* child : view->getChildren())
            if (dynamic_cast<TouchableSprite*>(child)) ++thumbnails;
        EXPECT_EQ(thumbnails, 1u);
        ASSERT_NE(view->getThumbnail(), nullptr);
        // The voice icon and the clear badge: the view is a cleared one and each day here has a
        // voice code.
        EXPECT_EQ(view->getThumbnail()->getChildrenCount(), 2u) << dump(view->getThumbnail());
        std::string ribbon;
        // Index 3 is the ribbon. Its labels are joined with a bar after each, so 9 reads as the
        // chapter text, a bar, 9 and a bar.
        for (engine::Node* label : view->getChildren().at(3)->getChildren())
            ribbon += static_cast<engine::Label*>(label)->getString() + "|";
        EXPECT_EQ(ribbon, d.ribbon);
    }
    // The row before used c02, whose picture is 210 wide, so 200 shows that the picture was
    // changed back.
    EXPECT_EQ(view->getThumbnail()->getContentSize().width, 200) << "the last day's character";
}

TEST_F(CalendarCharacterMessageViewTest, NoVoiceCodeNoIconNoVoiceAndNoPictureNoThumbnail) {
    // Not cleared and without a voice code, so the thumbnail has neither badge nor icon and its
    // children count is 0.
    CalendarCharacterMessageView* view = show(false);
    view->updateView(day(4, ""));
    ASSERT_NE(view->getThumbnail(), nullptr);
    EXPECT_EQ(view->getThumbnail()->getChildrenCount(), 0u);
    engine::InputInjector::tap(thumbnailCentre());
    runFrames(5);
    EXPECT_EQ(ZVVoiceManager::getListSize(), 0);
    EXPECT_EQ(view->getVoicePlayer(), nullptr);

    // A character without a thumbnail file: no thumbnail, icon or badge; a touch finds nothing.
    CalendarCharacterMessageView* other = show(true, "c09");
    EXPECT_EQ(other->getThumbnail(), nullptr);
    other->updateView(day(4, "c09_st_0004", "", "c09"));
    EXPECT_EQ(other->getThumbnail(), nullptr);
    // The line, the title, the preview and the ribbon; a thumbnail would be the fifth. The view is
    // a cleared one, so a badge hung elsewhere would be counted too.
    EXPECT_EQ(other->getChildrenCount(), 4u);
}

TEST_F(CalendarCharacterMessageViewTest, AVoiceThatCannotPlayIsReleasedAndTheMusicTurnedUpToHalf) {
    bnetest::writePackSounds(_package);
    SoundManager* sound = SoundManager::getInstance();
    engine::AudioEngine* audio = engine::AudioEngine::getInstance();
    sound->setMasterBgmVolume(1);
    sound->playBgmWithFilePath("sound/bgm/YF_MAIN_THEME.mp3", 0, 1.0f);
    // Turned down first, so that the rise to half can be seen; the 120 frames give the volume time
    // to settle before it is read.
    ZVVoiceManager::getInstance()->turnDownPlayingBgmVolume(0.1f);
    runFrames(120);
    ASSERT_NEAR(audio->getBackgroundMusicVolume(), 0.1f, 1e-4);

    // Both reasons for silence have to take the same path: not ready, played, ended, released.
    for (bool voiceOn : {true, false}) {
        SCOPED_TRACE(voiceOn ? "no Java player" : "voice switched off");
        UserConfig::getInstance()->setVoiceSound(voiceOn);
        CalendarCharacterMessageView* view = show(false);
        view->updateView(day(5, "c01_st_0005"));
        engine::InputInjector::tap(thumbnailCentre());
        // "Not ready" came at once; the handle lives until the view's work has run.
        ASSERT_EQ(ZVVoiceManager::getListSize(), 1);
        // Not retained, so it is used only before the frames that release it.
        ZVVoicePlayer* player = view->getVoicePlayer();
        ASSERT_NE(player, nullptr);
        EXPECT_EQ(player->getDelegate(), view);
        // The frames are counted one by one because the end reported during the first one is
        // worked on only in the second.
        runFrames(1); // played: it ends at once
        runFrames(1); // released
        EXPECT_EQ(ZVVoiceManager::getListSize(), 0);
        EXPECT_EQ(view->getVoicePlayer(), nullptr);
        runFrames(120);
        EXPECT_NEAR(audio->getBackgroundMusicVolume(), 0.5f, 1e-4);
        // Without this the second round would start at 0.5 already, and its check would pass even
        // if the music were never turned up.
        ZVVoiceManager::getInstance()->turnDownPlayingBgmVolume(0.1f);
        runFrames(120);
        // The next round's view stands in the same place, so this one must be gone before the next
        // tap.
        view->removeFromParent();
    }
}

TEST_F(CalendarCharacterMessageViewTest, ReportsFromAnotherThreadAreWorkedOnTheMainThread) {
    CalendarCharacterMessageView* view = show(false);
    view->updateView(day(5, "c01_st_0005"));
    engine::InputInjector::tap(thumbnailCentre());
    ZVVoicePlayer* player = view->getVoicePlayer();
    ASSERT_NE(player, nullptr);
    // Kept for the reporting thread while the main thread releases it.
    player->retain();
    EXPECT_TRUE(bnetest::reportFromAnotherThread(view, player));
    // The tap has queued work of its own, so the other thread's reports come on top of it. After
    // these frames the voice must have left the list.
    runFrames(2);
    EXPECT_EQ(ZVVoiceManager::getListSize(), 0);
    player->release();
}

TEST_F(CalendarCharacterMessageViewTest, AViewThatGoesDetachesEveryVoiceItPrepared) {
    UserConfig::getInstance()->setVoiceSound(false);
    CalendarCharacterMessageView* view = show(false);
    view->updateView(day(5, "c01_st_0005"));
    // After this frame, taking the view out of the scene below also destroys it.
    runFrames(1); // the scene alone holds the view now
    // Each touch prepares a voice of its own.
    ZVVoicePlayer* voices[2] = {};
    for (ZVVoicePlayer*& voice : voices) {
        engine::InputInjector::tap(thumbnailCentre());
        voice = view->getVoicePlayer();
        ASSERT_NE(voice, nullptr);
        EXPECT_EQ(voice->getDelegate(), view);
        // Held by the test so that the delegate can still be read after the view is gone.
        voice->retain();
    }
    EXPECT_NE(voices[0], voices[1]);
    ASSERT_EQ(ZVVoiceManager::getListSize(), 2);
    // Gone before its work runs: the voices stay listed, reporting to no one.
    view->removeFromParent();
    // Two frames are enough to release a voice in the tests above, so work that outlived the view
    // would have emptied the list by now.
    runFrames(3);
    EXPECT_EQ(ZVVoiceManager::getListSize(), 2);
    for (ZVVoicePlayer* voice : voices) {
        // The player keeps a plain pointer to its delegate's view, so it has to be cleared before
        // the view's memory goes.
        EXPECT_EQ(voice->getDelegate(), nullptr);
        voice->release();
    }
    // The screen change drops them.
    ZVVoiceManager::getInstance()->discardAll();
    EXPECT_EQ(ZVVoiceManager::getListSize(), 0);
}
