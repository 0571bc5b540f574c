#pragma once

// The one entry point through which any screen starts the story player. It turns what the
// caller has (a prepared argument map, or a story type with chapter, ticket and callback route)
// into the story arguments, then hands them to the story screen when that is current, which
// loads the new story in place, or has the running SceneMain replace the current screen with a
// new story screen (LayerType 150). It answers whether a chapter folder or a ticket file is in
// local storage. It also holds the next-ticket chain (the server names the next ticket and
// chapter of a story type; that story starts, or the mission page opens) and the start of the
// story the peeping action recorded; nothing in the game starts these two. Main thread.

#include <string>

#include "Models/Story/Story.h"
#include "UtilClasses/TNXHttpClientApi.h"
#include "engine/Value.h"

class LayerStoryV2;
class RequestError;
class SceneMain;

class StoryController {
public:
    // What happens when the ticket ends, carried as "ticket_end_type"; absent or any other value
    // is the normal end (the caller's callback route or the ticket-complete page).
    enum TypeTicketEnd : int {
        TYPE_TICKET_END_MY_PAGE = 1000,       // the web home page replaces the story screen
        TYPE_TICKET_END_TUTORIAL_SKIP = 1001, // "stepTutorial" 1100, then "#tutorial/1100"
    };

    static constexpr int STORY_LAYER_TYPE = 150;
    static constexpr int MISSION_LAYER_TYPE = 351;
    // The mission group whose page needs the resource queue first.
    static constexpr int MISSION_GROUP_WITH_DOWNLOAD = 1014;

    // Created on first use; lives until the process ends.
    static StoryController* getInstance();

    // Whether "story/<chapter id>" is a folder along the search paths: true once the chapter's
    // archives were unpacked.
    static bool isExistChapter(int chapterId);
    // Whether the chapter's ticket file "story/<chapter id>/json/<ticket id>.json" is there.
    static bool isExistTicket(int chapterId, int ticketId);

    // A copy of the caller's map, which must hold "story_type", "chapter_id" and "ticket_id" (a
    // map without one is refused with a log line); "will_load_history" becomes true unless the
    // type is 3 or 4.
    void loadStory(const engine::ValueMap& args, bool animated);
    // For the web pages: "story_type", "chara_mst_id", "callback_url" and, unless the type is 3
    // or 4, "will_load_history" true.
    void loadStory(Story::Type type, int charaMstId, int chapterId, int ticketId, const std::string& callbackUrl,
                   bool animated);
    // With a fixed ticket end: "story_type", "ticket_end_type" and, unless the type is 3 or 4,
    // "will_load_history" true.
    void loadStory(Story::Type type, int chapterId, int ticketId, TypeTicketEnd ticketEnd, bool animated);
    // The ids overwrite "chapter_id" and "ticket_id" of a copy of the arguments. A current story
    // screen takes the copy in place; otherwise the running SceneMain replaces its current
    // screen with a story screen, fading the old one out when animated. Refused with a log line
    // when the running scene is no SceneMain.
    void startStory(int chapterId, int ticketId, const engine::ValueMap& args, bool animated);

    void loadStoryFromServer(Story::Type type);
    // Closes the touch gate and asks for "nextTicket" and "nextChapter" of the type (a normal
    // story is asked for as type 4 until the tutorial is finished).
    void sendRequestNextTicket(Story::Type type);
    // Opens the touch gate. A failure shows a retry dialog; otherwise a mission named by the
    // answer opens its page, else the named ticket starts as a normal story with save data.
    void onResponseNextTicket(TNXHttpClientApi::UpdateType result, RequestError* error);
    // The mission web page replaces the current screen, without animation.
    void goToMissionByType(int missionGroupId, int missionMstId);
    // The story the peeping action recorded, as a special story without save data that
    // returns to the web home page.
    void continueStoryAfterSelectedPrince();

    virtual ~StoryController();

private:
    StoryController();

    // The running scene and, when it is a story screen, its current screen; false when the
    // running scene is no SceneMain.
    bool _recordRunningScene();

    SceneMain* _scene = nullptr;            // not retained; looked up again before each use
    LayerStoryV2* _storyLayer = nullptr;    // not retained; the same
    TNXHttpClientApi* _apiClient = nullptr; // retained
};
