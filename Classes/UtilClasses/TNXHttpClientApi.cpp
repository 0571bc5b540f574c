/*
 * Builds the JSON envelope for a batch of action items, sends it and turns the answer into model
 * updates and an outcome for the caller. _send keeps URL, body, method and display options in the
 * object, and both retry and autoRetry resend from that record. The two answer methods wrap
 * private handlers, so the reference taken for a send is given up whichever way a handler returns.
 * A good answer is worked through in a fixed order: maintenance headers, envelope shape, token,
 * status, server time, items, resource hash, callback. Several of these steps can end the sequence
 * early, and later ones rely on what earlier ones stored.
 */
#include "TNXHttpClientApi.h"

#include <cstdlib>
#include <ctime>
#include <string_view>

#include "CommonUtility.h"
#include "DBHelper.h"
#include "JsonUtils.h"
#include "Layers/SceneMain.h"
#include "MaintenancePopup.h"
#include "ModelDataBase.h"
#include "Models/CalendarApiModel.h"
#include "Models/CollectionApiModel.h"
#include "Models/ModelManager.h"
#include "Models/PeepingModel.h"
#include "Models/ProgressModelManager.h"
#include "Models/Story/StoryAPIModel.h"
#include "Models/TutorialProgressModel.h"
#include "Models/UserModel.h"
#include "Print.h"
#include "Request.h"
#include "ResourceDownloadClient.h"
#include "StrUtils.h"
#include "SystemDialog.h"
#include "ValueUtils.h"
#include "YfSecurity.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/MainThread.h"

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

namespace {

// In characters. AES works on blocks of 16 bytes, and its IV has the length of one block.
constexpr int kIvLength = 16;
constexpr int kRequestEncryptType = 2;
constexpr int kStatusOk = 200;
constexpr const char* kUnexpectedError = "不預期的錯誤";
constexpr const char* kMaintenanceMode = "Mainte-Mode";
// Automatic retries of a failed status: 4 sends in all.
constexpr int kMaxAutoRetries = 3;
// The title screen, where the request error dialog leads.
constexpr BaseLayerMain::LayerType kTitleLayerType = 1;

ValueVector names(std::initializer_list<const char*> list) {
    ValueVector vector;
    for (const char* name : list) vector.push_back(Value(name));
    return vector;
}

// Entries that are not strings are passed over, and the comparison is exact, case included.
bool contains(const ValueVector& list, const std::string& name) {
    for (const Value& entry : list)
        if (entry.getType() == Value::Type::STRING && entry.asString() == name) return true;
    return false;
}

UserModel* userModel() { return ModelManager::getInstance()->getUserModel(); }

// The save keys are asked anew for every item.
template <class Model> void route(Model* model, const std::string& action, ValueMap* item) {
    if (model && ValueUtils::isExistsKey(Model::getSaveKeys(), action)) model->save(item);
}

} // namespace

bool TNXHttpClientApi::init() { return true; }

void TNXHttpClientApi::setHttpRequestLayerType() { _layerType = SceneMain::getCurrentLayerTypeOfRunningScene(); }

// ---- Sending ----

void TNXHttpClientApi::post(ValueVector& requests, const tnxHttpClientApiCallback& callback, bool showLoading,
                            LayerLoading::LoadingType loadingType, QVHttpRequest::ThreadType threadType) {
    _send(requests, callback, showLoading, loadingType, threadType, kMethodPost);
}

void TNXHttpClientApi::get(ValueVector& requests, const tnxHttpClientApiCallback& callback, bool showLoading,
                           LayerLoading::LoadingType loadingType, QVHttpRequest::ThreadType threadType) {
    _send(requests, callback, showLoading, loadingType, threadType, kMethodGet);
}

