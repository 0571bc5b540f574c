/*
 * Carries requests from the main thread to one worker that performs them with libcurl, and brings
 * the answers back. send queues a retained request with its own copy of the transfer policy; run
 * takes jobs off in order, wraps each request in a response, lets perform fill it, and posts a
 * closure that calls the callback and releases the response. One mutex guards the queue and the
 * worker's choice to sleep or quit. Teardown clears the alive flag, stops and joins the worker,
 * and only then releases the jobs that never started.
 */
#include "engine/HttpClient.h"

#include <curl/curl.h>
#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string_view>
#include <thread>

#include "engine/Log.h"
#include "engine/MainThread.h"
#include "engine/TransferPolicy.h"

namespace engine {

namespace {

static_assert(std::string_view(HttpClient::SETTING_CA_FILE) == TransferPolicy::SETTING_CA_FILE);

HttpClient* g_client = nullptr;

TransferPolicy defaultPolicy() {
    TransferPolicy policy;
    policy.sizeLimit = HttpClient::DEFAULT_RESPONSE_SIZE_LIMIT;
    return policy;
}

// The policy is copied when the request is sent, so the worker does not read the client's own
// policy, and a later setter call affects only requests sent after it.
struct Job {
    HttpRequest* request; // the reference send took
    TransferPolicy policy;
};

// libcurl calls this during a transfer, and a nonzero return makes it abort. That is how
// destroying the client avoids waiting for a slow server.
int progress(void* userData, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<std::atomic<bool>*>(userData)->load() ? 1 : 0;
}

// Runs on the worker and reports only through the response. The early returns leave the response
// not succeeded and its code at -1, with just an error text set.
void perform(HttpRequest* request, HttpResponse* response, const TransferPolicy& policy, std::atomic<bool>* quit) {
    std::string url = request->getUrl();
    if (!HttpClient::isFetchableUrl(url)) {
        response->setErrorBuffer("Only http and https URLs are fetched");
        return;
    }
    CURL* curl = curl_easy_init();
    if (!curl) {
        response->setErrorBuffer("libcurl could not start a transfer");
        return;
    }
    char error[CURL_ERROR_SIZE] = "";
    TransferPolicy::Sink body{response->getResponseData(), policy.sizeLimit};
    TransferPolicy::Sink header{response->getResponseHeader(), policy.sizeLimit};
    curl_slist* headers = nullptr;
    for (const std::string& line : request->getHeaders()) {
        std::string clean = TransferPolicy::headerLine(line);
        // curl_slist_append copies the text, so clean may go out of scope. A line that headerLine
        // turns into an empty string is left out.
        if (!clean.empty()) headers = curl_slist_append(headers, clean.c_str());
    }
    // Every option that guards the transfer must take, or there is no transfer.
    bool ok = curl_easy_setopt(curl, CURLOPT_URL, url.c_str()) == CURLE_OK && policy.apply(curl) == CURLE_OK;
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error);
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, TransferPolicy::Sink::write);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, TransferPolicy::Sink::write);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &header);
    // Without this libcurl would not call the progress function, and quit would go unnoticed until
    // the transfer ended by itself.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, progress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, quit);
    if (headers) curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    const std::vector<char>& data = request->getRequestData();
    switch (request->getRequestType()) {
    case HttpRequest::Type::GET: break;
    case HttpRequest::Type::POST:
    case HttpRequest::Type::PUT:
        if (request->getRequestType() == HttpRequest::Type::PUT) curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, "PUT");
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
        // libcurl keeps this pointer without copying, so the request's data must stay unchanged
        // until the transfer ends. An empty vector may give a null pointer, which would make
        // libcurl ask a read callback for the body; the empty string prevents that.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, data.empty() ? "" : data.data());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(data.size()));
        break;
    case HttpRequest::Type::DELETE: curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, "DELETE"); break;
    // The type a request has until one is set; it ends as CURLE_FAILED_INIT without a transfer.
    case HttpRequest::Type::UNKNOWN: ok = false; break;
    }
    CURLcode result = ok ? curl_easy_perform(curl) : CURLE_FAILED_INIT;
    long code = -1;
    if (result == CURLE_OK) curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &code);
    curl_easy_cleanup(curl);
    curl_slist_free_all(headers);
    response->setResponseCode(code);
    // Tested first so that an oversized answer reports the limit's own text, not libcurl's. The
    // swap gives the partial body's memory back, which clear would not.
    if (TransferPolicy::exceeded(result, body, header)) {
        std::vector<char>().swap(*response->getResponseData());
        response->setErrorBuffer(policy.sizeLimitError());
    } else if (result != CURLE_OK) {
        response->setErrorBuffer(error[0] ? error : curl_easy_strerror(result));
    } else if (code < 200 || code > 299) {
        // A 404 ends here: the transfer itself worked, so the code and body are kept, but the
        // response does not count as succeeded.
        response->setErrorBuffer(format("HTTP status %ld", code));
    } else {
        response->setSucceed(true);
    }
}

} // namespace

