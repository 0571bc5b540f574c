#pragma once

// The game-server API client, the one way screens talk to the server. A batch of request items
// (Request::getRequestParam) goes out as one POST of the envelope
// {"header": {timestamp, token, platform, app_version, request_encrypt_type, uuid, iv},
//  "requests": [...]}, the device identifier in "uuid" encrypted under the parameter key with
// the random "iv" sent beside it. The answer's items are routed to the models by their save
// keys and recorded in "RequestInfo"; the caller hears the outcome as an UpdateType with a
// RequestError. Main thread.
//
// Each post or retry retains the client and the handling of its answer gives that reference
// up, so a client nobody else holds lives exactly until its answer has been handled; two posts
// before the first answer each release their own, and both answers go to the latest callback.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "Layers/LayerLoading.h"
#include "RequestError.h"
#include "TNXHttpClientApiDelegate.h"
#include "TNXHttpClientInterface.h"
#include "engine/Value.h"

class SceneMain;

class TNXHttpClientApi : public TNXHttpClientInterface {
public:
    typedef int UpdateType;
    typedef std::function<void(UpdateType, RequestError*)> tnxHttpClientApiCallback;

    static constexpr UpdateType UPDATE_TYPE_NOT_SENT = 0;
    static constexpr UpdateType UPDATE_TYPE_SUCCESS = 1;
    static constexpr UpdateType UPDATE_TYPE_RESOURCE_UPDATED = 2;
    static constexpr UpdateType UPDATE_TYPE_FAILURE = 3;
    // The layer type of a client whose answer belongs to any screen.
    static constexpr int ANY_LAYER_TYPE = 9999;

    ENGINE_CREATE_FUNC(TNXHttpClientApi)
    bool init();

    // ---- Sending ----

    virtual bool getIsAutoRetry() const { return _isAutoRetry; }
    virtual void setIsAutoRetry(bool autoRetry) { _isAutoRetry = autoRetry; }

    // Ties the answer to the screen now current in the running scene (9999 without one).
    void setHttpRequestLayerType();
    int getHttpRequestLayerType() const { return _layerType; }
    // Server errors go to the callback instead of the error dialog.
    void enableErrorCallback(bool enabled) { _isErrorCallback = enabled; }
    // Observer of sending, not owned.
    void setDelegate(TNXHttpClientApiDelegate* delegate) { _delegate = delegate; }

    // An empty batch calls back with 0 at once and sends nothing. Otherwise the envelope is
    // posted to the batch's endpoint and kept as the retry record; the callback, the loading
    // options and the thread type replace the previous request's.
    void post(engine::ValueVector& requests, const tnxHttpClientApiCallback& callback, bool showLoading,
              LayerLoading::LoadingType loadingType, QVHttpRequest::ThreadType threadType);
    // The same envelope as the query of a GET.
    void get(engine::ValueVector& requests, const tnxHttpClientApiCallback& callback, bool showLoading,
             LayerLoading::LoadingType loadingType, QVHttpRequest::ThreadType threadType);
    // Sends the retry record again, byte for byte, answered on the main thread; nothing when
    // no request has been sent yet.
    void retry() override;

    // The endpoint of a batch: "api/set/data" when any action is in the set list, else
    // "api/get/data" (with an empty check list the other paths are never chosen).
    std::string getUrl(const engine::ValueVector& requests) const;
    void setHeaderJson(rapidjson::Document* document, const std::string& iv);
    // The IV is not used.
    void setParamJson(rapidjson::Document* document, engine::ValueVector* requests, const std::string& iv);

    static const engine::ValueVector& getGetValidator();
    static const engine::ValueVector& getSetValidator();
    static const engine::ValueVector& getCheckValidator();

    // ---- Answers ----
    // An answer of HTTP 200 with the header "Mainte-Mode" exactly "true" (while SceneMain runs)
    // shows the maintenance popup, one at a time, and nothing else happens: no callback, no
    // token, nothing saved. Otherwise the envelope's header token is stored; status 200 keeps the
    // server time, routes the items to the models and calls back with 1, or, when the resource
    // hash changed, with 2 once the manifest update has rebuilt the queue. A bad envelope (not
    // a JSON object with a "header" object, or a "status" that is no number) and any other
    // status are server errors: they go to the callback when the error callback is enabled,
    // else to the error dialog, whose button returns to the title screen; with automatic retry
    // a failed status is sent again, 4 times in all. A transport failure always goes to the
    // callback. Nothing is delivered once the screen the client was tied to is gone (the
    // models are saved all the same).
    void didSuccessRequest(long responseCode, std::vector<char>* header, std::vector<char>* body) override;
    void didFailRequest(long responseCode) override;
    // Sends the retry record again, counting the automatic retries since the last retry().
    void autoRetry();
    // The connection-error dialog with the error's text and one button back to the title screen.
    void showErrorDialogGoToTop(RequestError* error);

    // "title", "message" (URL-decoded, "<br>" made a line break), "date", "voice_cd" and
    // "voice_url" of the last maintenance answer; empty until one came.
    const engine::ValueMap& getMaintenanceData() const { return _maintenanceData; }
    // The raw header block cut at "\r\n" into lines and each line at its first ": " into name and
    // value; lines without both are left out, and a later name replaces an earlier one.
    static std::map<std::string, std::string> parseHeaderLines(const std::vector<char>* header);

    // ---- Routing of the response items to the models ----
    // Records the action in "RequestInfo" with the server time and hands the item to every
    // model whose save keys name its action. An item whose "data" is no map is ignored.
    void saveResponse(engine::ValueMap* item);
    static void addRequestInfo(const std::string& action, int time);
    // The response items of the last answer of status 200.
    const engine::ValueVector& getResponses() const { return _responses; }
    // The "data" of the first stored item with that action; empty when there is none.
    const engine::ValueMap& getResponseDataByAction(const std::string& action) const;
    // A schema check of response data that nothing calls; missing required keys are reported
    // on the assertion log.
    static void validate(engine::ValueMap* schema, engine::ValueMap* data);
    static engine::Value::Type getType(const std::string& type);

private:
    static constexpr int kMethodGet = 0;
    static constexpr int kMethodPost = 1;

    void _send(engine::ValueVector& requests, const tnxHttpClientApiCallback& callback, bool showLoading,
               LayerLoading::LoadingType loadingType, QVHttpRequest::ThreadType threadType, int method);
    void _showLoading() const;
    void _hideLoading() const;
    void _handleSuccess(long responseCode, std::vector<char>* header, std::vector<char>* body);
    void _handleFailure(long responseCode);
    // True when the answer still belongs to the screen now current.
    bool _passesLayerCheck() const;
    // The maintenance popup and data for an answer whose headers announce maintenance.
    void _handleMaintenance(SceneMain* scene, const std::map<std::string, std::string>& headers);
    // A server-side failure for the caller, or for the error dialog.
    void _deliverServerError(RequestError* error);

    bool _isAutoRetry = false;
    engine::ValueVector _responses;
    engine::ValueMap _maintenanceData;
    std::string _retryUrl;
    std::string _retryBody;
    int _retryMethod = kMethodGet;
    tnxHttpClientApiCallback _callback;
    TNXHttpClientApiDelegate* _delegate = nullptr;
    bool _showLoadingFlag = false;
    LayerLoading::LoadingType _loadingType = LayerLoading::LOADING_TYPE_SIMPLE;
    int _retryCount = 0;
    int _layerType = ANY_LAYER_TYPE;
    bool _isErrorCallback = false;
};