void TNXHttpClientApi::_send(ValueVector& requests, const tnxHttpClientApiCallback& callback, bool showLoading,
                             LayerLoading::LoadingType loadingType, QVHttpRequest::ThreadType threadType, int method) {
    // Leaves before any field is touched, so the retry record and callback of an earlier request
    // stay as they were.
    if (requests.empty()) {
        if (callback) callback(UPDATE_TYPE_NOT_SENT, nullptr);
        return;
    }
    const std::string url = getUrl(requests);
    const std::string iv = CommonUtility::getRandomString(kIvLength);
    if (iv.size() != static_cast<size_t>(kIvLength)) {
        // Without a fresh IV the identifier would go out under a predictable one.
        Print::error("%s / 乱数の生成に失敗しました", __PRETTY_FUNCTION__);
        // The failure is reported from inside the call itself. No reference has been taken yet and
        // the stored request is unchanged, so there is nothing to undo.
        if (callback) {
            RequestError* error = RequestError::create();
            callback(UPDATE_TYPE_FAILURE, error);
        }
        return;
    }
    // The envelope is assembled in one document, whose allocator owns the text and arrays that
    // both helpers add. The header goes in before the requests.
    rapidjson::Document document;
    document.SetObject();
    setHeaderJson(&document, iv);
    setParamJson(&document, &requests, iv);

    // From here on the object describes the new request. The body is kept as finished text, so the
    // timestamp, token and IV inside it are fixed at this moment and every resend repeats them.
    _retryUrl = url;
    _retryBody = JsonUtils::getStringFromDocument(&document);
    _retryMethod = method;
    _callback = callback;
    _showLoadingFlag = showLoading;
    _loadingType = loadingType;

    // Must come before the send, because the answer gives this reference up and may be handled on
    // another thread, depending on threadType.
    retain();
    if (_delegate) _delegate->connectionWillSendRequest();
    if (showLoading) _showLoading();
    if (method == kMethodPost)
        TNXHttpClientInterface::post(_retryUrl, _retryBody, threadType);
    else
        TNXHttpClientInterface::get(_retryUrl, _retryBody, threadType);
}

void TNXHttpClientApi::retry() {
    // An empty URL means that nothing was sent yet. The test comes before the loading layer is
    // shown, since without a send no answer would arrive to hide it.
    if (_retryUrl.empty()) {
        Print::error("%s / 送信したリクエストがありません", __PRETTY_FUNCTION__);
        return;
    }
    if (_showLoadingFlag) _showLoading();
    // A resend asked for from outside gets the full number of automatic retries again.
    _retryCount = 0;
    retain();
    if (_retryMethod == kMethodPost)
        TNXHttpClientInterface::post(_retryUrl, _retryBody, QVHttpRequest::ThreadType::MAIN);
    else
        TNXHttpClientInterface::get(_retryUrl, _retryBody, QVHttpRequest::ThreadType::MAIN);
}

// Scans the whole batch before deciding, because one item can change the endpoint for all. For
// example, "status" together with "top" sets both inGet and inSet, and the set endpoint wins, so
// the order of the items does not matter. A batch whose actions are in none of the lists goes to
// the get endpoint.
std::string TNXHttpClientApi::getUrl(const ValueVector& requests) const {
    bool inGet = false, inSet = false, inCheck = false;
    for (const Value& request : requests) {
        const std::string action = request.asValueMap().at("action").asString();
        inGet = inGet || contains(getGetValidator(), action);
        inSet = inSet || contains(getSetValidator(), action);
        inCheck = inCheck || contains(getCheckValidator(), action);
    }
    Request::RequestType type = Request::REQUEST_TYPE_GET;
    if (inSet)
        type = Request::REQUEST_TYPE_SET;
    else if (inGet && inCheck)
        type = Request::REQUEST_TYPE_GET;
    else if (inCheck)
        type = Request::REQUEST_TYPE_CHECK;
    return Request::getUrl(type);
}

