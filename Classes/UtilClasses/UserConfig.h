#pragma once

// Every persisted setting and one-time flag of the player, kept in the engine's settings store,
// and three values that live in memory only. The keys are stored data: never rename one.
//
// Threads: the sound, voice, vibration and notification switches are also read and written
// from the Java side's threads; the store locks itself, and the memory-only values are written
// on the main thread only.

#include <string>
#include <vector>

class UserConfig {
public:
    // The first-access flags; 16, 17 and 24 name no flag.
    enum TutorialFirstAccessType : int {
        ROOM_TOP_FIRST_ACCESS = 1,
        ITEM_TOP_FIRST_ACCESS = 2,
        ROOM_AVATAR_FIRST_ACCESS = 3,
        ROOM_AVATAR_MENU_ACCESS = 4,
        ROOM_GARDEN_FIRST_ACCESS = 5,
        ROOM_GARDEN_MENU_ACCESS = 6,
        ALBUM_ACCESS = 7,
        STATUS_SELF = 8,
        STATUS_OTHER = 9,
        SHOP_FIRST_ACCESS = 10,
        FRIEND_TOP_FIRST_ACCESS = 11,
        FRIEND_SEARCH_FIRST_ACCESS = 12,
        FRIEND_LIST_NORMAL_FIRST_ACCESS = 13,
        FRIEND_LIST_NO_FRIEND_FIRST_ACCESS = 14,
        FRIEND_SEND_MESSAGE_FIRST_ACCESS = 15,
        FREE_TICKET_RECOVERY = 16,
        TICKET_EXPENSE = 17,
        TICKET_ZERO_FIRST_ACCESS = 18,
        CHARACTER_LIST_FIRST_ACCESS = 19,
        CHARACTER_DETAILS_FIRST_ACCESS = 20,
        NEWCOMER_FIRST_ACCESS = 21,
        NEWCOMER_STORY_FIRST_ACCESS = 22,
        GACHA_FIRST_ACCESS = 23,
        RESERVED_24 = 24,
        AVATAR_CHECK_FIRST_ACCESS = 25,
        PARAMETER_CHECK_FIRST_ACCESS = 26,
        MINIGAME_TOP_FIRST_ACCESS = 27,
        MINIGAME_QUEEN_TRAINING_FIRST_ACCESS = 28,
        MINIGAME_TRAINING_AGAIN_FIRST_ACCESS = 29,
        MAIL_TOP_FIRST_ACCESS = 30,
        MAIL_OPENED_ACCESS = 31,
        MAIL_PRESENT_ACCESS = 32,
        PRESENT_BOX_FIRST_ACCESS = 33,
        MYPAGE_BTN_OPEN = 34,
        TUTORIAL_GACHA_TOP = 35,
        TUTORIAL_GACHA_PLAY = 36,
        TUTORIAL_GACHA_CHANGE_AVATAR = 37,
        TUTORIAL_GACHA_GET_PRESENT = 38,
        TUTORIAL_GACHA_OPEN_GACHA = 39,
        TUTORIAL_STORY = 40,
        SCENARIO_EVENT_CHARA_SELECT = 41,
    };

    // Which tried-on avatar list: 1 the garden, any other value the room.
    enum WearingAvatarType : int {
        ROOM = 0,
        GARDEN = 1,
    };

    // Stored unchanged.
    using TutorialFinishedPopupType = int;

    static UserConfig* getInstance();
    // Drops the singleton, so that the next getInstance reads the store again (tests).
    static void destroyInstance();

    // ---- Sound, voice and vibration ----
    bool getBgmEnabled() const;
    void setBgmEnabled(bool enabled);
    bool getSeEnabled() const;
    void setSeEnabled(bool enabled);
    bool getVoiceSound() const;
    void setVoiceSound(bool enabled);
    bool getVibrationFlag() const;
    void setVibration(bool enabled);

    // ---- Story screen ----
    bool getShowFace() const;
    void setShowFace(bool show);
    bool getShowAutoPlayFlag() const;
    void setShowAutoPlayFlag(bool show);
    // The text window's opacity; a value outside 0..255 is stored as 255.
    int getTrans() const;
    void setTrans(int transparency);
    void resetTrans();
    // Kept in memory, written without flushing; clamped to 0..4 when set.
    int getTypingIntervalIndex() const;
    void setTypingIntervalIndex(int index);
    int getTextAreaOffsetIndex() const;
    void setTextAreaOffsetIndex(int index);
    std::string getHistoryScript() const;
    void setHistoryScript(const std::string& script);
    // Memory only.
    bool getAutoPlayFlag() const;
    void setAutoPlayFlag(bool flag);
    bool getDebugAutoPlayFlag() const;
    void setDebugAutoPlayFlag(bool flag);
    // The music of the running story, -1 for none; not flushed.
    int getStoryBgmID() const;
    void setStoryBgmID(int id);
    void clearStoryBgmId();

    // ---- Local notifications ----
    // The kind is the settings key itself, any text of 1 to 256 bytes. A kind that names one of
    // the system's own settings is refused with a log line: it reads as true and is never written.
    bool getLocalNotificationEnabled(const std::string& kind) const;
    void setLocalNotificationEnabled(bool enabled, const std::string& kind);
    static bool isValidNotificationKind(const std::string& kind);

    // ---- Avatar items worn on trial ----
    std::vector<int> getTempWearingAvatarItems(WearingAvatarType type) const;
    void setTempWearingAvatarItems(const std::vector<int>& items, WearingAvatarType type);
    // In the room list or, failing that, the garden list.
    bool isBeingDressed(int itemId) const;

    // ---- Time, video, story order, news and birthdays ----
    // Stored as a 32-bit int.
    long getBackgroundGoneTime() const;
    void setBackgroundGoneTime(long time);
    bool getWasPlayedVideo() const;
    void setWasPlayedVideo(bool played);
    int getChapterOrder() const;
    void setChapterOrder(int order);
    int getTicketOrder() const;
    void setTicketOrder(int order);
    int getTicketTotal() const;
    void setTicketTotal(int total);
    TutorialFinishedPopupType getTutorialFinishedPopupType() const;
    void setTutorialFinishedPopupType(TutorialFinishedPopupType type);
    int getNewsViewLatestInfoId() const;
    void setNewsViewLatestInfoId(int id);
    int getNewsViewLatestTime() const;
    void setNewsViewLatestTime(int time);
    int getNextStoryAppealImage() const;
    void setNextStoryAppealImageID(int id);
    bool getIsReadBirthdayEntryFlash(int n) const;
    void setIsReadBirthdayEntryFlash(int n, bool read);
    bool getIsReadBirthdayEntryFlashToday(int n) const;
    void setIsReadBirthdayEntryFlashToday(int n, bool read);

    // ---- First access ----
    // False until completed; a type without a flag logs an error and reads false.
    bool getFirstAccess(TutorialFirstAccessType type) const;
    void completedFirstAccess(TutorialFirstAccessType type);
    // Every flag back to false, one flush.
    void resetFirstAccess();
    // The type's settings key, or null when it names no flag.
    static const char* getFirstAccessKey(TutorialFirstAccessType type);

private:
    UserConfig();

    bool _autoPlayFlag = false;
    int _typingIntervalIndex = 2;
    bool _debugAutoPlayFlag = false;
};
