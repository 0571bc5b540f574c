#include "UserConfig.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string_view>

#include "Print.h"
#include "StrUtils.h"
#include "engine/Log.h"
#include "engine/Settings.h"

namespace {

constexpr const char* KEY_BGM_ENABLED = "BNE_bgm_enabled";
constexpr const char* KEY_SE_ENABLED = "BNE_se_enabled";
constexpr const char* KEY_VOICE_SOUND = "BNE_voice_sound";
constexpr const char* KEY_VIBRATION = "BNE_vibration";
constexpr const char* KEY_SHOW_FACE = "BNE_show_face";
constexpr const char* KEY_SHOW_AUTOPLAY_BTN = "BNE_show_autoplay_btn";
constexpr const char* KEY_TEXTAREA_TRANSPARENCY = "BNE_textarea_transparency";
constexpr const char* KEY_TYPING_INTERVAL = "BNE_typing_interval";
constexpr const char* KEY_TEXT_AREA_POSITION = "BNE_text_area_position";
constexpr const char* KEY_HISTORY_TEXT = "BNE_history_text";
constexpr const char* KEY_TEMP_WEARING_ITEMS_GARDEN = "BNE_temp_wearing_items_garden";
constexpr const char* KEY_TEMP_WEARING_ITEMS_ROOM = "BNE_temp_wearing_items_room";
constexpr const char* KEY_BACKGROUND_GONE_TIME = "background_gone_time";
constexpr const char* KEY_STORY_BGM_ID = "story_bgm_id";
constexpr const char* KEY_PLAY_VIDEO = "PlayVideo";
constexpr const char* KEY_CHAPTER_ORDER = "chapter_order";
constexpr const char* KEY_TICKET_ORDER = "ticket_order";
constexpr const char* KEY_TICKET_TOTAL = "ticket_total";
constexpr const char* KEY_TUTORIAL_FINISHED_POPUP_TYPE = "tutorial_finishd_popup_type";
constexpr const char* KEY_NEWS_VIEW_LATEST_ID = "news_view_latest_id";
constexpr const char* KEY_NEWS_VIEW_LATEST_TIME = "news_view_latest_time";
constexpr const char* KEY_NEXT_STORY_APPEAL_IMAGE_ID = "next_story_appeal_image_id";
constexpr const char* KEY_BIRTHDAY_ENTRY_FLASH = "birthday_entry_flash";
constexpr const char* KEY_BIRTHDAY_ENTRY_FLASH_TODAY = "birthday_entry_flash_today";

// By type number; null where the type names no flag.
constexpr const char* kFirstAccessKeys[] = {
    nullptr,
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
    nullptr,
    nullptr,
    "ticket_zero_first_access",
    "character_list_first_access",
    "character_details_first_access",
    "newcomer_first_access",
    "newcomer_story_first_access",
    "gacha_first_access",
    nullptr,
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

// Settings of this class without the "BNE_" prefix, and those that other parts of the system
// keep in the same store: a web page naming one as a notification kind must not reach it.
constexpr std::string_view kSystemKeys[] = {
    "background_gone_time",
    "story_bgm_id",
    "PlayVideo",
    "chapter_order",
    "ticket_order",
    "ticket_total",
    "tutorial_finishd_popup_type",
    "news_view_latest_id",
    "news_view_latest_time",
    "next_story_appeal_image_id",
    "debugUserUUID",
    "debugUserIndex",
    "users_birthday",
    "latestTimestampOfCheckingMorningSparrow",
    "UserJsUrlKey",
    "UserApiUrlKey",
    "Z2enwmh4Xxa3mgaN",
    "nCalenderStoryFlg",
    "nCalenderLetterFlg",
    "nCalenderHisStoryFlg",
    "nStoryFlg",
    "nStoryChoicesFlg",
};

// Longer kinds are no name a notification is scheduled under.
constexpr size_t kMaxNotificationKind = 256;

std::atomic<UserConfig*> g_instance{nullptr};
std::mutex g_instanceMutex;

// Looked up at every use rather than kept: the store may be dropped and read again (tests do).
engine::Settings* store() { return engine::Settings::getInstance(); }

std::string birthdayKey(const char* base, int n) { return engine::format("%s_%d", base, n); }

bool isSystemKey(std::string_view kind) {
    if (kind.starts_with("BNE_") || kind.starts_with("birthday_entry_flash_")) return true;
    if (std::find(std::begin(kSystemKeys), std::end(kSystemKeys), kind) != std::end(kSystemKeys)) return true;
    return std::any_of(std::begin(kFirstAccessKeys), std::end(kFirstAccessKeys),
                       [&](const char* key) { return key && kind == key; });
}

} // namespace

UserConfig* UserConfig::getInstance() {
    UserConfig* instance = g_instance.load(std::memory_order_acquire);
    if (instance) return instance;
    std::lock_guard<std::mutex> lock(g_instanceMutex);
    instance = g_instance.load(std::memory_order_relaxed);
    if (!instance) {
        instance = new UserConfig();
        g_instance.store(instance, std::memory_order_release);
    }
    return instance;
}

void UserConfig::destroyInstance() {
    std::lock_guard<std::mutex> lock(g_instanceMutex);
    delete g_instance.exchange(nullptr);
}

UserConfig::UserConfig() {
    // Loaded as stored, even outside 0..4; only the setter clamps.
    _typingIntervalIndex = store()->getIntegerForKey(KEY_TYPING_INTERVAL, 2);
}

// ---- Sound, voice and vibration ----

bool UserConfig::getBgmEnabled() const { return store()->getBoolForKey(KEY_BGM_ENABLED, true); }

void UserConfig::setBgmEnabled(bool enabled) {
    store()->setBoolForKey(KEY_BGM_ENABLED, enabled);
    store()->flush();
}

bool UserConfig::getSeEnabled() const { return store()->getBoolForKey(KEY_SE_ENABLED, true); }

void UserConfig::setSeEnabled(bool enabled) {
    store()->setBoolForKey(KEY_SE_ENABLED, enabled);
    store()->flush();
}

bool UserConfig::getVoiceSound() const { return store()->getBoolForKey(KEY_VOICE_SOUND, true); }

void UserConfig::setVoiceSound(bool enabled) {
    store()->setBoolForKey(KEY_VOICE_SOUND, enabled);
    store()->flush();
}

bool UserConfig::getVibrationFlag() const { return store()->getBoolForKey(KEY_VIBRATION, true); }

void UserConfig::setVibration(bool enabled) {
    store()->setBoolForKey(KEY_VIBRATION, enabled);
    store()->flush();
}

// ---- Story screen ----

bool UserConfig::getShowFace() const { return store()->getBoolForKey(KEY_SHOW_FACE, true); }

void UserConfig::setShowFace(bool show) {
    store()->setBoolForKey(KEY_SHOW_FACE, show);
    store()->flush();
}

bool UserConfig::getShowAutoPlayFlag() const { return store()->getBoolForKey(KEY_SHOW_AUTOPLAY_BTN, true); }

void UserConfig::setShowAutoPlayFlag(bool show) {
    store()->setBoolForKey(KEY_SHOW_AUTOPLAY_BTN, show);
    store()->flush();
}

int UserConfig::getTrans() const { return store()->getIntegerForKey(KEY_TEXTAREA_TRANSPARENCY, 255); }

void UserConfig::setTrans(int transparency) {
    if (transparency > 255 || transparency < 0) transparency = 255;
    store()->setIntegerForKey(KEY_TEXTAREA_TRANSPARENCY, transparency);
    store()->flush();
}

void UserConfig::resetTrans() { setTrans(255); }

int UserConfig::getTypingIntervalIndex() const { return _typingIntervalIndex; }

void UserConfig::setTypingIntervalIndex(int index) {
    _typingIntervalIndex = std::clamp(index, 0, 4);
    store()->setIntegerForKey(KEY_TYPING_INTERVAL, _typingIntervalIndex);
}

int UserConfig::getTextAreaOffsetIndex() const { return store()->getIntegerForKey(KEY_TEXT_AREA_POSITION, 0); }

void UserConfig::setTextAreaOffsetIndex(int index) {
    store()->setIntegerForKey(KEY_TEXT_AREA_POSITION, index);
    store()->flush();
}

std::string UserConfig::getHistoryScript() const { return store()->getStringForKey(KEY_HISTORY_TEXT, ""); }

void UserConfig::setHistoryScript(const std::string& script) {
    store()->setStringForKey(KEY_HISTORY_TEXT, script);
    store()->flush();
}

bool UserConfig::getAutoPlayFlag() const { return _autoPlayFlag; }

void UserConfig::setAutoPlayFlag(bool flag) { _autoPlayFlag = flag; }

bool UserConfig::getDebugAutoPlayFlag() const { return _debugAutoPlayFlag; }

void UserConfig::setDebugAutoPlayFlag(bool flag) { _debugAutoPlayFlag = flag; }

int UserConfig::getStoryBgmID() const { return store()->getIntegerForKey(KEY_STORY_BGM_ID, -1); }

void UserConfig::setStoryBgmID(int id) { store()->setIntegerForKey(KEY_STORY_BGM_ID, id); }

void UserConfig::clearStoryBgmId() { store()->setIntegerForKey(KEY_STORY_BGM_ID, -1); }

// ---- Local notifications ----

bool UserConfig::isValidNotificationKind(const std::string& kind) {
    return !kind.empty() && kind.size() <= kMaxNotificationKind && !isSystemKey(kind);
}

bool UserConfig::getLocalNotificationEnabled(const std::string& kind) const {
    if (!isValidNotificationKind(kind)) {
        Print::error("%s / 通知の種類が不正です: %s", __PRETTY_FUNCTION__, kind.c_str());
        return true;
    }
    return store()->getBoolForKey(kind, true);
}

void UserConfig::setLocalNotificationEnabled(bool enabled, const std::string& kind) {
    if (!isValidNotificationKind(kind)) {
        Print::error("%s / 通知の種類が不正です: %s", __PRETTY_FUNCTION__, kind.c_str());
        return;
    }
    store()->setBoolForKey(kind, enabled);
    store()->flush();
}

// ---- Avatar items worn on trial ----

namespace {

const char* wearingKey(UserConfig::WearingAvatarType type) {
    return type == UserConfig::GARDEN ? KEY_TEMP_WEARING_ITEMS_GARDEN : KEY_TEMP_WEARING_ITEMS_ROOM;
}

} // namespace

std::vector<int> UserConfig::getTempWearingAvatarItems(WearingAvatarType type) const {
    return StrUtils::stringToVectorInt(store()->getStringForKey(wearingKey(type), ""));
}

void UserConfig::setTempWearingAvatarItems(const std::vector<int>& items, WearingAvatarType type) {
    store()->setStringForKey(wearingKey(type), StrUtils::vectorIntToString(items));
    store()->flush();
}

bool UserConfig::isBeingDressed(int itemId) const {
    for (WearingAvatarType type : {ROOM, GARDEN}) {
        const std::vector<int> items = getTempWearingAvatarItems(type);
        if (std::find(items.begin(), items.end(), itemId) != items.end()) return true;
    }
    return false;
}

// ---- Time, video, story order, news and birthdays ----

long UserConfig::getBackgroundGoneTime() const { return store()->getIntegerForKey(KEY_BACKGROUND_GONE_TIME, 0); }

void UserConfig::setBackgroundGoneTime(long time) {
    store()->setIntegerForKey(KEY_BACKGROUND_GONE_TIME, static_cast<int32_t>(time));
}

bool UserConfig::getWasPlayedVideo() const { return store()->getBoolForKey(KEY_PLAY_VIDEO, false); }

void UserConfig::setWasPlayedVideo(bool played) {
    store()->setBoolForKey(KEY_PLAY_VIDEO, played);
    store()->flush();
}

int UserConfig::getChapterOrder() const { return store()->getIntegerForKey(KEY_CHAPTER_ORDER, -1); }

void UserConfig::setChapterOrder(int order) {
    store()->setIntegerForKey(KEY_CHAPTER_ORDER, order);
    store()->flush();
}

int UserConfig::getTicketOrder() const { return store()->getIntegerForKey(KEY_TICKET_ORDER, -1); }

void UserConfig::setTicketOrder(int order) {
    store()->setIntegerForKey(KEY_TICKET_ORDER, order);
    store()->flush();
}

int UserConfig::getTicketTotal() const { return store()->getIntegerForKey(KEY_TICKET_TOTAL, -1); }

void UserConfig::setTicketTotal(int total) {
    store()->setIntegerForKey(KEY_TICKET_TOTAL, total);
    store()->flush();
}

UserConfig::TutorialFinishedPopupType UserConfig::getTutorialFinishedPopupType() const {
    return store()->getIntegerForKey(KEY_TUTORIAL_FINISHED_POPUP_TYPE, 0);
}

void UserConfig::setTutorialFinishedPopupType(TutorialFinishedPopupType type) {
    store()->setIntegerForKey(KEY_TUTORIAL_FINISHED_POPUP_TYPE, type);
    store()->flush();
}

int UserConfig::getNewsViewLatestInfoId() const { return store()->getIntegerForKey(KEY_NEWS_VIEW_LATEST_ID, 0); }

void UserConfig::setNewsViewLatestInfoId(int id) {
    store()->setIntegerForKey(KEY_NEWS_VIEW_LATEST_ID, id);
    store()->flush();
}

int UserConfig::getNewsViewLatestTime() const { return store()->getIntegerForKey(KEY_NEWS_VIEW_LATEST_TIME, 0); }

void UserConfig::setNewsViewLatestTime(int time) {
    store()->setIntegerForKey(KEY_NEWS_VIEW_LATEST_TIME, time);
    store()->flush();
}

int UserConfig::getNextStoryAppealImage() const { return store()->getIntegerForKey(KEY_NEXT_STORY_APPEAL_IMAGE_ID, 0); }

void UserConfig::setNextStoryAppealImageID(int id) {
    store()->setIntegerForKey(KEY_NEXT_STORY_APPEAL_IMAGE_ID, id);
    store()->flush();
}

bool UserConfig::getIsReadBirthdayEntryFlash(int n) const {
    return store()->getBoolForKey(birthdayKey(KEY_BIRTHDAY_ENTRY_FLASH, n), false);
}

void UserConfig::setIsReadBirthdayEntryFlash(int n, bool read) {
    store()->setBoolForKey(birthdayKey(KEY_BIRTHDAY_ENTRY_FLASH, n), read);
    store()->flush();
}

bool UserConfig::getIsReadBirthdayEntryFlashToday(int n) const {
    return store()->getBoolForKey(birthdayKey(KEY_BIRTHDAY_ENTRY_FLASH_TODAY, n), false);
}

void UserConfig::setIsReadBirthdayEntryFlashToday(int n, bool read) {
    store()->setBoolForKey(birthdayKey(KEY_BIRTHDAY_ENTRY_FLASH_TODAY, n), read);
    store()->flush();
}

// ---- First access ----

const char* UserConfig::getFirstAccessKey(TutorialFirstAccessType type) {
    const int index = static_cast<int>(type);
    if (index < 1 || index >= static_cast<int>(std::size(kFirstAccessKeys))) return nullptr;
    return kFirstAccessKeys[index];
}

bool UserConfig::getFirstAccess(TutorialFirstAccessType type) const {
    const char* key = getFirstAccessKey(type);
    if (!key) {
        Print::error("%s / マッチするキーがありません / %d", __PRETTY_FUNCTION__, static_cast<int>(type));
        return false;
    }
    return store()->getBoolForKey(key, false);
}

void UserConfig::completedFirstAccess(TutorialFirstAccessType type) {
    if (const char* key = getFirstAccessKey(type)) {
        store()->setBoolForKey(key, true);
    } else {
        Print::error("%s / マッチするキーがありません / %d", __PRETTY_FUNCTION__, static_cast<int>(type));
    }
    store()->flush();
}

void UserConfig::resetFirstAccess() {
    for (const char* key : kFirstAccessKeys) {
        if (key) store()->setBoolForKey(key, false);
    }
    store()->flush();
}
