/*
 * Tears down a finished story ticket and opens the screen that follows. ticketEndFlow frees the
 * stage before the model and then hands the arguments to goToDestination, which picks the next
 * screen. The tutorial skip first needs the server's answer, so sendTutorialSkip creates an object
 * that outlives the call, holds the client and changes the screen on success.
 */
#include "StoryTicketEndFlow.h"

#include <algorithm>
#include <cctype>

#include "Layers/SceneMain.h"
#include "Models/Story/StoryController.h"
#include "Models/Story/StoryCurrentScene.h"
#include "Models/Story/StoryModelManager.h"
#include "UtilClasses/Print.h"
#include "UtilClasses/Request.h"
#include "UtilClasses/RequestError.h"
#include "UtilClasses/SoundManager.h"
#include "UtilClasses/SystemDialog.h"
#include "UtilClasses/UserConfig.h"
#include "UtilClasses/ZVVoiceManager.h"
#include "engine/FileUtils.h"

namespace {

// A chapter folder is "story/<chapter>"; anything else (a model of an unknown story type has
// none) must never lead to removing the writable root.
bool isChapterDirectory(const std::string& directory) {
    // "story/12" passes. "story/" fails for having nothing after the prefix, and "story/12/story"
    // fails because a slash is not a digit.
    const std::string prefix = "story/";
    if (directory.size() <= prefix.size() || directory.compare(0, prefix.size(), prefix) != 0) return false;
    return std::all_of(directory.begin() + static_cast<std::ptrdiff_t>(prefix.size()), directory.end(),
                       [](unsigned char c) { return std::isdigit(c) != 0; });
}

// The result points into the map, so it may be used only while the map lives; null means the key
// is absent.
const engine::Value* find(const engine::ValueMap& map, const char* key) {
    auto it = map.find(key);
    return it == map.end() ? nullptr : &it->second;
}

void replaceStackWith(int layerType, const engine::ValueMap& args) {
    if (SceneMain* scene = SceneMain::getRunningSceneMain())
        scene->replaceLayerAsRootLayer(layerType, args, true, SceneMain::TRANSITION_FADE_OUT);
}

} // namespace

// Takes over the model and deletes it, so the caller must not use it afterwards. The arguments are
// still read after that and must not belong to the model. A null model or an empty clearStage is
// skipped.
void StoryTicketEndFlow::ticketEndFlow(StoryModelManager* model, const engine::ValueMap& storyArguments,
                                       const std::function<void()>& clearStage) {
    // The music plays on until the next screen changes it.
    UserConfig::getInstance()->clearStoryBgmId();
    if (model && model->getIsDeleteChapterResource()) {
        const std::string directory = model->getResourceDirectory();
        if (isChapterDirectory(directory)) {
            engine::FileUtils* files = engine::FileUtils::getInstance();
            // The path is put under the writable root, so only the folder there is removed.
            files->removeDirectory(files->getWritablePath() + directory + "/");
        } else {
            Print::error("%s / 章のフォルダではないので削除しません: %s", __PRETTY_FUNCTION__, directory.c_str());
        }
    }
    // Joined before anything it could hand over to goes.
    if (model) model->finishPreloadCharactersTextureThread();
    if (clearStage) clearStage();
    if (model) {
        model->clearUnusedResource();
        delete model;
    }
    if (const engine::Value* history = find(storyArguments, KEY_WILL_LOAD_HISTORY); history && history->asBool())
        StoryCurrentScene::getInstance()->reset();
    ZVVoiceManager::getInstance()->discardAll();
    SoundManager::getInstance()->stopAllEffects();
    goToDestination(storyArguments);
}

// The order of the checks sets the priority: my page, tutorial skip, a non-empty callback address,
// then the ticket-complete screen. A missing end type is read as 0.
void StoryTicketEndFlow::goToDestination(const engine::ValueMap& storyArguments) {
    const engine::Value* endType = find(storyArguments, KEY_TICKET_END_TYPE);
    const int type = endType ? endType->asInt() : 0;
    if (type == StoryController::TYPE_TICKET_END_MY_PAGE) {
        if (SceneMain* scene = SceneMain::getRunningSceneMain())
            scene->replaceLayer(LAYER_TYPE_MY_PAGE, true, SceneMain::TRANSITION_FADE_OUT);
        return;
    }
    if (type == StoryController::TYPE_TICKET_END_TUTORIAL_SKIP) {
        sendTutorialSkip();
        return;
    }
    const engine::Value* callback = find(storyArguments, KEY_CALLBACK_URL);
    if (callback && !callback->asString().empty()) {
        std::string url = callback->asString();
        // The present value becomes one more path part: "page" with 3 gives "page/3".
        if (const engine::Value* present = find(storyArguments, KEY_DISP_PRESENT)) url += "/" + present->asString();
        replaceStackWith(LAYER_TYPE_WEB, engine::ValueMap{{KEY_URL, engine::Value(url)}});
        return;
    }
    const engine::Value* ticket = find(storyArguments, KEY_TICKET_ID);
    // Without a ticket id in the arguments the screen is opened with 0.
    replaceStackWith(LAYER_TYPE_TICKET_COMPLETE,
                     engine::ValueMap{{KEY_TICKET_ID, engine::Value(ticket ? ticket->asInt() : 0)}});
}

void StoryTicketEndFlow::sendTutorialSkip() {
    auto* flow = new (std::nothrow) StoryTicketEndFlow();
    if (!flow) return;
    flow->_apiClient = TNXHttpClientApi::create();
    if (!flow->_apiClient) {
        // The request has not started, so the reference of new is given up here and the object
        // goes, with no client to free.
        flow->release();
        return;
    }
    flow->_apiClient->retain();
    // The reference of new is given up once the server has the skip.
    flow->_send();
}

StoryTicketEndFlow::~StoryTicketEndFlow() {
    if (_apiClient) _apiClient->release();
}

void StoryTicketEndFlow::_send() {
    engine::ValueVector requests{Request::getRequestParam(
        ACTION_STEP_TUTORIAL, engine::ValueMap{{KEY_TUTORIAL_ID, engine::Value(SKIPPED_TUTORIAL_ID)}})};
    _apiClient->post(
        requests,
        [this](TNXHttpClientApi::UpdateType type, RequestError* error) { onResponseTutorialSkip(type, error); }, true,
        LayerLoading::LOADING_TYPE_SIMPLE, QVHttpRequest::ThreadType::MAIN);
}

void StoryTicketEndFlow::onResponseTutorialSkip(TNXHttpClientApi::UpdateType type, RequestError* error) {
    if (type == TNXHttpClientApi::UPDATE_TYPE_FAILURE) {
        const std::string message = error ? error->getErrorMessage() : "";
        Print::log("responseError:%s", message.c_str());
        // Retry only: the story is already freed, so there is nothing to go back to.
        SystemDialog* dialog = SystemDialog::create(SystemDialog::CONNECTION_ERROR_RETRY);
        if (!dialog) return;
        if (!message.empty()) dialog->setMessage(message);
        // Sends again through the same client, so the object must still hold its reference while
        // the dialog is open.
        dialog->setRetryCallback([this] { _apiClient->retry(); });
        dialog->show();
        return;
    }
    replaceStackWith(LAYER_TYPE_WEB, engine::ValueMap{{KEY_URL, engine::Value(TUTORIAL_URL)}});
    // Comes last because it may delete the object.
    release();
}