void TNXHttpClientApi::setHeaderJson(rapidjson::Document* document, const std::string& iv) {
    auto& allocator = document->GetAllocator();
    rapidjson::Value header(rapidjson::kObjectType);
    // The name is only referenced, not copied, so it must be a literal that outlives the document.
    // The text is copied into the document's allocator, so temporaries such as the result of
    // std::to_string may be passed.
    auto addText = [&](const char* name, const std::string& text) {
        header.AddMember(rapidjson::StringRef(name),
                         rapidjson::Value(text.data(), static_cast<rapidjson::SizeType>(text.size()), allocator),
                         allocator);
    };
    // In the order of the server's documentation; the server reads them by name.
    addText("timestamp", std::to_string(static_cast<long long>(std::time(nullptr))));
    UserModel* user = userModel();
    // Without a user model the member is still written, with empty text, so the header keeps the
    // same set of names.
    addText("token", user ? user->getToken() : "");
    addText("platform", CommonUtility::getPlatform());
    addText("app_version", CommonUtility::getAppVersion());
    header.AddMember("request_encrypt_type", kRequestEncryptType, allocator);
    const std::string uuid = CommonUtility::getUUID();
    // Starts as null, so that a call which delivers no buffer can be told apart below: "uuid" then
    // goes out empty.
    char* encrypted = nullptr;
    CommonUtility::encryptToBase64ByAES(YfSecurity::getParamEncryptKey(), iv, static_cast<int>(uuid.size()),
                                        uuid.data(), encrypted);
    addText("uuid", encrypted ? encrypted : "");
    // Only after addText has copied the text. Freeing a null pointer does nothing, so no test is
    // needed.
    std::free(encrypted);
    addText("iv", iv);
    // AddMember moves the value: the local header is null afterwards, so members have to be added
    // before this line.
    document->AddMember("header", header, allocator);
}

void TNXHttpClientApi::setParamJson(rapidjson::Document* document, ValueVector* requests, const std::string&) {
    // The items are converted with the document's own allocator, which lets the finished array be
    // moved into the envelope without another copy.
    rapidjson::Value list(rapidjson::kArrayType);
    JsonUtils::getRapidValueFromVector(document, &list, requests);
    document->AddMember("requests", list, document->GetAllocator());
}

const ValueVector& TNXHttpClientApi::getGetValidator() {
    // Built once, on the first call, and shared from then on. getUrl compares the actions of a
    // batch with these names, so a new action that needs the set endpoint has to be entered in the
    // set list.
    static const ValueVector list =
        names({"status", "loginstamp", "nextChapter", "nextTicket", "readMainStory", "readSubStory", "userCalendar",
               "userCharaSelected", "voiceurl", "allTitleVoiceUrl"});
    return list;
}

const ValueVector& TNXHttpClientApi::getSetValidator() {
    static const ValueVector list = names({"top", "answerScene", "completeMission", "changeName", "unlockSubStory"});
    return list;
}

const ValueVector& TNXHttpClientApi::getCheckValidator() {
    static const ValueVector list;
    return list;
}

// The running scene is looked up on each call instead of being kept, as it may have changed
// between send and answer. Without a SceneMain nothing is shown.
void TNXHttpClientApi::_showLoading() const {
    if (SceneMain* scene = SceneMain::getRunningSceneMain()) scene->showLoadingLayer(true, _loadingType, nullptr);
}

void TNXHttpClientApi::_hideLoading() const {
    if (SceneMain* scene = SceneMain::getRunningSceneMain()) scene->hideLoadingLayer(false);
}

// ---- Answers ----

void TNXHttpClientApi::didSuccessRequest(long responseCode, std::vector<char>* header, std::vector<char>* body) {
    // The handler has many early returns, and releasing out here covers them all. When it resends
    // through autoRetry, that call has already taken its own reference, so the client outlives
    // this release.
    _handleSuccess(responseCode, header, body);
    engine::releaseOnMainThread(this);
}

void TNXHttpClientApi::didFailRequest(long responseCode) {
    _handleFailure(responseCode);
    engine::releaseOnMainThread(this);
}

std::map<std::string, std::string> TNXHttpClientApi::parseHeaderLines(const std::vector<char>* header) {
    std::map<std::string, std::string> table;
    if (!header) return table;
    // A view on the caller's buffer. Names and values are copied into strings only when they enter
    // the table, so the table may outlive the buffer.
    const std::string_view block(header->data(), header->size());
    size_t begin = 0;
    while (begin < block.size()) {
        size_t end = block.find("\r\n", begin);
        // The last line may lack its line break and then reaches to the end of the block.
        if (end == std::string_view::npos) end = block.size();
        const std::string_view line = block.substr(begin, end - begin);
        // Skips the two characters of the line break. After a last line without one, begin lies
        // beyond the block size and the loop ends.
        begin = end + 2;
        // For "Mainte-Mode: true" cut is 11, so the name is the first 11 characters and the value
        // starts at 13. A status line such as "HTTP/1.1 200 OK" has no ": " and is skipped, and a
        // second ": " stays in the value.
        const size_t cut = line.find(": ");
        if (cut == std::string_view::npos) continue;
        const std::string_view name = line.substr(0, cut);
        const std::string_view value = line.substr(cut + 2);
        if (name.empty() || value.empty()) continue;
        table[std::string(name)] = std::string(value);
    }
    return table;
}

