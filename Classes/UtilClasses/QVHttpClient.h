#pragma once

// The one HTTP transport: performs QVHttpRequests with libcurl, one at a time, on a single
// worker thread started by the first send, and hands each QVHttpResponse to its request's
// target on the main thread or on the worker, as the request's thread type says.
//
// Every transfer follows engine::TransferPolicy (verification, schemes, size limit, proxy,
// time-outs), with these values (engine::Settings, read on the sending thread at every send):
//   BNE_HTTP_CA_FILE          PEM bundle of the trusted authorities; "" uses libcurl's store.
//                             Peers and host names are always verified.
//   BNE_HTTP_BODY_LIMIT       most bytes a response body may have (int64, 256 MiB); a larger
//                             one fails the request.
//   BNE_HTTP_CONNECT_TIMEOUT  seconds to connect (600).
//   BNE_HTTP_TIMEOUT          seconds for the whole transfer (1800).
//   BNE_HTTP_LOW_SPEED_TIME   seconds below 1 byte/s after which a transfer is cut off (5).
//   BNE_HTTP_INTRA_PROXY_HOST host (or host:port, default port 8080) of the intranet proxy;
//                             debug-tool builds only.

#include <atomic>
#include <chrono>
#include <cstdint>

#include "QVHttpRequest.h"
#include "QVHttpResponse.h"

class QVHttpClientDelegate {
public:
    virtual ~QVHttpClientDelegate() = default;
    // On the HTTP worker, during GET transfers; both in bytes (total 0 while unknown).
    virtual void didDownloadProgressDetail(double done, double total) = 0;
};

class QVHttpClient {
public:
    static constexpr const char* SETTING_CA_FILE = "BNE_HTTP_CA_FILE";
    static constexpr const char* SETTING_BODY_LIMIT = "BNE_HTTP_BODY_LIMIT";
    static constexpr const char* SETTING_CONNECT_TIMEOUT = "BNE_HTTP_CONNECT_TIMEOUT";
    static constexpr const char* SETTING_TIMEOUT = "BNE_HTTP_TIMEOUT";
    static constexpr const char* SETTING_LOW_SPEED_TIME = "BNE_HTTP_LOW_SPEED_TIME";
    static constexpr int64_t DEFAULT_BODY_LIMIT = int64_t(256) << 20;
#if defined(BNE_DEBUG_TOOLS)
    static constexpr const char* SETTING_INTRA_PROXY_HOST = "BNE_HTTP_INTRA_PROXY_HOST";
#endif

    // Thread-safe (a worker-thread callback may start the next request through it).
    static QVHttpClient* getInstance();
    // The worker performs what is still queued, delivers nothing more and ends; a later
    // getInstance and send start again.
    static void destroyInstance();

    // Queues the request and returns at once. Delivery follows the request's own thread type;
    // the argument is not consulted. Callable from any thread.
    void send(QVHttpRequest* request, QVHttpRequest::ThreadType threadType = QVHttpRequest::ThreadType::MAIN);
    // Starts the worker on first use.
    bool lazyInitThreadSemphore();
    // Blocks until the worker has done everything sent so far (the transfers, the callbacks
    // on the worker, the posts of main-thread answers, which run in the coming frames) or the
    // timeout passes; true when it is idle. Requests sent meanwhile are waited for too.
    bool waitUntilIdle(std::chrono::milliseconds timeout);
    // Delivers one queued response; the worker calls it after each transfer.
    void dispatchResponseCallbacks();

    // Performs the request on the calling thread; the caller owns the response (one reference).
    static QVHttpResponse* getHttpResponse(QVHttpRequest* request);

    static constexpr const char* COOKIE_FILE_NAME = "cookieFile.txt";
    // Keeps cookies in the file (null: <writable path>cookieFile.txt) from the next transfer on.
    void enableCookies(const char* cookieFile);

#if defined(BNE_DEBUG_TOOLS)
    // Asks the intranet proxy address; a "400" answer routes every later transfer through it.
    void checkConnectedIntra();
    void didCheckConnectIntra(QVHttpClient* client, QVHttpResponse* response);
#endif

    // Drops every queued request and every answer not yet delivered, including the one in
    // transfer; the worker stays for later sends.
    void abortAll();

    void setProgressValue(int value) { _progressValue.store(value, std::memory_order_relaxed); }
    int getProgressValue() const { return _progressValue.load(std::memory_order_relaxed); }

    int getTimeoutForConnect() const;
    int getTimeoutForRead() const;

    virtual QVHttpClientDelegate* getDelegate() { return _delegate.load(std::memory_order_acquire); }
    virtual void setDelegate(QVHttpClientDelegate* delegate) { _delegate.store(delegate, std::memory_order_release); }
    virtual ~QVHttpClient();

private:
    QVHttpClient();
    QVHttpClient(const QVHttpClient&) = delete;
    QVHttpClient& operator=(const QVHttpClient&) = delete;

    // The worker's state stays file-local (it outlives any one instance).
    std::atomic<QVHttpClientDelegate*> _delegate{nullptr};
    std::atomic<int> _progressValue{0};
};
