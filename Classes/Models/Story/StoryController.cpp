/*
 * Builds the argument map of a story and routes it to a story screen. The loadStory forms differ
 * in what the caller supplies, but they all pass through startStory, which adds the ids, looks up
 * the running scene and either reuses the current story screen or asks the scene for a new one.
 * The next-ticket path sends its request, then reads the answer from the shared story model and
 * goes on to a mission page or to startStory. The scene and layer pointers are shared by these
 * paths, so _recordRunningScene must run before either is used.
 */
#include "StoryController.h"

#include <string>

#include "BaseClasses/EventControl.h"
#include "Layers/LayerStoryV2.h"
#include "Layers/SceneMain.h"
#include "Models/ModelManager.h"
#include "Models/PeepingModel.h"
#include "Models/Story/StoryAPIModel.h"
#include "Models/UserModel.h"
#include "UtilClasses/Print.h"
#include "UtilClasses/Request.h"
#include "UtilClasses/RequestError.h"
#include "UtilClasses/SystemDialog.h"
#include "UtilClasses/ValueUtils.h"
#include "engine/FileUtils.h"

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

StoryController* StoryController::getInstance() {
    // The static holds a pointer, so no destructor runs for the instance at process exit, and
    // request callbacks may keep using it.
    static StoryController* instance = new StoryController();
    return instance;
}

StoryController::StoryController() {
    _apiClient = TNXHttpClientApi::create();
    // The client is kept between requests, so it is retained here; the destructor gives this
    // reference back.
    if (_apiClient) _apiClient->retain();
}

StoryController::~StoryController() {
    if (_apiClient) _apiClient->release();
}

bool StoryController::isExistChapter(int chapterId) {
    return engine::FileUtils::getInstance()->isDirectoryExist("story/" + std::to_string(chapterId));
}

bool StoryController::isExistTicket(int chapterId, int ticketId) {
    // Chapter 12 and ticket 3 give "story/12/json/3.json". The chapter folder alone does not prove
    // that this file is there.
    return engine::FileUtils::getInstance()->isFileExist("story/" + std::to_string(chapterId) + "/json/" +
                                                         std::to_string(ticketId) + ".json");
}

void StoryController::loadStory(const ValueMap& args, bool animated) {
    // All three keys are checked before anything is read, because the at calls below rely on them.
    for (const char* key : {LayerStoryV2::KEY_STORY_TYPE, LayerStoryV2::KEY_CHAPTER_ID, LayerStoryV2::KEY_TICKET_ID}) {
        if (!ValueUtils::isExistsKey(args, key, false)) {
            Print::error("%s / %s がないのでストーリーを開始できません", __PRETTY_FUNCTION__, key);
            return;
        }
    }
    ValueMap arguments = args;
    // The flag is set here but never cleared: for a type without save data, a value the caller
    // already put in the map stays as it is.
    if (Story::hasSaveData(args.at(LayerStoryV2::KEY_STORY_TYPE).asInt()))
        arguments[LayerStoryV2::KEY_WILL_LOAD_HISTORY] = Value(true);
    startStory(args.at(LayerStoryV2::KEY_CHAPTER_ID).asInt(), args.at(LayerStoryV2::KEY_TICKET_ID).asInt(), arguments,
               animated);
}

void StoryController::loadStory(Story::Type type, int charaMstId, int chapterId, int ticketId,
                                const std::string& callbackUrl, bool animated) {
    // The chapter and ticket are left out on purpose: startStory writes them into its own copy.
    ValueMap arguments{
        {LayerStoryV2::KEY_STORY_TYPE, Value(type)},
        {LayerStoryV2::KEY_CHARA_MST_ID, Value(charaMstId)},
        {LayerStoryV2::KEY_CALLBACK_URL, Value(callbackUrl)},
    };
    if (Story::hasSaveData(type)) arguments[LayerStoryV2::KEY_WILL_LOAD_HISTORY] = Value(true);
    startStory(chapterId, ticketId, arguments, animated);
}

void StoryController::loadStory(Story::Type type, int chapterId, int ticketId, TypeTicketEnd ticketEnd, bool animated) {
    ValueMap arguments{
        {LayerStoryV2::KEY_STORY_TYPE, Value(type)},
        {LayerStoryV2::KEY_TICKET_END_TYPE, Value(ticketEnd)},
    };
    if (Story::hasSaveData(type)) arguments[LayerStoryV2::KEY_WILL_LOAD_HISTORY] = Value(true);
    startStory(chapterId, ticketId, arguments, animated);
}

void StoryController::startStory(int chapterId, int ticketId, const ValueMap& args, bool animated) {
    ValueMap arguments = args;
    // Written after the copy, so the parameters win over ids already in the map.
    arguments[LayerStoryV2::KEY_CHAPTER_ID] = Value(chapterId);
    arguments[LayerStoryV2::KEY_TICKET_ID] = Value(ticketId);
    // The pointers from an earlier call may belong to a scene that is gone, so they are looked up
    // again before the branch below.
    if (!_recordRunningScene()) {
        Print::error("%s / SceneMain が実行されていないのでストーリーを開始できません", __PRETTY_FUNCTION__);
        return;
    }
    // No layer is replaced on this path, so animated has no effect here.
    if (_storyLayer) {
        _storyLayer->loadStoryWithArguments(arguments);
        return;
    }
    _scene->replaceLayer(STORY_LAYER_TYPE, arguments, animated, SceneMain::TRANSITION_FADE_OUT);
}

