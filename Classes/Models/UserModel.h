/*
 * Holds the player's data in memory, with getters for the screens and one save routine per server
 * action. A response goes through save(), which picks the routine by the item's action; the few
 * public setters cover the token, the server time and the love points. Until an answer arrives the
 * fields show their initial values. The string and list getters return copies, so what a caller
 * holds does not follow later saves.
 */
#pragma once

// The player's state as the game server last reported it: token and server time, profile,
// points and currencies, tickets and stamina, the current character with its love points,
// route and cleared endings, missions, tutorial state, invitation and friend search code, and
// the birthday kept in the settings store. Main thread.

#include <string>
#include <vector>

#include "ClearEndHistoryModel.h"
#include "MissionInfoModel.h"
#include "Story/Story.h"
#include "engine/Ref.h"
#include "engine/RefVector.h"
#include "engine/Value.h"

class UserModel : public engine::Ref {
public:
    // Counting starts at 1, so a 0 is no route: isRouteType logs it as an error and returns false.
    enum RouteType : int {
        ROUTE_TYPE_A = 1,
        ROUTE_TYPE_B = 2,
    };
    // The ending codes "a1", "b1", "a2", "b2", "a3", "b3".
    enum RouteClearType : int {
        // The numbers are indexes into the code table of isClearRoute, so both must keep the same
        // order; 2 has to stay the place of "a2".
        ROUTE_CLEAR_TYPE_A1 = 0,
        ROUTE_CLEAR_TYPE_B1 = 1,
        ROUTE_CLEAR_TYPE_A2 = 2,
        ROUTE_CLEAR_TYPE_B2 = 3,
        ROUTE_CLEAR_TYPE_A3 = 4,
        ROUTE_CLEAR_TYPE_B3 = 5,
    };
    // The tutorial id of a player who finished the tutorial.
    static constexpr int TUTORIAL_FINISHED_ID = 9999;

    ENGINE_CREATE_FUNC(UserModel);

    // Restores the birthday from the settings store; the other fields wait for the server's
    // answers.
    bool init();

    virtual std::string getToken() const { return _token; }
    virtual void setToken(const std::string& token) { _token = token; }
    virtual int getServerTime() const { return _serverTime; }
    // morningSparrow measures the day by this value and not by the device's clock, so it has to be
    // current before that call.
    virtual void setServerTime(int serverTime) { _serverTime = serverTime; }
    virtual int getLovePA() const { return _lovePA; }
    // The love points can be set directly, but the next "status" or "changeChara" answer
    // overwrites all three.
    virtual void setLovePA(int lovePoint) { _lovePA = lovePoint; }
    virtual int getLovePB() const { return _lovePB; }
    virtual void setLovePB(int lovePoint) { _lovePB = lovePoint; }
    virtual int getLovePC() const { return _lovePC; }
    virtual void setLovePC(int lovePoint) { _lovePC = lovePoint; }
    virtual std::string getNickname() const { return _nickname; }
    virtual int getTitleId() const { return _titleId; }
    virtual std::string getIntroduction() const { return _introduction; }
    virtual std::string getAvatarThumbnail() const { return _avatarThumbnail; }
    virtual int getAvatarPoint() const { return _avatarPoint; }
    virtual int getMiniGamePoint() const { return _miniGamePoint; }
    virtual int getTotalMiniGamePoint() const { return _totalMiniGamePoint; }
    // Follows the tutorial id of the latest "top" answer and is false before the first one.
    // TutorialProgressModel stores it next to the progress.
    virtual bool getIsTutorialFinished() const { return _isTutorialFinished; }
    virtual int getTutorialId() const { return _tutorialId; }
    virtual int getStoryTicketCount() const { return _storyTicketCount; }
    virtual int getMaxUseStoryTicket() const { return _maxUseStoryTicket; }
    virtual int getStaminaPoint() const { return _staminaPoint; }
    virtual int getMaxStaminaPoint() const { return _maxStaminaPoint; }
    virtual int getGold() const { return _gold; }
    virtual int getPoint() const { return _point; }
    virtual int getClearCount() const { return _clearCount; }
    virtual std::string getEndingName() const { return _endingName; }
    virtual int getCharaId() const { return _charaId; }
    virtual std::string getCharaCd() const { return _charaCd; }
    virtual std::string getThumbnailFilename() const { return _thumbnailFilename; }
    virtual int getChapterSimple() const { return _chapterSimple; }
    virtual int getNextTicketId() const { return _nextTicketId; }
    virtual std::string getRoute() const { return _route; }
    virtual int getRoomAvatarCount() const { return _roomAvatarCount; }
    virtual int getMaxRoomCount() const { return _maxRoomCount; }
    virtual int getGardenAvatarCount() const { return _gardenAvatarCount; }
    virtual int getMaxGardenCount() const { return _maxGardenCount; }
    virtual std::string getLoginBonus() const { return _loginBonus; }
    virtual int getLoginStampId() const { return _loginStampId; }
    virtual std::string getInviteId() const { return _inviteId; }
    virtual std::string getKVTwitterText() const { return _kvTwitterText; }
    virtual std::string getKVLineText() const { return _kvLineText; }
    virtual std::string getKVMailText() const { return _kvMailText; }
    virtual std::string getAppTwitterText() const { return _appTwitterText; }
    virtual std::string getAppLineText() const { return _appLineText; }
    virtual std::string getAppMailText() const { return _appMailText; }
    virtual std::string getFriendSearchCode() const { return _friendSearchCode; }
    virtual std::vector<std::string> getClearStatusList() const { return _clearStatusList; }
    // A copy of the list, so a loop over it is not upset when saveClearHistory rebuilds the
    // original.
    virtual engine::RefVector<ClearEndHistoryModel*> getClearEndHistoryList() const { return _clearEndHistoryList; }
    virtual engine::RefVector<MissionInfoModel*> getMissionList() const { return _missionList; }
    virtual std::string getBirthday() const { return _birthday; }
    virtual int getStoryStatus() const { return _storyStatus; }
    virtual int getSelectedCharaId() const { return _selectedCharaId; }
    virtual bool getIsFirstLogin() const { return _isFirstLogin; }