// Compares the screen at the time of the answer with the type held since setHttpRequestLayerType.
// Call it right before delivering, as the current screen can change while a request is under way.
bool TNXHttpClientApi::_passesLayerCheck() const { return SceneMain::checkCurrentLayerType(_layerType); }

void TNXHttpClientApi::_handleSuccess(long responseCode, std::vector<char>* header, std::vector<char>* body) {
    const std::map<std::string, std::string> headers = parseHeaderLines(header);
    SceneMain* scene = SceneMain::getRunningSceneMain();
    // Done before any branch, so no outcome leaves the layer up. A later autoRetry therefore has
    // to show it again.
    if (_showLoadingFlag) _hideLoading();

    const auto mode = headers.find(kMaintenanceMode);
    // Name and value must match exactly, so "True" does not count. Without a running SceneMain
    // there is nowhere to show the popup, and the answer is read as an ordinary one.
    if (scene && mode != headers.end() && mode->second == "true") {
        _handleMaintenance(scene, headers);
        return;
    }

    // A missing body becomes empty text, which then takes the path of a bad envelope. The parser
    // gets the full text, the log only what maskForLog returns.
    const std::string text = body ? std::string(body->begin(), body->end()) : std::string();
    Print::log("%s / レスポンス: %s", __PRETTY_FUNCTION__, maskForLog(text).c_str());
    const ValueMap envelope = JsonUtils::getMapFromJsonString(text);
    const Value& headerValue = envelope.at("header");
    const bool headerIsMap = headerValue.getType() == Value::Type::MAP;
    // The status is the value's integer (absent: 0, a server error); a map or a list has none.
    const Value::Type statusKind = headerValue.asValueMap().at("status").getType();
    const bool statusIsNumber = statusKind != Value::Type::MAP && statusKind != Value::Type::VECTOR;
    if (!headerIsMap || !statusIsNumber) {
        if (!_passesLayerCheck()) return;
        RequestError* error = RequestError::create();
        error->setResponseCode(responseCode);
        error->setErrorMessage(kUnexpectedError);
        _deliverServerError(error);
        return;
    }
    const ValueMap& answerHeader = headerValue.asValueMap();
    UserModel* user = userModel();
    // Stored before the status is looked at, so an answer with a failed status renews the token
    // too.
    if (user) user->setToken(answerHeader.at("token").asString());
    const int status = answerHeader.at("status").asInt();
    if (status != kStatusOk) {
        // With a count of 0 after the first send, failed answers find 0, 1 and 2 and resend; the
        // fourth finds 3 and falls through to the error below. This comes before the screen check,
        // so resending goes on even when the user has moved to another screen.
        if (_isAutoRetry && _retryCount <= kMaxAutoRetries - 1) {
            autoRetry();
            return;
        }
        if (!_passesLayerCheck()) return;
        RequestError* error = RequestError::create();
        error->setResponseCode(responseCode);
        error->setStatus(status);
        error->setErrorMessage(answerHeader.at("error_msg").asString());
        _deliverServerError(error);
        return;
    }
    // Has to precede the loop below, because saveResponse stamps every recorded action with this
    // time.
    if (user) user->setServerTime(answerHeader.at("timestamp").asInt());
    // Replaces the items of the previous answer as a whole, before the callback runs, so the
    // callback can already read them through getResponseDataByAction.
    _responses = envelope.at("response").asValueVector();
    for (const Value& item : _responses) {
        // Models receive a pointer they may write through, so they get a copy of the item and not
        // the stored one.
        ValueMap copy = item.asValueMap();
        saveResponse(&copy);
    }

    // Compared only after the items are saved, so an answer that announces new resources still
    // updates the models. Equal hashes lead on to the normal callback.
    const std::string latestHash = ResourceDownloadClient::getLatestHash();
    const std::string resourceHash = answerHeader.at("resource_hash").asString();
    if (latestHash != resourceHash) {
        // The update calls back with 2 once the queue is rebuilt, whatever screen is current.
        ResourceDownloadClient::createDownloadQueFromUrl(answerHeader.at("resource_url").asString(), resourceHash,
                                                         _callback);
        return;
    }
    // A copy: the callback may post again on this client, which replaces the stored one.
    if (tnxHttpClientApiCallback callback = _callback; callback && _passesLayerCheck()) {
        callback(UPDATE_TYPE_SUCCESS, nullptr);
    }
    if (_delegate) _delegate->connectionDidSendRequest();
}

