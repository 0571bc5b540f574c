/*
 * Declares a store that is written through save and read through getters and yes-or-no queries. It
 * starts out in the same state that reset restores, so queries may be called before the first
 * reply and then find nothing cleared, bought or selectable. The cleared and bought lists have no
 * getters; they are reached through the queries alone.
 */
#pragma once

// The server's view of the player's calendar for one character, from the replies to
// "userCalendar" (which replaces the whole state) and "completeMission" (which moves the next
// chapter and ticket). Memory only. Main thread.

#include <string>
#include <vector>

#include "ClearCharacterInfo.h"
#include "ClearMissionInfo.h"
#include "engine/Ref.h"
#include "engine/Value.h"

class CalendarApiModel : public engine::Ref {
public:
    ENGINE_CREATE_FUNC(CalendarApiModel);

    virtual bool init() { return true; }
    // The queries below read the fields directly, so overriding one of these getters changes what
    // it reports but not what the queries answer.
    virtual std::string getCharaCd() const { return _charaCd; }
    virtual int getLovePoint1() const { return _lovePoint1; }
    virtual int getLovePoint2() const { return _lovePoint2; }
    virtual int getLovePoint3() const { return _lovePoint3; }
    virtual int getNeedLovePoint1() const { return _needLovePoint1; }
    virtual int getNeedLovePoint2() const { return _needLovePoint2; }
    virtual int getNextChapterId() const { return _nextChapterId; }
    virtual int getNextTicketId() const { return _nextTicketId; }
    virtual int getTicketNo() const { return _ticketNo; }
    virtual std::string getRoute() const { return _route; }
    virtual int getMissionId() const { return _missionId; }
    virtual int getTicketFree() const { return _ticketFree; }
    virtual int getTicket() const { return _ticket; }
    virtual int getPoint() const { return _point; }
    virtual int getKey() const { return _key; }
    virtual std::string getWebUrl() const { return _webUrl; }

    static engine::ValueMap getSaveKeys();
    // An item without a "data" map is refused, with a log line, and changes nothing.
    void save(engine::ValueMap* item);
    // Public, so it can be called without save; the checks that save makes on the item are then
    // the caller's task.
    void saveUserInfo(const engine::ValueMap& data);
    void saveSelectRoute(const engine::ValueMap& data);
    void reset();

    bool isClearedMissionById(int missionId) const;
    std::string getMissionClearTypeById(int missionId) const;
    bool isClearedCharacterByCode(const std::string& charaCd) const;
    int getClearCountByCharaCode(const std::string& charaCd) const;
    bool isClearedCharacterRoute(const std::string& charaCd, const std::string& route) const;
    bool isBoughtPovChapterById(int chapterId) const;
    bool isSelectableRouteA() const;
    bool isSelectableRouteB() const;

private:
    // Takes the entry by value, so that it can be moved into the list.
    void _mergeClearMission(ClearMissionInfo info);

    // At most one entry per mission id, kept so by _mergeClearMission.
    std::vector<ClearMissionInfo> _clearMissions;
    // May hold several entries for one character; the clear count depends on that.
    std::vector<ClearCharacterInfo> _clearCharacters;
    std::vector<int> _boughtChapterIds;
    std::string _charaCd;
    int _lovePoint1 = -1;
    int _lovePoint2 = -1;
    int _lovePoint3 = -1;
    // While a need is -1 its route stays closed, whatever the points.
    int _needLovePoint1 = -1;
    int _needLovePoint2 = -1;
    // The next chapter and ticket are the only fields that both replies write.
    int _nextChapterId = -1;
    int _nextTicketId = -1;
    int _ticketNo = -1;
    std::string _route;
    int _missionId = -1;
    int _ticketFree = -1;
    int _ticket = -1;
    int _point = -1;
    int _key = -1;
    std::string _webUrl;
};
