#pragma once

// The end of a story ticket: the story is stopped and freed, the saved position cleared when the
// story kept one, and the story screen left for where its arguments lead (my page, the tutorial
// page once the server knows the prologue was skipped, the caller's web route, or the
// ticket-complete page). The story screen locks its flow first and hands over its model and a
// way to clear its stage. Main thread only.

#include <functional>

#include "UtilClasses/TNXHttpClientApi.h"
#include "engine/Value.h"

class RequestError;
class StoryModelManager;

class StoryTicketEndFlow : public engine::Ref {
public:
    static constexpr const char* KEY_TICKET_END_TYPE = "ticket_end_type";
    static constexpr const char* KEY_CALLBACK_URL = "callback_url";
    static constexpr const char* KEY_DISP_PRESENT = "disp_present";
    static constexpr const char* KEY_TICKET_ID = "ticket_id";
    static constexpr const char* KEY_WILL_LOAD_HISTORY = "will_load_history";
    static constexpr const char* KEY_URL = "url";
    static constexpr const char* KEY_TUTORIAL_ID = "tutorial_id";
    static constexpr const char* ACTION_STEP_TUTORIAL = "stepTutorial";
    static constexpr int SKIPPED_TUTORIAL_ID = 1100;
    static constexpr const char* TUTORIAL_URL = "#tutorial/1100";
    static constexpr int LAYER_TYPE_WEB = 0;
    static constexpr int LAYER_TYPE_MY_PAGE = 349;
    static constexpr int LAYER_TYPE_TICKET_COMPLETE = 350;

    // Frees the story and leaves. The model's preload thread is joined, then clearStage runs
    // (background and characters off the stage), then the model drops what it no longer needs and
    // is deleted; the model may be null.
    static void ticketEndFlow(StoryModelManager* model, const engine::ValueMap& storyArguments,
                              const std::function<void()>& clearStage);
    // The destination the arguments name, in this order: 1000 my page, 1001 the tutorial skip,
    // a callback route that is not empty, the ticket-complete page.
    static void goToDestination(const engine::ValueMap& storyArguments);
    // Posts "stepTutorial"; once it succeeds the tutorial page becomes the only screen.
    static void sendTutorialSkip();

    ~StoryTicketEndFlow() override;
    void onResponseTutorialSkip(TNXHttpClientApi::UpdateType type, RequestError* error);

private:
    StoryTicketEndFlow() = default;
    void _send();

    TNXHttpClientApi* _apiClient = nullptr; // retained
};