struct HttpClient::Impl {
    TransferPolicy policy = defaultPolicy();
    std::mutex mutex;
    std::condition_variable condition;
    std::deque<Job> jobs;
    std::atomic<bool> quit{false};
    std::thread worker;
    // Shared with the closures posted to the main thread: false once the client is gone.
    std::shared_ptr<std::atomic<bool>> alive = std::make_shared<std::atomic<bool>>(true);

    void run(HttpClient* client) {
        pthread_setname_np(pthread_self(), "HttpClient");
        for (;;) {
            Job job;
            {
                std::unique_lock<std::mutex> lock(mutex);
                condition.wait(lock, [this] { return !jobs.empty() || quit.load(); });
                // Quitting wins over waiting jobs; the destructor releases those still queued.
                if (quit.load()) return;
                job = jobs.front();
                jobs.pop_front();
            }
            // The constructor takes the response's own reference before the queue's is dropped, so
            // the request cannot die between the two lines.
            auto* response = new HttpResponse(job.request);
            job.request->release(); // the response holds it now
            perform(job.request, response, job.policy, &quit);
            // The closure may run after the client is deleted, so it holds its own share of the
            // flag and uses the client pointer only while the flag is true.
            std::shared_ptr<std::atomic<bool>> stillAlive = alive;
            // The client is destroyed before the director, so there is always one to post to.
            postToMainThread([client, response, stillAlive] {
                HttpRequest* request = response->getHttpRequest();
                if (stillAlive->load() && request->getCallback()) request->getCallback()(client, response);
                // Done even when the callback is skipped, or the response and the request it holds
                // would leak.
                response->release();
            });
        }
    }
};

HttpClient* HttpClient::getInstance() {
    ENGINE_ASSERT_MAIN_THREAD();
    if (!g_client) {
        // Runs before the client exists, and so before its worker can call libcurl.
        TransferPolicy::initLibrary();
        g_client = new HttpClient();
    }
    return g_client;
}

void HttpClient::destroyInstance() {
    delete g_client;
    g_client = nullptr;
}

HttpClient::HttpClient() : _impl(std::make_unique<Impl>()) {}

HttpClient::~HttpClient() {
    _impl->alive->store(false);
    {
        // Setting quit under the mutex keeps the worker from testing the condition, missing the
        // change and then sleeping through the notification.
        std::lock_guard<std::mutex> lock(_impl->mutex);
        _impl->quit.store(true);
    }
    _impl->condition.notify_all();
    if (_impl->worker.joinable()) _impl->worker.join();
    // The worker has been joined, so the queue can be read without the lock.
    for (Job& job : _impl->jobs) job.request->release();
}

void HttpClient::send(HttpRequest* request) {
    ENGINE_ASSERT_MAIN_THREAD();
    if (!request) return;
    Job job{request, _impl->policy};
    job.policy.caFile = TransferPolicy::configuredCaFile();
    // Must come before the job is queued, because the worker may drop this reference as soon as it
    // sees the job.
    request->retain();
    {
        std::lock_guard<std::mutex> lock(_impl->mutex);
        _impl->jobs.push_back(job);
        // A newly started worker blocks on the mutex until this scope ends, then finds the job
        // already queued.
        if (!_impl->worker.joinable()) _impl->worker = std::thread([this] { _impl->run(this); });
    }
    _impl->condition.notify_one();
}

void HttpClient::setTimeoutForConnect(int seconds) { _impl->policy.connectTimeout = std::max(1, seconds); }
int HttpClient::getTimeoutForConnect() const { return static_cast<int>(_impl->policy.connectTimeout); }
void HttpClient::setTimeoutForRead(int seconds) { _impl->policy.timeout = std::max(1, seconds); }
int HttpClient::getTimeoutForRead() const { return static_cast<int>(_impl->policy.timeout); }
// Zero or a negative number restores the default of 32 MiB; it does not mean unlimited.
void HttpClient::setResponseSizeLimit(int64_t bytes) {
    _impl->policy.sizeLimit = bytes > 0 ? bytes : DEFAULT_RESPONSE_SIZE_LIMIT;
}
int64_t HttpClient::getResponseSizeLimit() const { return _impl->policy.sizeLimit; }

bool HttpClient::isFetchableUrl(const std::string& url) {
    std::string lower;
    for (char c : url.substr(0, 8)) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    size_t hostStart = lower.rfind("http://", 0) == 0 ? 7 : lower.rfind("https://", 0) == 0 ? 8 : 0;
    return hostStart != 0 && url.size() > hostStart && url[hostStart] != '/';
}

} // namespace engine
