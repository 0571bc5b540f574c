#pragma once

// What the server last answered about story progress: the next ticket and chapter, the mission
// that interrupts the story, the choice already answered, the presents and message of a
// completed mission and the items granted at the end of a route. Each field keeps its value
// until an answer writes it again. Memory only. Main thread.

#include <string>
#include <vector>

#include "engine/Ref.h"
#include "engine/Value.h"

class StoryAPIModel : public engine::Ref {
public:
    ENGINE_CREATE_FUNC(StoryAPIModel);

    bool init();

    virtual int getChapterID() const { return _chapterId; }
    virtual int getTicketID() const { return _ticketId; }
    virtual int getMissionType() const { return _missionType; }
    virtual int getMissionID() const { return _missionId; }
    virtual bool getIsNextBothRouteMax() const { return _isNextBothRouteMax; }
    virtual engine::ValueVector getCharacterPresents() const { return _characterPresents; }
    virtual engine::ValueVector getInitStoryItemVector() const { return _initStoryItems; }
    virtual std::vector<int> getNextChapterIDList() const { return _nextChapterIds; }
    virtual int getAdditionalTicketID() const { return _additionalTicketId; }
    virtual int getSelectedChoiceID() const { return _selectedChoiceId; }
    virtual std::vector<int> getPastSelectedChoiceIds() const { return _pastSelectedChoiceIds; }
    virtual std::string getCompleteMessage() const { return _completeMessage; }
    virtual bool getAllowComplete() const { return _allowComplete; }

    static engine::ValueMap getSaveKeys();
    // An item without a "data" map is refused, with a log line, and changes nothing.
    void save(engine::ValueMap* item);
    void resetSelectedChoiseID() { _selectedChoiceId = -1; }
    // One request item "completeMission" whose data is {"mission_mst_id": id} plus the entries of
    // extra under other keys.
    static engine::ValueVector generateCompleteMissionData(int missionMstId, const engine::ValueMap& extra);

private:
    void _saveNextTicket(const engine::ValueMap& data);
    void _saveCompleteTicket(const engine::ValueMap& data);
    void _saveCompleteMission(const engine::ValueMap& data);
    void _saveNextChapter(const engine::ValueMap& data);
    void _saveMission(const engine::ValueMap& data);
    void _saveUserCalendar(const engine::ValueMap& data);
    void _saveRouteEnd(const engine::ValueMap& data);
    void _setMission(const engine::ValueMap& mission);

    int _chapterId = -1;
    int _ticketId = -1;
    int _missionType = -1;
    int _missionId = -1;
    bool _isNextBothRouteMax = false;
    engine::ValueVector _characterPresents;
    engine::ValueVector _initStoryItems;
    std::vector<int> _nextChapterIds;
    int _additionalTicketId = -1;
    int _selectedChoiceId = -1;
    std::vector<int> _pastSelectedChoiceIds;
    std::string _completeMessage;
    bool _allowComplete = false;
};
