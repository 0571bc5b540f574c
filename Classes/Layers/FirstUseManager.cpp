/*
 * Keeps the seen state of the first-use guides as boolean flags in engine::Settings, under the
 * keys that FirstUseLayer::getKeyOfPage gives. Creating the singleton posts one request, and its
 * answer can only add flags. defile adds a flag once the server has accepted it. isVirgin reads
 * the local store directly, so a screen that asks before the first answer arrives sees only what
 * this device already knows.
 */
#include "FirstUseManager.h"

#include "FirstUseLayer.h"
#include "UtilClasses/Print.h"
#include "UtilClasses/Request.h"
#include "UtilClasses/SystemDialog.h"
#include "UtilClasses/TNXHttpClientApi.h"
#include "engine/Settings.h"

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

namespace {

const char* const kGetAction = "getFirstUse";
const char* const kSetAction = "setFirstUse";
const char* const kKeyNameList = "key_name_list";
const char* const kKeyName = "key_name";

FirstUseManager* s_instance = nullptr;

void setFlag(const std::string& key) {
    engine::Settings* settings = engine::Settings::getInstance();
    settings->setBoolForKey(key, true);
    settings->flush();
}

} // namespace

// The instance is stored before init runs and holds the one reference that destroyInstance gives
// back.
FirstUseManager* FirstUseManager::getInstance() {
    if (!s_instance) {
        s_instance = new FirstUseManager();
        s_instance->init();
    }
    return s_instance;
}

void FirstUseManager::destroyInstance() {
    if (!s_instance) return;
    s_instance->release();
    s_instance = nullptr;
}

// Does not wait for the answer: true means that the request was posted, and the server's flags
// arrive later through _setSeenOnServer.
bool FirstUseManager::init() {
    TNXHttpClientApi* client = TNXHttpClientApi::create();
    if (!client) return false;
    ValueVector requests{Request::getRequestParam(kGetAction, ValueMap())};
    // The client keeps itself alive until its answer has been handled.
    client->post(
        requests,
        [client](TNXHttpClientApi::UpdateType, RequestError*) {
            _setSeenOnServer(client->getResponseDataByAction(kGetAction).at(kKeyNameList).asValueVector());
        },
        false, LayerLoading::LOADING_TYPE_SIMPLE, QVHttpRequest::ThreadType::MAIN);
    return true;
}

// Sets the accepted names one by one and flushes once at the end. An empty list leaves the store
// untouched, and a name listed twice just sets true again.
void FirstUseManager::_setSeenOnServer(const ValueVector& names) {
    if (names.empty()) return;
    engine::Settings* settings = engine::Settings::getInstance();
    for (const Value& name : names) {
        const std::string key = name.asString();
        // The answer may only mark guides as seen, never touch another setting.
        if (!isFirstUseKey(key)) {
            Print::error("%s / 初回ガイドのキーではありません: %s", __PRETTY_FUNCTION__, key.c_str());
            continue;
        }
        settings->setBoolForKey(key, true);
    }
    settings->flush();
}

bool FirstUseManager::isFirstUseKey(const std::string& name) {
    // getKeyOfPage answers "" for a value without a guide, so an empty name must not count as a
    // match.
    if (name.empty()) return false;
    // A new page has to be added to this list as well, otherwise its key in the server's answer is
    // refused.
    for (FirstUsePage page : {FIRST_USE_PAGE_CALENDAR, FIRST_USE_PAGE_CALENDAR_LETTER,
                              FIRST_USE_PAGE_CALENDAR_HIS_STORY, FIRST_USE_PAGE_STORY, FIRST_USE_PAGE_STORY_CHOICES}) {
        if (FirstUseLayer::getKeyOfPage(page) == name) return true;
    }
    return false;
}

bool FirstUseManager::isVirgin(const std::string& key) const {
    return !engine::Settings::getInstance()->getBoolForKey(key, false);
}

void FirstUseManager::defile(const std::string& key, const Callback& callback) {
    TNXHttpClientApi* client = TNXHttpClientApi::create();
    if (!client) return;
    ValueVector requests{Request::getRequestParam(kSetAction, ValueMap{{kKeyName, Value(key)}})};
    client->post(
        requests,
        [client, key, callback](TNXHttpClientApi::UpdateType type, RequestError* error) {
            if (type == TNXHttpClientApi::UPDATE_TYPE_FAILURE) {
                SystemDialog* dialog = SystemDialog::create(SystemDialog::CONNECTION_ERROR_RETRY);
                if (!dialog) return;
                // A transport failure carries no text: the preset message stays then.
                if (error && !error->getErrorMessage().empty()) dialog->setMessage(error->getErrorMessage());
                // Held for the retry, which keeps it for its own answer.
                client->retain();
                // The retain above is paired with this release, which comes after retry so that
                // the client is still held while it starts again.
                dialog->setRetryCallback([client] {
                    client->retry();
                    client->release();
                });
                dialog->show();
                return;
            }
            // The flag is set before the callback, so a callback that asks isVirgin for this key
            // already gets false.
            setFlag(key);
            if (callback) callback(ValueMap());
        },
        false, LayerLoading::LOADING_TYPE_SIMPLE, QVHttpRequest::ThreadType::MAIN);
}

FirstUseLayer* FirstUseManager::createLayer(FirstUsePage page, FirstUseDelegate* delegate) {
    return FirstUseLayer::create(page, delegate);
}