bool StoryController::_recordRunningScene() {
    _scene = SceneMain::getRunningSceneMain();
    // The cast gives null when the current layer is of another kind, which startStory takes as the
    // sign to replace it. Both pointers are overwritten even when there is no SceneMain, so no old
    // one survives a failed lookup.
    _storyLayer = _scene ? dynamic_cast<LayerStoryV2*>(_scene->getCurrentMainLayer()) : nullptr;
    return _scene != nullptr;
}

void StoryController::loadStoryFromServer(Story::Type type) { sendRequestNextTicket(type); }

void StoryController::sendRequestNextTicket(Story::Type type) {
    // Closed before the post, so that no touch can start something else while the answer is
    // awaited; onResponseNextTicket opens it again.
    EventControl::touchEnabled = false;
    int storyKey = type;
    UserModel* user = ModelManager::getInstance()->getUserModel();
    // A missing user model counts as an unfinished tutorial. Other types are sent with their own
    // number.
    if (type == Story::TYPE_NORMAL && !(user && user->getIsTutorialFinished()))
        storyKey = Story::TYPE_NORMAL_WITHOUT_SAVE;
    // Both questions travel in one post, so a single callback handles the ticket and the chapter
    // together.
    ValueVector requests{
        Request::getRequestParam("nextTicket", {{"story_key", Value(storyKey)}}),
        Request::getRequestParam("nextChapter", {{"story_key", Value(storyKey)}}),
    };
    _apiClient->post(
        requests,
        [this](TNXHttpClientApi::UpdateType result, RequestError* error) { onResponseNextTicket(result, error); }, true,
        LayerLoading::LOADING_TYPE_SIMPLE, QVHttpRequest::ThreadType::MAIN);
}

void StoryController::onResponseNextTicket(TNXHttpClientApi::UpdateType result, RequestError* error) {
    EventControl::touchEnabled = true;
    if (result == TNXHttpClientApi::UPDATE_TYPE_FAILURE) {
        // The error may be null even on failure; the log and the dialog then get an empty message.
        const std::string message = error ? error->getErrorMessage() : std::string();
        Print::error("%s / responseError:%s", __PRETTY_FUNCTION__, message.c_str());
        SystemDialog* dialog = SystemDialog::create(SystemDialog::CONNECTION_ERROR_RETRY_CANCEL);
        if (!dialog) return;
        dialog->setMessage(message);
        // The callback needs nothing but the client, so it captures this local pointer instead of
        // the controller.
        TNXHttpClientApi* client = _apiClient;
        dialog->setRetryCallback([client] {
            client->retry();
            // The gate was opened on entry to this method, so a retry has to close it again for
            // the new wait.
            EventControl::touchEnabled = false;
        });
        dialog->show();
        return;
    }
    const StoryAPIModel* story = ModelManager::getInstance()->getStoryAPIModel();
    if (!story) return;
    // The value -1 means that none was named, and the mission is tested first: an answer with
    // mission type 1014 and ticket 5 opens the mission page and leaves the ticket alone.
    if (story->getMissionType() != -1) {
        goToMissionByType(story->getMissionType(), story->getMissionID());
    } else if (story->getTicketID() == -1) {
        Print::error("%s / 解析できないレスポンス", __PRETTY_FUNCTION__);
    } else {
        startStory(story->getChapterID(), story->getTicketID(),
                   ValueMap{{LayerStoryV2::KEY_WILL_LOAD_HISTORY, Value(true)},
                            {LayerStoryV2::KEY_STORY_TYPE, Value(Story::TYPE_NORMAL)}},
                   true);
    }
}

void StoryController::goToMissionByType(int missionGroupId, int missionMstId) {
    if (!_recordRunningScene()) {
        Print::error("%s / SceneMain が実行されていないのでミッションを開けません", __PRETTY_FUNCTION__);
        return;
    }
    // onResponseNextTicket passes the answer's mission type as the group id. Type 1014 therefore
    // sets "need_resource_download" to true, and 1013 sets it to false.
    ValueMap arguments{
        {"mission_mst_id", Value(missionMstId)},
        {"mission_group_id", Value(missionGroupId)},
        {"need_resource_download", Value(missionGroupId == MISSION_GROUP_WITH_DOWNLOAD)},
    };
    _scene->replaceLayer(MISSION_LAYER_TYPE, arguments, false, SceneMain::TRANSITION_FADE_OUT);
}

void StoryController::continueStoryAfterSelectedPrince() {
    const PeepingModel* peeping = ModelManager::getInstance()->getPeepingModel();
    if (!peeping) return;
    // This form of loadStory carries a ticket end instead of a callback route, so the story
    // returns to the home page without the caller naming one.
    loadStory(Story::TYPE_SPECIAL_WITHOUT_SAVE, peeping->getChapterMstID(), peeping->getTicketMstID(),
              TYPE_TICKET_END_MY_PAGE, true);
}
