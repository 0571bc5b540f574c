#pragma once

// A generic HTTP client: remembers URL, text, method and callback, reports (URL, status, body)
// to the callback and can send the same request again. It keeps itself alive from get, post
// or retry until its callback has run, so a caller needs no reference of its own unless it
// wants to retry later.

#include <functional>
#include <string>
#include <vector>

#include "TNXHttpClientInterface.h"

class TNXHttpClient : public TNXHttpClientInterface {
public:
    // (the URL given to get or post, without the query; the status or -1; the body, or null on
    // failure). The body lives only until the callback returns.
    typedef std::function<void(std::string url, long responseCode, std::vector<char>* body)> tnxHttpClientCallback;

    ENGINE_CREATE_FUNC(TNXHttpClient);

    TNXHttpClient() = default;
    ~TNXHttpClient() override = default;

    // Sends the stored request again, answered on the main thread whatever the first send used.
    void retry() override;
    void didSuccessRequest(long responseCode, std::vector<char>* header, std::vector<char>* body) override;
    void didFailRequest(long responseCode) override;

    virtual std::string getUrl() const { return _url; }
    virtual void setUrl(std::string url) { _url = std::move(url); }
    virtual std::string getParam() const { return _param; }
    virtual void setParam(std::string param) { _param = std::move(param); }
    virtual QVHttpRequest::Type getRequestType() const { return _requestType; }
    virtual void setRequestType(QVHttpRequest::Type requestType) { _requestType = requestType; }
    virtual tnxHttpClientCallback getCallback() const { return _callback; }
    virtual void setCallback(tnxHttpClientCallback callback) { _callback = std::move(callback); }

    bool init();

    // A null url or param counts as empty.
    void get(const char* url, const char* param, QVHttpRequest::ThreadType threadType,
             const tnxHttpClientCallback& callback);
    void post(const char* url, const char* param, QVHttpRequest::ThreadType threadType,
              const tnxHttpClientCallback& callback);

private:
    void _store(const char* url, const char* param, QVHttpRequest::Type type, const tnxHttpClientCallback& callback);
    void _send(QVHttpRequest::ThreadType threadType);

    std::string _url;
    std::string _param;
    QVHttpRequest::Type _requestType = QVHttpRequest::Type::GET;
    tnxHttpClientCallback _callback;
};
