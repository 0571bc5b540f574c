#pragma once

// The older reader of a story ticket file: the story's code and end type, one ticket with its
// scenes by id and one record per mission type, and all scene texts joined. The story player
// reads ticket files through StoryModelManager; nothing in the game uses this one.

#include <string>
#include <vector>

#include "MAvatarCheckJSONModel.h"
#include "MFavorableUPJSONModel.h"
#include "MGetItemPresentJSONModel.h"
#include "MGetStoryPresentJSONModel.h"
#include "MLetterAnnouncementJSONModel.h"
#include "MLetterPresentJSONModel.h"
#include "MParaCheckJSONModel.h"
#include "MSelectPOVJSONModel.h"
#include "SceneJsonModel.h"
#include "engine/Ref.h"
#include "engine/RefMap.h"
#include "engine/Value.h"

class StoryJsonModel {
public:
    StoryJsonModel() = default;

    // False, with a log line, when the file cannot be read or is no JSON object. It checks no
    // hash.
    bool parseJsonAndCheckHash(const std::string& path);

    // Ascending.
    std::vector<int> getSIDVector() const;
    // Null for an id the ticket does not hold.
    SceneJsonModel* getSceneWithID(int sceneId) const { return _ticket.scenes.at(sceneId); }
    // The first scene of the file; -1 before one was read.
    int getFirstSID() const { return _ticket.firstSceneId; }
    // Every scene's text followed by "\n\n", in file order.
    const std::string& getAllScripts() const { return _allScripts; }
    int getEndType() const { return _endType; }
    int getStoryCode() const { return _storyCode; }
    int getTicketId() const { return _ticket.ticketId; }

    // The ticket's mission of each type, or null.
    MLetterAnnouncementJSONModel* getLetterRequiredModel() const { return mission<MLetterAnnouncementJSONModel>(1); }
    MSelectPOVJSONModel* getSelectPOVModel() const { return mission<MSelectPOVJSONModel>(2); }
    MAvatarCheckJSONModel* getAvatarCheckModel() const { return mission<MAvatarCheckJSONModel>(3); }
    MFavorableUPJSONModel* getFavorableUPModel() const { return mission<MFavorableUPJSONModel>(4); }
    MLetterPresentJSONModel* getLetterPresentModel() const { return mission<MLetterPresentJSONModel>(6); }
    MGetStoryPresentJSONModel* getStoryPresentModel() const { return mission<MGetStoryPresentJSONModel>(7); }
    MParaCheckJSONModel* getParaCheckModel() const { return mission<MParaCheckJSONModel>(8); }
    MGetItemPresentJSONModel* getItemPresentModel() const { return mission<MGetItemPresentJSONModel>(9); }

    // Drops from the engine's texture cache the pictures of the previous scene (its background
    // and its characters') that the next scene does not show.
    static void clearUnusedResource(const SceneJsonModel* previous, const SceneJsonModel* next);

private:
    struct Ticket {
        int ticketId = 0;
        int firstSceneId = -1;
        // By mission type; each type holds the record class of its getter.
        engine::RefMap<int, engine::Ref*> missions;
        engine::RefMap<int, SceneJsonModel*> scenes;
    };

    template <class T> T* mission(int type) const { return static_cast<T*>(_ticket.missions.at(type)); }
    void _readMissions(const engine::ValueVector& missions);
    void _readScenes(const engine::ValueVector& scenes);

    int _storyCode = 0;
    int _endType = 0;
    std::string _allScripts;
    Ticket _ticket;
};
