#pragma once
// The engine's HTTP client, for pictures loaded from URLs: requests are performed one at a time
// with libcurl on a worker thread of their own, started by the first send; each answer reaches
// its request's callback on the main thread, through the scheduler's main-thread queue.
//
// Transfers follow TransferPolicy: only http and https URLs are fetched (redirects included);
// peers and host names are always verified, against the CA bundle of the setting
// BNE_HTTP_CA_FILE when it names one; a body larger than the response size limit fails the
// request; no proxy is used. Failures reach the callback as responses that did not succeed,
// with a text in the error buffer.
//
// Everything but the worker runs on the main thread. destroyInstance (also done by
// Director::destroyInstance) cuts the transfer in progress short and delivers nothing more.

#include <cstdint>
#include <memory>

#include "engine/HttpRequest.h"
#include "engine/HttpResponse.h"

namespace engine {

class HttpClient {
public:
    static constexpr const char* SETTING_CA_FILE = "BNE_HTTP_CA_FILE";
    static constexpr int64_t DEFAULT_RESPONSE_SIZE_LIMIT = int64_t(32) << 20;

    static HttpClient* getInstance();
    static void destroyInstance();

    // Retains the request until its callback has run.
    void send(HttpRequest* request);

    void setTimeoutForConnect(int seconds);
    int getTimeoutForConnect() const;
    void setTimeoutForRead(int seconds);
    int getTimeoutForRead() const;
    void setResponseSizeLimit(int64_t bytes);
    int64_t getResponseSizeLimit() const;

    // "http://..." or "https://...", any case, with a host.
    static bool isFetchableUrl(const std::string& url);

private:
    HttpClient();
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    struct Impl;
    std::unique_ptr<Impl> _impl;
};

} // namespace engine