void TNXHttpClientApi::_handleMaintenance(SceneMain* scene, const std::map<std::string, std::string>& headers) {
    // Hides the layer whatever _showLoadingFlag says, since another request may have put it up and
    // it would lie over the screen together with the popup.
    if (scene->getLoadingLayer()) scene->hideLoadingLayer(false);
    // While a popup is open, further maintenance answers leave both it and the stored data alone,
    // so the two keep matching.
    if (MaintenancePopup::isExist()) return;
    // A header that was not sent reads as empty text, so an incomplete announcement still gives a
    // popup and a full set of keys.
    auto header = [&headers](const char* name) {
        const auto found = headers.find(name);
        return found == headers.end() ? std::string() : found->second;
    };
    const std::string title = StrUtils::urlDecode(header("Mainte-Title"));
    // Decoding comes first, so a break sent as "%3Cbr%3E" turns into "<br>" and then into a line
    // break.
    const std::string message =
        CommonUtility::getReplaceString(StrUtils::urlDecode(header("Mainte-Message")), "<br>", "\n");
    const std::string date = header("Mainte-Date");
    _maintenanceData["title"] = title;
    _maintenanceData["message"] = message;
    _maintenanceData["date"] = date;
    _maintenanceData["voice_cd"] = header("Mainte-Voice-Cd");
    _maintenanceData["voice_url"] = header("Mainte-Voice-Url");
    if (MaintenancePopup* popup = MaintenancePopup::create(title, message, date)) popup->show();
}

// Takes no part in automatic retry, which applies only to answers that carry a failed status.
void TNXHttpClientApi::_handleFailure(long responseCode) {
    Print::log("%s / 通信に失敗しました / レスポンスコード: %ld", __PRETTY_FUNCTION__, responseCode);
    if (_showLoadingFlag) _hideLoading();
    // Transport failures always go to the callback, never to the dialog.
    if (tnxHttpClientApiCallback callback = _callback; callback && _passesLayerCheck()) {
        RequestError* error = RequestError::create();
        error->setResponseCode(responseCode);
        callback(UPDATE_TYPE_FAILURE, error);
    }
    if (_delegate) _delegate->connectionDidSendRequest();
}

void TNXHttpClientApi::_deliverServerError(RequestError* error) {
    // Works on a copy, because the callback may post again on this client and so replace the
    // function that is still running. Callers have made the screen check already.
    if (tnxHttpClientApiCallback callback = _callback; _isErrorCallback && callback) {
        callback(UPDATE_TYPE_FAILURE, error);
        return;
    }
    showErrorDialogGoToTop(error);
}

void TNXHttpClientApi::autoRetry() {
    // Leaves before retain, as nothing would be sent to balance the reference.
    if (_retryUrl.empty()) return;
    if (_showLoadingFlag) _showLoading();
    // _handleSuccess reads this count to decide whether another resend is due; only retry sets it
    // back to 0.
    ++_retryCount;
    retain();
    if (_retryMethod == kMethodPost)
        TNXHttpClientInterface::post(_retryUrl, _retryBody, QVHttpRequest::ThreadType::MAIN);
    else
        TNXHttpClientInterface::get(_retryUrl, _retryBody, QVHttpRequest::ThreadType::MAIN);
}

void TNXHttpClientApi::showErrorDialogGoToTop(RequestError* error) {
    SystemDialog* dialog = SystemDialog::create(SystemDialog::CONNECTION_ERROR_OK);
    if (!dialog) return;
    dialog->setMessage(error ? error->getErrorMessage() : std::string());
    // The dialog hands its button to the main thread before this runs.
    dialog->setCancelCallback([] {
        if (SceneMain* scene = SceneMain::getRunningSceneMain()) {
            scene->replaceLayerAsRootLayer(kTitleLayerType, false, SceneMain::TRANSITION_FADE_OUT);
        } else {
            // No title screen to go back to: the application ends.
            engine::Director::getInstance()->end();
        }
    });
    dialog->show();
}

