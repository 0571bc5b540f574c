#include "engine/HttpClient.h"

#include <curl/curl.h>
#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "engine/Log.h"
#include "engine/MainThread.h"
#include "engine/Settings.h"

namespace engine {

namespace {

constexpr const char* kProtocols = "http,https";
constexpr long kMaxRedirects = 10;

HttpClient* g_client = nullptr;

struct Options {
    long connectTimeout = 30;
    long readTimeout = 60;
    int64_t sizeLimit = HttpClient::DEFAULT_RESPONSE_SIZE_LIMIT;
    std::string caFile;
};

struct Job {
    HttpRequest* request; // the reference send took
    Options options;
};

struct Sink {
    std::vector<char>* bytes;
    int64_t limit;
    bool overLimit = false;
};

size_t writeBody(char* data, size_t size, size_t count, void* userData) {
    auto* sink = static_cast<Sink*>(userData);
    size_t total = size * count;
    if (static_cast<int64_t>(sink->bytes->size() + total) > sink->limit) {
        sink->overLimit = true;
        return 0;
    }
    sink->bytes->insert(sink->bytes->end(), data, data + total);
    return total;
}

int progress(void* userData, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<std::atomic<bool>*>(userData)->load() ? 1 : 0;
}

// Header text may come from anywhere: a CR or LF would start a line of its own.
std::string cleanHeader(const std::string& line) {
    std::string out;
    for (char c : line)
        if (c != '\r' && c != '\n') out += c;
    return out;
}

void perform(HttpRequest* request, HttpResponse* response, const Options& options, std::atomic<bool>* quit) {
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
    Sink body{response->getResponseData(), options.sizeLimit};
    Sink header{response->getResponseHeader(), options.sizeLimit};
    curl_slist* headers = nullptr;
    for (const std::string& line : request->getHeaders()) {
        std::string clean = cleanHeader(line);
        if (!clean.empty()) headers = curl_slist_append(headers, clean.c_str());
    }
    // Every option that guards the transfer must take, or there is no transfer.
    bool ok =
        curl_easy_setopt(curl, CURLOPT_URL, url.c_str()) == CURLE_OK &&
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, kProtocols) == CURLE_OK &&
        curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, kProtocols) == CURLE_OK &&
        curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L) == CURLE_OK &&
        curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L) == CURLE_OK &&
        curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.sizeLimit)) == CURLE_OK &&
        (options.caFile.empty() || (curl_easy_setopt(curl, CURLOPT_CAINFO, options.caFile.c_str()) == CURLE_OK &&
                                    curl_easy_setopt(curl, CURLOPT_CAPATH, nullptr) == CURLE_OK));
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_PROXY, "");
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, options.connectTimeout);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, options.readTimeout);
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, kMaxRedirects);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, writeBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, writeBody);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &header);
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
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, data.empty() ? "" : data.data());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(data.size()));
        break;
    case HttpRequest::Type::DELETE: curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, "DELETE"); break;
    case HttpRequest::Type::UNKNOWN: ok = false; break;
    }
    CURLcode result = ok ? curl_easy_perform(curl) : CURLE_FAILED_INIT;
    long code = -1;
    if (result == CURLE_OK) curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &code);
    curl_easy_cleanup(curl);
    curl_slist_free_all(headers);
    response->setResponseCode(code);
    if (body.overLimit || header.overLimit || result == CURLE_FILESIZE_EXCEEDED) {
        std::vector<char>().swap(*response->getResponseData());
        response->setErrorBuffer(
            format("Response larger than the limit of %lld bytes", static_cast<long long>(options.sizeLimit)));
    } else if (result != CURLE_OK) {
        response->setErrorBuffer(error[0] ? error : curl_easy_strerror(result));
    } else if (code < 200 || code > 299) {
        response->setErrorBuffer(format("HTTP status %ld", code));
    } else {
        response->setSucceed(true);
    }
}

} // namespace

struct HttpClient::Impl {
    Options options;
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
                if (quit.load()) return;
                job = jobs.front();
                jobs.pop_front();
            }
            auto* response = new HttpResponse(job.request);
            job.request->release(); // the response holds it now
            perform(job.request, response, job.options, &quit);
            std::shared_ptr<std::atomic<bool>> stillAlive = alive;
            // The client is destroyed before the director, so there is always one to post to.
            postToMainThread([client, response, stillAlive] {
                HttpRequest* request = response->getHttpRequest();
                if (stillAlive->load() && request->getCallback()) request->getCallback()(client, response);
                response->release();
            });
        }
    }
};

HttpClient* HttpClient::getInstance() {
    ENGINE_ASSERT_MAIN_THREAD();
    if (!g_client) {
        static std::once_flag curlInit;
        std::call_once(curlInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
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
        std::lock_guard<std::mutex> lock(_impl->mutex);
        _impl->quit.store(true);
    }
    _impl->condition.notify_all();
    if (_impl->worker.joinable()) _impl->worker.join();
    for (Job& job : _impl->jobs) job.request->release();
}

void HttpClient::send(HttpRequest* request) {
    ENGINE_ASSERT_MAIN_THREAD();
    if (!request) return;
    Job job{request, _impl->options};
    job.options.caFile = Settings::getInstance()->getStringForKey(SETTING_CA_FILE, "");
    request->retain();
    {
        std::lock_guard<std::mutex> lock(_impl->mutex);
        _impl->jobs.push_back(job);
        if (!_impl->worker.joinable()) _impl->worker = std::thread([this] { _impl->run(this); });
    }
    _impl->condition.notify_one();
}

void HttpClient::setTimeoutForConnect(int seconds) { _impl->options.connectTimeout = std::max(1, seconds); }
int HttpClient::getTimeoutForConnect() const { return static_cast<int>(_impl->options.connectTimeout); }
void HttpClient::setTimeoutForRead(int seconds) { _impl->options.readTimeout = std::max(1, seconds); }
int HttpClient::getTimeoutForRead() const { return static_cast<int>(_impl->options.readTimeout); }
void HttpClient::setResponseSizeLimit(int64_t bytes) {
    _impl->options.sizeLimit = bytes > 0 ? bytes : DEFAULT_RESPONSE_SIZE_LIMIT;
}
int64_t HttpClient::getResponseSizeLimit() const { return _impl->options.sizeLimit; }

bool HttpClient::isFetchableUrl(const std::string& url) {
    std::string lower;
    for (char c : url.substr(0, 8)) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    size_t hostStart = lower.rfind("http://", 0) == 0 ? 7 : lower.rfind("https://", 0) == 0 ? 8 : 0;
    return hostStart != 0 && url.size() > hostStart && url[hostStart] != '/';
}

} // namespace engine