    // The actions this model wants to receive, as a map from action name to true; save() handles
    // exactly these.
    static engine::ValueMap getSaveKeys();
    // An item without a "data" map is refused, with a log line, and changes nothing. In the
    // data every key is required: a missing one reads as the value's default.
    void save(engine::ValueMap* item);
    // The broadest routine: it replaces the profile, points, character, route, cleared endings and
    // missions together.
    void saveStatus(const engine::ValueMap& data);
    void saveBadge(const engine::ValueMap& data);
    void saveMaxValue(const engine::ValueMap& data);
    void saveInvitation(const engine::ValueMap& data);
    void saveUserStatusDetail(const engine::ValueMap& data);
    // Only the two balances after a purchase; whatever was bought is not recorded here.
    void saveBuyItem(const engine::ValueMap& data);
    // Sets the tutorial id, the finished flag derived from it, and the first-login flag.
    void saveTop(const engine::ValueMap& data);
    void saveClearHistory(const engine::ValueMap& data);
    // Updates the current character and its love points, and passes an optional modal value on to
    // the web view's local storage.
    void saveChangeChara(const engine::ValueMap& data);
    void saveAvatar(const engine::ValueMap&) {}

    // Writes to the settings store as well as the field, so the value is there again at the next
    // init().
    void saveBirthday(const std::string& birthday);
    // Gives an empty birthday when none has been stored.
    void loadStrageData();

    // Looks through the missions of the last "status" answer, and so gives false until one has
    // been saved.
    bool isMission(Story::MissionType type) const;
    // The last mission of that type, or null.
    MissionInfoModel* getMissionInfoModelInMissionByMissionType(Story::MissionType type) const;
    // Compares with the lower-case route text of the last "status" answer, "a" or "b"; the match
    // is exact.
    bool isRouteType(RouteType type) const;
    // Whether the ending's code is among the cleared ones of the last "status" answer.
    bool isClearRoute(RouteClearType type) const;
    engine::RefVector<ClearEndHistoryModel*> getClearEndHistoryModelList() const { return _clearEndHistoryList; }
    // Whether a new game day, which begins at 05:00 local time, has begun at the server time since
    // the previous call (or ever, on the first call of the device).
    bool morningSparrow();

private:
    std::string _token;
    // Seconds since the Unix epoch. This fixed value stands in until setServerTime is called.
    int _serverTime = 1417595631;
    int _lovePA = 0;
    int _lovePB = 0;
    int _lovePC = 0;
    std::string _nickname;
    int _titleId = 0;
    std::string _introduction;
    std::string _avatarThumbnail;
    int _avatarPoint = 0;
    int _miniGamePoint = 0;
    int _totalMiniGamePoint = 0;
    // Written together with _tutorialId in saveTop and nowhere else, which keeps the two in step.
    bool _isTutorialFinished = false;
    int _tutorialId = 0;
    // The count comes with "badge" and the limit below with "maxvalue", so one can already be set
    // while the other is still 0.
    int _storyTicketCount = 0;
    int _maxUseStoryTicket = 0;
    // Comes with "status", its maximum with "maxvalue". Code that divides by the maximum has to
    // allow for 0 before that answer.
    int _staminaPoint = 0;
    int _maxStaminaPoint = 0;
    // Gold and points are written by both "status" and "buyItem"; these fields show whichever came
    // last.
    int _gold = 0;
    int _point = 0;
    int _clearCount = 0;
    std::string _endingName;
    // -1 until a "status" or "changeChara" answer names a character.
    int _charaId = -1;
    std::string _charaCd;
    std::string _thumbnailFilename;
    int _chapterSimple = 0;
    int _nextTicketId = 0;
    std::string _route;
    int _roomAvatarCount = 0;
    int _maxRoomCount = 0;
    int _gardenAvatarCount = 0;
    int _maxGardenCount = 0;
    std::string _loginBonus;
    // Written by both "status" and "userStatusDetail", like the title id and the friend search
    // code.
    int _loginStampId = 0;
    std::string _inviteId;
    std::string _kvTwitterText;
    std::string _kvLineText;
    std::string _kvMailText;
    std::string _appTwitterText;
    std::string _appLineText;
    std::string _appMailText;
    std::string _friendSearchCode;
    // Ending codes such as "a1", in the server's order; duplicates are kept, which does no harm to
    // the lookup in isClearRoute.
    std::vector<std::string> _clearStatusList;
    // Replaced as a whole by each "clearHistory" answer, never appended to across answers.
    engine::RefVector<ClearEndHistoryModel*> _clearEndHistoryList;
    engine::RefVector<MissionInfoModel*> _missionList;
    std::string _birthday;
    // -1 means no "status" answer yet, which differs from a status of 0.
    int _storyStatus = -1;
    int _selectedCharaId = -1;
    bool _isFirstLogin = false;
};