// ---- Routing of the response items to the models ----

void TNXHttpClientApi::saveResponse(ValueMap* item) {
    if (!item) return;
    const std::string action = item->at("action").asString();
    UserModel* user = userModel();
    addRequestInfo(action, user ? user->getServerTime() : 0);

    ModelManager* models = ModelManager::getInstance();
    // The calls are independent, so one item can go to several models or to none. All get the same
    // map in this order, so a change one model makes to it is seen by the next. A new model needs
    // a line here as well as its save keys.
    route(models->getUserModel(), action, item);
    route(models->getStoryAPIModel(), action, item);
    route(models->getProgressModelManager(), action, item);
    route(models->getTutorialProgressModel(), action, item);
    route(models->getPeepingModel(), action, item);
    route(models->getCalendarApiModel(), action, item);
    route(models->getCollectionApiModel(), action, item);
}

void TNXHttpClientApi::addRequestInfo(const std::string& action, int time) {
    // SQL placeholders can stand for values but not for a table name, so the name is joined into
    // the text while action and time are bound.
    const std::string statement = "insert into " + ModelDataBase::getTableName(ModelDataBase::REQUEST_INFO) +
                                  " (action, timestamp) values (?, ?)";
    DBHelper::executeSQL(ModelDataBase::DATABASE_NAME, statement, ValueVector{Value(action), Value(time)});
}

// The result refers into _responses, so it holds only until the next good answer replaces the
// items; copy what is needed longer.
const ValueMap& TNXHttpClientApi::getResponseDataByAction(const std::string& action) const {
    // Static, so the reference returned for an unknown action stays valid after the call.
    static const ValueMap empty;
    for (const Value& item : _responses) {
        const ValueMap& map = item.asValueMap();
        // The kind is tested first, so an item whose action is no string is passed over.
        const Value& name = map.at("action");
        if (name.getType() == Value::Type::STRING && name.asString() == action) return map.at("data").asValueMap();
    }
    Print::error("%s / there is no actions response [%s].", __PRETTY_FUNCTION__, action.c_str());
    return empty;
}

void TNXHttpClientApi::validate(ValueMap* schema, ValueMap* data) {
    if (!schema || !data) return;
    // Works on copies of both maps, and the caller's schema and data stay unchanged.
    const ValueMap rules = *schema;
    const ValueMap values = *data;
    for (const auto& [key, ruleValue] : rules) {
        const ValueMap& rule = ruleValue.asValueMap();
        // A rule is read by the first key it has. With "value" it describes a list, and each
        // element is checked against the nested schema by recursion; "require" is looked at only
        // when neither "value" nor "type" is present. For example, {"require": true} for "id"
        // reports "id" when the data has no such key.
        if (ValueUtils::isExistsKey(rule, "value")) {
            ValueMap elementSchema = rule.at("value").asValueMap();
            for (const Value& element : values.at(key).asValueVector()) {
                ValueMap elementData = element.asValueMap();
                validate(&elementSchema, &elementData);
            }
        } else if (ValueUtils::isExistsKey(rule, "type")) {
            // An entry of another kind than getType names is a mismatch that changes nothing.
        } else if (rule.at("require").asBool() && !ValueUtils::isExistsKey(values, key)) {
            // Reported, never asserted: this is the server's data, not a fault of the program.
            engine::emitLine(engine::LogSink::Assert, engine::ANDROID_LOG_ERROR, "assert",
                             engine::format("%s キーが存在しません", key.c_str()));
        }
    }
}

Value::Type TNXHttpClientApi::getType(const std::string& type) {
    // The name "int" stands for the DOUBLE kind here, so a comparison with an integer kind would
    // not match. Names other than these three give NONE.
    if (type == "int") return Value::Type::DOUBLE;
    if (type == "text") return Value::Type::STRING;
    if (type == "array") return Value::Type::VECTOR;
    return Value::Type::NONE;
}
