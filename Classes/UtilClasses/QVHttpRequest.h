#pragma once

// What to send and whom to tell: method, URL, body, header lines, and the target, member
// function and thread that receive the answer (QVHttpClient performs it).

#include <string>
#include <vector>

#include "engine/Ref.h"

class QVHttpClient;
class QVHttpResponse;

typedef void (engine::Ref::*SEL_HttpResponse)(QVHttpClient* client, QVHttpResponse* response);
// NOLINTNEXTLINE(bugprone-macro-parentheses): &(X::f) would name no member pointer.
#define httpresponse_selector(selector) static_cast<SEL_HttpResponse>(&selector)

class QVHttpRequest : public engine::Ref {
public:
    enum class Type { GET = 0, POST = 1, PUT = 2, DELETE = 3, UNKNOWN = 4 };
    // MAIN: through the scheduler's run-on-main-thread queue; WORKER: on the HTTP worker,
    // before it takes its next request.
    enum class ThreadType { MAIN = 0, WORKER = 1 };

    // Holds a selector by value and gives it back; owns nothing.
    class _prxy {
    public:
        _prxy(SEL_HttpResponse selector) : _selector(selector) {}
        operator SEL_HttpResponse() const { return _selector; }

    private:
        SEL_HttpResponse _selector;
    };

    QVHttpRequest();
    ~QVHttpRequest() override;

    void setRequestType(Type type) { _requestType = type; }
    Type getRequestType() const { return _requestType; }

    void setUrl(const char* url) { _url = url ? url : ""; }
    const char* getUrl() const { return _url.c_str(); }

    void setRequestData(const char* buffer, unsigned int length);
    // Null when the body is empty.
    char* getRequestData() { return _requestData.empty() ? nullptr : _requestData.data(); }
    int getRequestDataSize() const { return static_cast<int>(_requestData.size()); }

    // A non-null target is retained until the request is destroyed.
    void setResponseCallback(engine::Ref* target, SEL_HttpResponse selector);
    engine::Ref* getTarget() const { return _target; }
    _prxy getSelector() const { return _prxy(_selector); }

    void setHeaders(std::vector<std::string> headers) { _headers = std::move(headers); }
    std::vector<std::string> getHeaders() const { return _headers; }

    void setThreadType(ThreadType threadType) { _threadType = threadType; }
    ThreadType getThreadType() const { return _threadType; }

private:
    Type _requestType = Type::UNKNOWN;
    std::string _url;
    std::vector<char> _requestData;
    engine::Ref* _target = nullptr;
    SEL_HttpResponse _selector = nullptr;
    std::vector<std::string> _headers;
    ThreadType _threadType = ThreadType::MAIN;
};
