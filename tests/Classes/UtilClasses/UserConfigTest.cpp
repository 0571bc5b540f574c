/*
 * Checks that UserConfig keeps the player's settings as keys in the engine::Settings store and
 * that the store puts them on disk. A test writes through a setter or straight into the store and
 * reads back from the other side, so the key name, the stored form and the getter are checked
 * together. Both are singletons that outlive one call, so the fixture drops them wherever values
 * have to be read afresh. Some setters flush to the file at once, others leave the value pending
 * until a later flush or until the store is destroyed.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "EngineTest.h"
#include "UtilClasses/UserConfig.h"
#include "engine/Settings.h"

using bnetest::readFile;

namespace {

class UserConfigTest : public bnetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // UserConfig loads the typing interval when the instance is built, so an instance left
        // over from another test would bring its value along. After this line the first config()
        // call builds a new one.
        UserConfig::destroyInstance();
    }
    void TearDown() override {
        // Goes before the base class takes down the engine, the reverse of the order in SetUp().
        UserConfig::destroyInstance();
        EngineTest::TearDown();
    }

    // Fetched anew at each use, because restart() and some tests destroy the instance in between;
    // a pointer kept across that must not be used.
    static UserConfig* config() { return UserConfig::getInstance(); }
    static engine::Settings* store() { return engine::Settings::getInstance(); }

    // What is on disk now: a key there has been flushed.
    std::string onDisk() const { return readFile(_settingsFile); }
    // The tabs on both sides make this a match on the whole key: looking for "event" does not find
    // "event_reminder". It tells that the key is in the file, not which value it has there.
    bool flushed(const std::string& key) const { return onDisk().find("\t" + key + "\t") != std::string::npos; }

    // A restart: the store and the settings are read again from the file.
    static void restart() {
        // UserConfig goes first, as it works on top of the store. Nothing is rebuilt here: the
        // next config() or store() call does that and reads the file as it is then.
        UserConfig::destroyInstance();
        engine::Settings::destroyInstance();
    }
};

// Ordered by the number of the first-access type, since FirstAccessFlagsByType compares the list
// with the keys gathered in that order. Types without a key leave no gap: type 15 gives the 15th
// entry, 16 and 17 have none, and type 18 gives the 16th, "ticket_zero_first_access". The strings
// are the stored names, so their spelling has to stay as it is.
const char* const kFirstAccessKeys[] = {
    "room_top_first_access",
    "item_top_first_access",
    "room_avatar_first_access",
    "room_avatar_menu_access",
    "room_garden_first_access",
    "room_garden_menu_access",
    "album_access",
    "status_self",
    "status_other",
    "shop_first_access",
    "friend_top_first_access",
    "friend_search_first_access",
    "friend_list_normal_first_access",
    "friend_list_no_friend_first_access",
    "friend_send_message_first_access",
    "ticket_zero_first_access",
    "character_list_first_access",
    "character_details_first_access",
    "newcomer_first_access",
    "newcomer_story_first_access",
    "gacha_first_access",
    "avatar_check_first_access",
    "parameter_check_first_access",
    "minigame_top_first_access",
    "minigame_queen_traning_first_access",
    "minigame_traning_again_first_access",
    "mail_top_first_access",
    "mail_opened_access",
    "mail_present_access",
    "present_box_first_access",
    "mypage_btn_open",
    "tutorial_gacha_top",
    "tutorial_gacha_play",
    "tutorial_gacha_change_avatar",
    "tutorial_gacha_get_present",
    "tutorial_gacha_open_gacha",
    "tutorial_story",
    "scenario_event_chara_select",
};

} // namespace

TEST_F(UserConfigTest, FreshInstallDefaults) {
    UserConfig* c = config();
    // The getters run while the table is filled, before the first comparison. The loop then
    // reports each wrong default by its name instead of stopping at the first.
    struct BoolCase {
        const char* name;
        bool value, expected;
    };
    const BoolCase bools[] = {
        {"bgm", c->getBgmEnabled(), true},
        {"se", c->getSeEnabled(), true},
        {"voice", c->getVoiceSound(), true},
        {"vibration", c->getVibrationFlag(), true},
        {"show face", c->getShowFace(), true},
        {"auto-play button", c->getShowAutoPlayFlag(), true},
        {"notification", c->getLocalNotificationEnabled("event_reminder"), true},
        {"video played", c->getWasPlayedVideo(), false},
        {"birthday", c->getIsReadBirthdayEntryFlash(1), false},
        {"birthday today", c->getIsReadBirthdayEntryFlashToday(1), false},
        {"auto play", c->getAutoPlayFlag(), false},
        {"debug auto play", c->getDebugAutoPlayFlag(), false},
    };
    for (const auto& b : bools) EXPECT_EQ(b.value, b.expected) << b.name;

    // The value is a long so that plain indexes and times fit one table. -1 marks "nothing chosen"
    // for music, chapter and tickets, where 0 could be a real value; the other counters start at
    // 0.
    struct IntCase {
        const char* name;
        long value, expected;
    };
    const IntCase ints[] = {
        {"transparency", c->getTrans(), 255},
        {"typing interval", c->getTypingIntervalIndex(), 2},
        {"text area", c->getTextAreaOffsetIndex(), 0},
        {"background time", c->getBackgroundGoneTime(), 0},
        {"story music", c->getStoryBgmID(), -1},
        {"chapter order", c->getChapterOrder(), -1},
        {"ticket order", c->getTicketOrder(), -1},
        {"ticket total", c->getTicketTotal(), -1},
        {"finished popup", c->getTutorialFinishedPopupType(), 0},
        {"news id", c->getNewsViewLatestInfoId(), 0},
        {"news time", c->getNewsViewLatestTime(), 0},
        {"appeal image", c->getNextStoryAppealImage(), 0},
    };
    for (const auto& i : ints) EXPECT_EQ(i.value, i.expected) << i.name;
    EXPECT_EQ(c->getHistoryScript(), "");
    EXPECT_TRUE(c->getTempWearingAvatarItems(UserConfig::GARDEN).empty());
    EXPECT_TRUE(c->getTempWearingAvatarItems(UserConfig::ROOM).empty());
    // 1 to 41 spans the types that have a flag. 16, 17 and 24 lie inside the range without a key
    // and must read false as well.
    for (int type = 1; type <= 41; ++type) {
        EXPECT_FALSE(c->getFirstAccess(static_cast<UserConfig::TutorialFirstAccessType>(type))) << type;
    }
}

TEST_F(UserConfigTest, EachSetterWritesItsKeyAndFlushesOrNot) {
    // One setter with the key it must write, a check of the stored value, and whether the key must
    // be in the file as soon as the setter returns.
    struct Case {
        const char* key;
        std::function<void(UserConfig*)> set;
        std::function<bool(engine::Settings*)> stored;
        bool flushes;
    };
    // The three helpers below build the check for one key. Each asks hasKey() and also passes a
    // default that differs from the expected value, here !v, so an absent key cannot pass by way
    // of the default.
    auto boolIs = [](const char* key, bool v) {
        return [=](engine::Settings* s) { return s->hasKey(key) && s->getBoolForKey(key, !v) == v; };
    };
    auto intIs = [](const char* key, int v) {
        // Captures by copy, because the check runs long after intIs() has returned. The default v
        // + 1 must not overflow, so INT_MAX cannot be used as an expected value.
        return [=](engine::Settings* s) { return s->hasKey(key) && s->getIntegerForKey(key, v + 1) == v; };
    };
    auto textIs = [](const char* key, const std::string& v) {
        // v is a reference parameter, but [=] copies the string it refers to, so the check keeps
        // its own text. The key stays a pointer and therefore has to be a literal.
        return [=](engine::Settings* s) { return s->hasKey(key) && s->getStringForKey(key, v + "?") == v; };
    };
    const Case cases[] = {
        {"BNE_bgm_enabled", [](UserConfig* c) { c->setBgmEnabled(false); }, boolIs("BNE_bgm_enabled", false), true},
        {"BNE_se_enabled", [](UserConfig* c) { c->setSeEnabled(false); }, boolIs("BNE_se_enabled", false), true},
        {"BNE_voice_sound", [](UserConfig* c) { c->setVoiceSound(false); }, boolIs("BNE_voice_sound", false), true},
        {"BNE_vibration", [](UserConfig* c) { c->setVibration(false); }, boolIs("BNE_vibration", false), true},
        {"BNE_show_face", [](UserConfig* c) { c->setShowFace(false); }, boolIs("BNE_show_face", false), true},
        {"BNE_show_autoplay_btn", [](UserConfig* c) { c->setShowAutoPlayFlag(false); },
         boolIs("BNE_show_autoplay_btn", false), true},
        {"BNE_textarea_transparency", [](UserConfig* c) { c->setTrans(128); }, intIs("BNE_textarea_transparency", 128),
         true},
        {"BNE_typing_interval", [](UserConfig* c) { c->setTypingIntervalIndex(3); }, intIs("BNE_typing_interval", 3),
         false},
        {"BNE_text_area_position", [](UserConfig* c) { c->setTextAreaOffsetIndex(1); },
         intIs("BNE_text_area_position", 1), true},
        {"BNE_history_text", [](UserConfig* c) { c->setHistoryScript("1,2\n3"); }, textIs("BNE_history_text", "1,2\n3"),
         true},
        {"BNE_temp_wearing_items_garden",
         [](UserConfig* c) {
             // Stored as text with a space after every number, the last one included: {3, 15}
             // becomes "3 15 ".
             c->setTempWearingAvatarItems({3, 15}, UserConfig::GARDEN);
         },
         textIs("BNE_temp_wearing_items_garden", "3 15 "), true},
        {"BNE_temp_wearing_items_room", [](UserConfig* c) { c->setTempWearingAvatarItems({8}, UserConfig::ROOM); },
         textIs("BNE_temp_wearing_items_room", "8 "), true},
        {"event_reminder", [](UserConfig* c) { c->setLocalNotificationEnabled(false, "event_reminder"); },
         boolIs("event_reminder", false), true},
        {"background_gone_time", [](UserConfig* c) { c->setBackgroundGoneTime(1700000000); },
         intIs("background_gone_time", 1700000000), false},
        {"story_bgm_id", [](UserConfig* c) { c->setStoryBgmID(12); }, intIs("story_bgm_id", 12), false},
        {"PlayVideo", [](UserConfig* c) { c->setWasPlayedVideo(true); }, boolIs("PlayVideo", true), true},
        {"chapter_order", [](UserConfig* c) { c->setChapterOrder(4); }, intIs("chapter_order", 4), true},
        {"ticket_order", [](UserConfig* c) { c->setTicketOrder(5); }, intIs("ticket_order", 5), true},
        {"ticket_total", [](UserConfig* c) { c->setTicketTotal(6); }, intIs("ticket_total", 6), true},
        {"tutorial_finishd_popup_type", [](UserConfig* c) { c->setTutorialFinishedPopupType(2); },
         intIs("tutorial_finishd_popup_type", 2), true},
        {"news_view_latest_id", [](UserConfig* c) { c->setNewsViewLatestInfoId(77); }, intIs("news_view_latest_id", 77),
         true},
        {"news_view_latest_time", [](UserConfig* c) { c->setNewsViewLatestTime(1234); },
         intIs("news_view_latest_time", 1234), true},
        {"next_story_appeal_image_id", [](UserConfig* c) { c->setNextStoryAppealImageID(9); },
         intIs("next_story_appeal_image_id", 9), true},
        {"birthday_entry_flash_3", [](UserConfig* c) { c->setIsReadBirthdayEntryFlash(3, true); },
         boolIs("birthday_entry_flash_3", true), true},
        {"birthday_entry_flash_today_3", [](UserConfig* c) { c->setIsReadBirthdayEntryFlashToday(3, true); },
         boolIs("birthday_entry_flash_today_3", true), true},
        {"gacha_first_access", [](UserConfig* c) { c->completedFirstAccess(UserConfig::GACHA_FIRST_ACCESS); },
         boolIs("gacha_first_access", true), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        // A fresh store each time, so that one case's flush cannot carry another's key.
        restart();
        // Has to come after restart(): destroying the old store writes its pending keys, which
        // would bring the file back with the previous case's key. The new store is created on the
        // next line and finds no file.
        std::remove(_settingsFile.c_str());
        c.set(config());
        EXPECT_TRUE(c.stored(store()));
        // Must be looked at before the second restart(), which writes pending values too and would
        // hide the difference. The typing interval, the background time and the story music are
        // the cases expected to be still missing from the file here.
        EXPECT_EQ(flushed(c.key), c.flushes);
        // Read back after a restart (the restart flushes what is pending).
        restart();
        // Holds for the cases that do not flush as well, since the store wrote them when it was
        // destroyed.
        EXPECT_TRUE(c.stored(store()));
    }
}

TEST_F(UserConfigTest, ValuesSurviveARestart) {
    config()->setBgmEnabled(false);
    config()->setHistoryScript("履歴");
    // This setter does not flush, so 31 reaches the file through a later flush or when restart()
    // destroys the store.
    config()->setStoryBgmID(31);
    config()->setAutoPlayFlag(true);
    config()->setDebugAutoPlayFlag(true);
    restart();
    EXPECT_FALSE(config()->getBgmEnabled());
    EXPECT_EQ(config()->getHistoryScript(), "履歴");
    EXPECT_EQ(config()->getStoryBgmID(), 31);
    // Memory only: false at every launch.
    EXPECT_FALSE(config()->getAutoPlayFlag());
    EXPECT_FALSE(config()->getDebugAutoPlayFlag());
    // Clearing brings back the default of a fresh install, -1, and not 0.
    config()->clearStoryBgmId();
    EXPECT_EQ(config()->getStoryBgmID(), -1);
}

// Values from 0 to 255 are kept. Anything outside becomes 255 on both sides, so -1 ends up opaque
// and is not clamped to the nearer end, 0.
TEST_F(UserConfigTest, TransparencyOutsideTheByteRangeBecomesOpaque) {
    const std::pair<int, int> cases[] = {{300, 255}, {-1, 255}, {256, 255}, {0, 0}, {255, 255}, {17, 17}};
    for (const auto& [given, stored] : cases) {
        config()->setTrans(given);
        EXPECT_EQ(config()->getTrans(), stored) << given;
    }
    // 40 is set first so that resetTrans() has something to change; the loop above ended on 17.
    config()->setTrans(40);
    config()->resetTrans();
    EXPECT_EQ(config()->getTrans(), 255);
    // Read unchecked.
    store()->setIntegerForKey("BNE_textarea_transparency", 999);
    // The range check sits in the setter, so a value put into the store by another way comes back
    // as it is.
    EXPECT_EQ(config()->getTrans(), 999);
}

// The index is limited to 0 to 4 by moving it to the nearer end: 9 becomes 4 and -3 becomes 0.
// Unlike the transparency, it is held in the instance and read from the store when the instance is
// built.
TEST_F(UserConfigTest, TypingIntervalIsClampedWhenSetAndLoadedAsStored) {
    const std::pair<int, int> cases[] = {{9, 4}, {-3, 0}, {4, 4}, {0, 0}, {1, 1}};
    for (const auto& [given, kept] : cases) {
        config()->setTypingIntervalIndex(given);
        EXPECT_EQ(config()->getTypingIntervalIndex(), kept) << given;
        // The store gets the clamped number too, not the one given. The default -1 cannot be taken
        // for a kept value.
        EXPECT_EQ(store()->getIntegerForKey("BNE_typing_interval", -1), kept) << given;
    }
    // The getter answers from memory, not from the store.
    store()->setIntegerForKey("BNE_typing_interval", 3);
    // 1 is what the last case of the loop left in memory. Adding a case at the end of the table
    // changes the number expected here.
    EXPECT_EQ(config()->getTypingIntervalIndex(), 1);
    // A value out of range found at launch stays until the next set.
    store()->setIntegerForKey("BNE_typing_interval", 7);
    // Drops UserConfig alone. The store lives on with the 7 in it, and the next config() call
    // loads that without clamping.
    UserConfig::destroyInstance();
    EXPECT_EQ(config()->getTypingIntervalIndex(), 7);
    config()->setTypingIntervalIndex(7);
    EXPECT_EQ(config()->getTypingIntervalIndex(), 4);
}

TEST_F(UserConfigTest, AvatarItemsOnTrialByList) {
    config()->setTempWearingAvatarItems({3, 15}, UserConfig::GARDEN);
    EXPECT_EQ(store()->getStringForKey("BNE_temp_wearing_items_garden"), "3 15 ");
    // Reading splits the text at the spaces again and keeps the order.
    EXPECT_EQ(config()->getTempWearingAvatarItems(UserConfig::GARDEN), (std::vector<int>{3, 15}));
    EXPECT_TRUE(config()->getTempWearingAvatarItems(UserConfig::ROOM).empty());
    // isBeingDressed() looks through both lists: 15 is found in the garden list here, and 4 is
    // found further down once it is in the room list.
    EXPECT_TRUE(config()->isBeingDressed(15));
    EXPECT_FALSE(config()->isBeingDressed(4));

    // Any type but the garden is the room.
    config()->setTempWearingAvatarItems({4}, static_cast<UserConfig::WearingAvatarType>(7));
    EXPECT_EQ(config()->getTempWearingAvatarItems(UserConfig::ROOM), (std::vector<int>{4}));
    EXPECT_TRUE(config()->isBeingDressed(4));

    config()->setTempWearingAvatarItems({}, UserConfig::GARDEN);
    // The default "?" shows that the key is still there: an empty list is written over "3 15 ",
    // and the key is not removed.
    EXPECT_EQ(store()->getStringForKey("BNE_temp_wearing_items_garden", "?"), "");
    EXPECT_FALSE(config()->isBeingDressed(15));
    // Reading stops at the first token that is no integer.
    store()->setStringForKey("BNE_temp_wearing_items_room", "5 x 6 ");
    // The 6 is lost although it is a number, because it stands behind the x. The 5 read before
    // that is kept.
    EXPECT_EQ(config()->getTempWearingAvatarItems(UserConfig::ROOM), (std::vector<int>{5}));
}

TEST_F(UserConfigTest, FirstAccessFlagsByType) {
    std::vector<std::string> keys;
    // Goes one step past both ends of 1 to 41, so a key given to 0 or 42 would make the list too
    // long. Casting a number without a named type is fine here, as getFirstAccessKey() answers
    // null for it.
    for (int type = 0; type <= 42; ++type) {
        if (const char* key = UserConfig::getFirstAccessKey(static_cast<UserConfig::TutorialFirstAccessType>(type))) {
            keys.push_back(key);
        }
    }
    EXPECT_EQ(keys, std::vector<std::string>(std::begin(kFirstAccessKeys), std::end(kFirstAccessKeys)));
    // 16, 17 and 24 are the gaps inside the range, the others lie outside it. Callers have to
    // expect null before they use the key.
    for (int type : {0, 16, 17, 24, 42, -1}) {
        EXPECT_EQ(UserConfig::getFirstAccessKey(static_cast<UserConfig::TutorialFirstAccessType>(type)), nullptr);
    }

    config()->completedFirstAccess(UserConfig::CHARACTER_LIST_FIRST_ACCESS);
    EXPECT_TRUE(config()->getFirstAccess(UserConfig::CHARACTER_LIST_FIRST_ACCESS));
    EXPECT_TRUE(store()->getBoolForKey("character_list_first_access"));
    // The character details flag follows directly in the key list, so a mapping shifted by one
    // would show here.
    EXPECT_FALSE(config()->getFirstAccess(UserConfig::CHARACTER_DETAILS_FIRST_ACCESS));

    // A type without a flag reads false and writes nothing, but still flushes what is pending.
    store()->setIntegerForKey("pending", 1);
    // Taken after the pending value was put into the store, so the change seen below comes from
    // completedFirstAccess() and not from writing that value.
    const std::string before = onDisk();
    config()->completedFirstAccess(UserConfig::FREE_TICKET_RECOVERY);
    EXPECT_FALSE(config()->getFirstAccess(UserConfig::FREE_TICKET_RECOVERY));
    EXPECT_NE(onDisk(), before);
    EXPECT_TRUE(flushed("pending"));
    // Apart from the flag completed above, no first-access key may exist at all: the type without
    // a flag must not have created one.
    for (const char* key : kFirstAccessKeys) {
        EXPECT_EQ(store()->hasKey(key), std::string(key) == "character_list_first_access") << key;
    }

    // These writes stay pending; resetFirstAccess() has to bring the keys to the file itself.
    for (const char* key : kFirstAccessKeys) store()->setBoolForKey(key, true);
    config()->resetFirstAccess();
    for (const char* key : kFirstAccessKeys) {
        EXPECT_TRUE(flushed(key)) << key;
        // With true as the default, a deleted key would fail. Resetting therefore stores false
        // under every key and does not remove it.
        EXPECT_FALSE(store()->getBoolForKey(key, true)) << key;
    }
}

// The number is appended to one of two prefixes, so number 12 gives "birthday_entry_flash_12" and
// "birthday_entry_flash_today_12". Setting one leaves the other alone, and number 1 is not
// mistaken for the start of 12.
TEST_F(UserConfigTest, BirthdayFlagsAreKeyedByNumber) {
    config()->setIsReadBirthdayEntryFlash(12, true);
    EXPECT_TRUE(store()->getBoolForKey("birthday_entry_flash_12"));
    EXPECT_TRUE(config()->getIsReadBirthdayEntryFlash(12));
    EXPECT_FALSE(config()->getIsReadBirthdayEntryFlashToday(12));
    EXPECT_FALSE(store()->hasKey("birthday_entry_flash_today_12"));
    EXPECT_FALSE(config()->getIsReadBirthdayEntryFlash(1));
    config()->setIsReadBirthdayEntryFlashToday(12, true);
    EXPECT_TRUE(config()->getIsReadBirthdayEntryFlashToday(12));
}

TEST_F(UserConfigTest, BackgroundTimeIsKeptAsA32BitInt) {
    config()->setBackgroundGoneTime(1709942400);
    EXPECT_EQ(config()->getBackgroundGoneTime(), 1709942400);
    // 0x100000005 is 2^32 + 5. The store holds the low 32 bits, so 5 comes back.
    config()->setBackgroundGoneTime(0x100000005L);
    EXPECT_EQ(config()->getBackgroundGoneTime(), 5);
}

// The kind itself is the key in the store, and a kind with nothing stored counts as switched on.
TEST_F(UserConfigTest, NotificationKindsAreTheirOwnKeys) {
    config()->setLocalNotificationEnabled(false, "stamina_full");
    EXPECT_FALSE(config()->getLocalNotificationEnabled("stamina_full"));
    EXPECT_TRUE(config()->getLocalNotificationEnabled("event_reminder"));
    EXPECT_FALSE(store()->getBoolForKey("stamina_full", true));
    config()->setLocalNotificationEnabled(true, "stamina_full");
    EXPECT_TRUE(config()->getLocalNotificationEnabled("stamina_full"));

    // Stored flags under the kind as given keep working: case matters, no prefix is added.
    store()->setBoolForKey("Default", false);
    EXPECT_FALSE(config()->getLocalNotificationEnabled("Default"));
    EXPECT_TRUE(config()->getLocalNotificationEnabled("default"));
    // Any text a page or a scheduled notification names, up to 256 bytes.
    const std::string kinds[] = {
        "event.reminder",      "event-reminder", "two words",      "ümlaut",
        "../settings",         "semi;colon",     "tab\tand\nline", std::string("nul\0byte", 8),
        std::string(256, 'k'),
    };
    // Covers kinds with tabs, line breaks and a NUL, although the settings file puts tabs around
    // its keys. The length 8 given with the NUL text keeps the part behind the NUL, and 256
    // letters is the longest kind accepted.
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind);
        EXPECT_TRUE(UserConfig::isValidNotificationKind(kind));
        EXPECT_TRUE(config()->getLocalNotificationEnabled(kind));
        config()->setLocalNotificationEnabled(false, kind);
        EXPECT_FALSE(config()->getLocalNotificationEnabled(kind));
        EXPECT_FALSE(store()->getBoolForKey(kind, true));
    }
    // Flushed: a new store reads them back.
    engine::Settings::destroyInstance();
    for (const auto& kind : kinds) EXPECT_FALSE(config()->getLocalNotificationEnabled(kind)) << kind;
    // "event" is the start of two kinds switched off above and still reads true, as keys match as
    // a whole.
    EXPECT_TRUE(config()->getLocalNotificationEnabled("event"));
}

TEST_F(UserConfigTest, KindsThatNameASystemSettingOrNoneAreRefused) {
    // Together with the next line this gives two of the refused kinds a stored value, so the loop
    // meets keys that exist and keys that do not.
    config()->setBgmEnabled(false);
    config()->completedFirstAccess(UserConfig::GACHA_FIRST_ACCESS);
    // The refused kinds: the empty one, one byte over the limit of 256, anything beginning with
    // "BNE_" whether or not such a setting exists, and keys the program uses for its own values.
    const std::string refused[] = {
        "",
        std::string(257, 'k'),
        "BNE_bgm_enabled",
        "BNE_anything",
        "PlayVideo",
        "story_bgm_id",
        "tutorial_finishd_popup_type",
        "gacha_first_access",
        "birthday_entry_flash_3",
        "birthday_entry_flash_today_3",
        "debugUserUUID",
        "UserApiUrlKey",
        "Z2enwmh4Xxa3mgaN",
        "nStoryFlg",
    };
    for (const auto& kind : refused) {
        SCOPED_TRACE(kind);
        const bool had = store()->hasKey(kind);
        config()->setLocalNotificationEnabled(true, kind);
        // Both values are tried, since a write that repeats the stored value would change nothing.
        config()->setLocalNotificationEnabled(false, kind);
        EXPECT_EQ(store()->hasKey(kind), had);
        EXPECT_FALSE(UserConfig::isValidNotificationKind(kind));
        // The getter refuses as well: "BNE_bgm_enabled" holds false in the store, yet asked for as
        // a kind it reads true.
        EXPECT_TRUE(config()->getLocalNotificationEnabled(kind));
    }
    // The system's own values are untouched.
    EXPECT_FALSE(config()->getBgmEnabled());
    // Had the loop's last write gone through, this flag would now be false.
    EXPECT_TRUE(config()->getFirstAccess(UserConfig::GACHA_FIRST_ACCESS));
    EXPECT_FALSE(config()->getWasPlayedVideo());
    EXPECT_EQ(config()->getStoryBgmID(), -1);
}

TEST_F(UserConfigTest, SwitchesFromManyThreadsAtOnce) {
    // The Java side writes the switches from its own threads while the main thread reads them.
    std::vector<std::thread> threads;
    threads.reserve(8);
    for (int t = 0; t < 8; ++t) {
        // t is captured by value, because the loop goes on changing it while the thread runs.
        threads.emplace_back([t] {
            const std::string kind = "kind_" + std::to_string(t);
            for (int i = 0; i < 10; ++i) {
                // Ends on i = 9, so the kind is left true (9 % 2 == 1) and the voice false (9 % 2
                // == 0 fails). Each kind has one writer, while the voice switch is shared by the
                // eight threads.
                UserConfig::getInstance()->setLocalNotificationEnabled(i % 2 == 1, kind);
                UserConfig::getInstance()->setVoiceSound(i % 2 == 0);
            }
        });
    }
    // The result is not used; the reads are there to overlap with the writes.
    for (int i = 0; i < 100; ++i) config()->getBgmEnabled();
    // The checks below need finished threads. Whichever thread wrote the voice switch last, its
    // last value was false, so the result does not depend on the order.
    for (auto& thread : threads) thread.join();
    for (int t = 0; t < 8; ++t) EXPECT_TRUE(config()->getLocalNotificationEnabled("kind_" + std::to_string(t)));
    EXPECT_FALSE(config()->getVoiceSound());
}
