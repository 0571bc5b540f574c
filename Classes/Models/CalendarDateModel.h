#pragma once

// One day (episode) of a character's calendar: its main story and side story, what they cost,
// its mission, and what the player has unlocked and read, read from a calendar file row merged
// with the server's calendar state (CalendarModelManager). Nothing changes it after it is made.

#include <string>

#include "engine/Ref.h"
#include "engine/Value.h"

class CalendarDateModel : public engine::Ref {
public:
    // Strings, so that the many lookups of a calendar make no key each.
    static inline const std::string KEY_STORY_NUM = "story_num";
    static inline const std::string KEY_CHAPTER_ID_MAIN = "chapter_id_main";
    static inline const std::string KEY_TICKET_NUM_MAIN = "ticket_num_main";
    static inline const std::string KEY_CHARA_CD = "chara_cd";
    static inline const std::string KEY_TITLE = "title";
    static inline const std::string KEY_PREVIEW = "preview";
    static inline const std::string KEY_VOICE_CD = "voice_cd";
    static inline const std::string KEY_MISSION_TYPE = "mission_type";
    static inline const std::string KEY_MISSION_ID = "mission_id";
    static inline const std::string KEY_MISSION_CLEAR_STATE = "mission_clear_state";
    static inline const std::string KEY_MISSION_ACTIVE = "mission_active";
    static inline const std::string KEY_NEED_PARAM_FOR_MAIL = "need_param_for_mail";
    static inline const std::string KEY_POV_TYPE = "pov_type";
    static inline const std::string KEY_TICKET_NUM_POV = "ticket_num_pov";
    static inline const std::string KEY_CHAPTER_ID_SUB = "chapter_id_sub";
    static inline const std::string KEY_TICKET_ID_SUB = "ticket_id_sub";
    static inline const std::string KEY_ROUTE_TYPE = "route_type";
    static inline const std::string KEY_NEED_TICKET = "need_ticket";
    static inline const std::string KEY_NEED_POINT_FOR_TICKET = "need_point_for_ticket";
    static inline const std::string KEY_NEED_KEY = "need_key";
    static inline const std::string KEY_NEED_POINT_FOR_KEY = "need_point_for_key";
    static inline const std::string KEY_UNLOCKED_MAIN = "unlocked_main";
    static inline const std::string KEY_READED_MAIN = "readed_main";
    static inline const std::string KEY_TOUCHABLE_POV = "touchable_pov";
    static inline const std::string KEY_UNLOCKED_POV = "unlocked_pov";

    // The side-story type of a day without one.
    static constexpr int POV_TYPE_NONE = -1;
    // The side story that opens only once the character's story has been cleared.
    static constexpr int POV_TYPE_AFTER_CLEAR = 2;

    static CalendarDateModel* createWithValueMap(const engine::ValueMap& row);

    // Reads the merged row; a key the row lacks leaves its field at the default.
    bool initWithValueMap(const engine::ValueMap& row);

    virtual int getStoryNumber() const { return _storyNumber; }
    virtual int getChapterIdMain() const { return _chapterIdMain; }
    virtual int getTicketNumMain() const { return _ticketNumMain; }
    virtual std::string getCharaCd() const { return _charaCd; }
    virtual std::string getTitle() const { return _title; }
    virtual std::string getPreview() const { return _preview; }
    virtual std::string getVoiceCd() const { return _voiceCd; }
    virtual int getMissionType() const { return _missionType; }
    virtual int getMissionId() const { return _missionId; }
    virtual std::string getMissionClearState() const { return _missionClearState; }
    virtual bool getMissionActive() const { return _missionActive; }
    virtual int getNeedParamForMail() const { return _needParamForMail; }
    virtual int getPovType() const { return _povType; }
    virtual int getTicketNumPov() const { return _ticketNumPov; }
    virtual int getChapterIdSub() const { return _chapterIdSub; }
    virtual int getTicketIdSub() const { return _ticketIdSub; }
    virtual std::string getRouteType() const { return _routeType; }
    virtual int getNeedTicketNum() const { return _needTicketNum; }
    virtual int getNeedPointForTicketNum() const { return _needPointForTicketNum; }
    virtual int getNeedKeyNum() const { return _needKeyNum; }
    virtual int getNeedPointForKeyNum() const { return _needPointForKeyNum; }

    bool isUnlockedMain() const { return _unlockedMain; }
    bool isReadedMain() const { return _readedMain; }
    bool isUnlockedPov() const { return _unlockedPov; }
    bool isTouchablePov() const { return _touchablePov; }
    bool hasPovStory() const { return _povType != POV_TYPE_NONE; }

private:
    bool _unlockedMain = false;
    bool _readedMain = false;
    bool _unlockedPov = false;
    bool _touchablePov = false;
    int _storyNumber = -1;
    int _chapterIdMain = -1;
    int _ticketNumMain = -1;
    std::string _charaCd;
    std::string _title;
    std::string _preview;
    std::string _voiceCd;
    int _missionType = -1;
    int _missionId = -1;
    std::string _missionClearState;
    bool _missionActive = false;
    int _needParamForMail = -1;
    int _povType = POV_TYPE_NONE;
    int _ticketNumPov = -1;
    int _chapterIdSub = -1;
    int _ticketIdSub = -1;
    std::string _routeType;
    int _needTicketNum = -1;
    int _needPointForTicketNum = -1;
    int _needKeyNum = -1;
    int _needPointForKeyNum = -1;
};
