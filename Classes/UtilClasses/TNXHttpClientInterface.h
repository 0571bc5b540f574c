#pragma once

// The base of every client object that talks HTTP: sends a GET or POST through QVHttpClient
// with the transport header line, and sorts the answer into didSuccessRequest (status 200)
// and didFailRequest (anything else, -1 when no status arrived).

#include <atomic>
#include <string>
#include <vector>

#include "QVHttpClient.h"
#include "QVHttpRequest.h"
#include "QVHttpResponse.h"
#include "engine/Ref.h"

class TNXHttpClientInterface : public engine::Ref {
public:
    TNXHttpClientInterface() = default;
    ~TNXHttpClientInterface() override = default;

    virtual void retry() = 0;
    // The vectors are the response's own and live only until the call returns.
    virtual void didSuccessRequest(long responseCode, std::vector<char>* header, std::vector<char>* body) = 0;
    virtual void didFailRequest(long responseCode) = 0;

    // Both return at once; the answer comes through the virtual operations, on the thread the
    // thread type chooses. param is appended to a GET as "?param" unchanged (the caller
    // encodes it) and is the exact body of a POST.
    void get(const std::string& url, const std::string& param, QVHttpRequest::ThreadType threadType);
    void post(const std::string& url, const std::string& param, QVHttpRequest::ThreadType threadType);
    void callback(QVHttpClient* client, QVHttpResponse* response);

    // The text with the values of "token" and "uuid" (JSON members or query items) replaced by
    // "***", for log lines: request bodies and answers carry both.
    static std::string maskForLog(const std::string& text);

protected:
    // The latest request in flight; null once its answer has arrived.
    QVHttpRequest* getCurrentRequest() const { return _request.load(); }

private:
    QVHttpRequest* _makeRequest(const std::string& url, QVHttpRequest::Type type, QVHttpRequest::ThreadType threadType);
    void _send(QVHttpRequest* request, QVHttpRequest::ThreadType threadType);

    // The latest request in flight. Each request carries the sender's reference until its own
    // answer arrives, so a second send before the first answer loses neither; atomic because a
    // thread-type-1 answer clears it on the HTTP worker.
    std::atomic<QVHttpRequest*> _request{nullptr};
};
