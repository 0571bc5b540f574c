/*
 * Performs HTTP requests with libcurl on one detached worker thread and routes the answers back to
 * the requests' targets. send takes a snapshot of the options and queues the request;
 * networkThread takes it off, runTransfer picks the method and fills a response, and
 * dispatchResponseCallbacks calls the target on the worker or posts the call to the main thread.
 * getHttpResponse runs the same transfer on the caller's thread, past the queues. Queues and flags
 * live in one WorkerState behind three mutexes, and no function here holds two of them at once. A
 * generation counter lets abortAll void answers already under way.
 */
#include "QVHttpClient.h"

#include <curl/curl.h>
#include <pthread.h>

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

#include "CommonUtility.h"
#include "Print.h"
#include "engine/Log.h"
#include "engine/MainThread.h"
#include "engine/RefVector.h"
#include "engine/Settings.h"
#include "engine/TransferPolicy.h"

namespace {

// The bundle path is read through TransferPolicy, so a key renamed on one side only would silently
// stop working; this turns it into a build error. string_view compares the characters, where two
// plain pointers would compare addresses.
static_assert(std::string_view(QVHttpClient::SETTING_CA_FILE) == engine::TransferPolicy::SETTING_CA_FILE);

constexpr long kDefaultConnectTimeout = 600;
constexpr long kDefaultTimeout = 1800;
constexpr long kDefaultLowSpeedTime = 5;
// libcurl 7.x follows redirects without end unless told; later versions stop at 30 too.
constexpr long kMaxRedirects = 30;

engine::TransferPolicy defaultPolicy() {
    engine::TransferPolicy policy;
    policy.connectTimeout = kDefaultConnectTimeout;
    policy.timeout = kDefaultTimeout;
    policy.lowSpeedTime = kDefaultLowSpeedTime;
    policy.maxRedirects = kMaxRedirects;
    policy.sizeLimit = QVHttpClient::DEFAULT_BODY_LIMIT;
    return policy;
}

// Everything a transfer needs besides its request, taken on the sending thread so that the
// worker never reads the settings store.
struct TransferOptions {
    engine::TransferPolicy policy = defaultPolicy();
    std::string cookieFile;
};

struct WorkerState {
    // Guards the request queue, its options, the three flags, cookieFile and intraProxy. It is
    // held for queue work only, never during a transfer, so send does not wait for the network.
    std::mutex requestMutex;
    std::condition_variable requestCondition;
    engine::RefVector<QVHttpRequest*> requests; // each also holds the reference send took
    std::deque<TransferOptions> requestOptions; // in step with requests
    bool running = false;
    // Asks the worker to end once the queue is empty; requests still queued are performed first.
    bool quit = false;
    bool busy = false; // a request taken off the queue is not done with yet
    std::condition_variable idleCondition;
    std::string cookieFile;
#if defined(BNE_DEBUG_TOOLS)
    std::string intraProxy; // set while the intranet check found the proxy
#endif

    // Guards the two response deques, which must grow and shrink together so that an answer keeps
    // its own generation.
    std::mutex responseMutex;
    engine::RefVector<QVHttpResponse*> responses;
    std::deque<uint64_t> responseGenerations; // in step with responses: the abort generation of each transfer

    // The singleton is shared with the worker, so that destroyInstance never frees it under a
    // transfer or a callback that is still using it.
    std::mutex instanceMutex;
    std::shared_ptr<QVHttpClient> instance;
};

// Never destroyed: the detached worker may still be using it while the process exits.
WorkerState& state() {
    static WorkerState* s = new WorkerState();
    return *s;
}

// Bumped by abortAll; a response started under an older value is never delivered.
std::atomic<uint64_t> g_generation{0};

// Returns a counted copy, so the client stays alive for as long as the caller keeps the result,
// even if destroyInstance runs meanwhile. Empty when there is no instance.
std::shared_ptr<QVHttpClient> currentInstance() {
    std::lock_guard<std::mutex> lock(state().instanceMutex);
    return state().instance;
}

// Tries the int64 reading first and the integer reading second, and takes only positive numbers.
// With readings of 0 and 1048576 the result is 1048576; with 0 and -1 it is the fallback.
int64_t positiveInt64Setting(engine::Settings* settings, const char* key, int64_t fallback) {
    int64_t value = settings->getInt64ForKey(key, 0);
    if (value <= 0) value = settings->getIntegerForKey(key, 0);
    return value > 0 ? value : fallback;
}

long positiveSetting(engine::Settings* settings, const char* key, long fallback) {
    long value = settings->getIntegerForKey(key, 0);
    return value > 0 ? value : fallback;
}

TransferOptions readSettings() {
    auto* settings = engine::Settings::getInstance();
    TransferOptions options;
    engine::TransferPolicy& policy = options.policy;
    policy.connectTimeout = positiveSetting(settings, QVHttpClient::SETTING_CONNECT_TIMEOUT, kDefaultConnectTimeout);
    policy.timeout = positiveSetting(settings, QVHttpClient::SETTING_TIMEOUT, kDefaultTimeout);
    policy.lowSpeedTime = positiveSetting(settings, QVHttpClient::SETTING_LOW_SPEED_TIME, kDefaultLowSpeedTime);
    policy.sizeLimit =
        positiveInt64Setting(settings, QVHttpClient::SETTING_BODY_LIMIT, QVHttpClient::DEFAULT_BODY_LIMIT);
    policy.caFile = engine::TransferPolicy::configuredCaFile();
    return options;
}

// The parts of the options that live in the client's state; requestMutex held.
void addStateOptions(TransferOptions& options) {
    options.cookieFile = state().cookieFile;
#if defined(BNE_DEBUG_TOOLS)
    options.policy.proxy = state().intraProxy;
#endif
}

// ---- One transfer ----

using Sink = engine::TransferPolicy::Sink;

// Borrows everything: the sinks write straight into the response's own vectors, and the options
// are a reference. Response and options must therefore outlive the transfer. Body and headers are
// each measured against the full size limit, not against a shared one.
struct Transfer {
    Transfer(QVHttpResponse* response, const TransferOptions& transferOptions)
        : request(response->getHttpRequest()),
          options(transferOptions), body{response->getResponseData(), transferOptions.policy.sizeLimit},
          header{response->getResponseHeader(), transferOptions.policy.sizeLimit} {}

    QVHttpRequest* request;
    const TransferOptions& options;
    Sink body;
    Sink header;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    CURLcode result = CURLE_OK;
};

bool startsWithNoCase(const char* text, size_t size, const char* prefix) {
    size_t length = std::strlen(prefix);
    // The length is tested first because libcurl's header data has no terminating zero; a shorter
    // line must not reach the comparison.
    return size >= length && strncasecmp(text, prefix, length) == 0;
}

// libcurl passes one complete header line per call, so testing the start of the data is enough to
// recognise a header. Returning fewer bytes than were offered makes libcurl end the transfer with
// a write error, which is how an oversized header stops it.
size_t writeResponseHeader(char* data, size_t size, size_t count, void* stream) {
    auto* transfer = static_cast<Transfer*>(stream);
    size_t total = size * count;
    if (!transfer->header.append(data, total)) return 0;
    // A declared length within the limit lets the body grow in one allocation.
    if (startsWithNoCase(data, total, "content-length:")) {
        // The prefix is 15 characters long. For "Content-Length: 1024" and its line end, 22 bytes,
        // the remaining 7 are copied into a string to get a terminating zero, and strtoll skips
        // the space and stops at the line end, giving 1024.
        long long length = std::strtoll(std::string(data + 15, total - 15).c_str(), nullptr, 10);
        // The declared length is the server's word only, so one above the limit reserves nothing;
        // the body sink still applies the limit to the bytes that really arrive.
        if (length > 0 && length <= transfer->body.limit) transfer->body.bytes->reserve(static_cast<size_t>(length));
    }
    return total;
}

// Runs on the thread that performs the transfer, which for getHttpResponse is the caller's. Does
// nothing once the instance is gone.
int getProgressValueCallBack(void*, curl_off_t dltotal, curl_off_t dlnow, curl_off_t, curl_off_t) {
    if (auto client = currentInstance()) {
        if (auto* delegate = client->getDelegate())
            delegate->didDownloadProgressDetail(static_cast<double>(dlnow), static_cast<double>(dltotal));
        // A total of 0 means the size is unknown and is reported as 0 percent, which also avoids a
        // division by zero. 50 of 200 bytes gives 25.
        double percent = dltotal > 0 ? static_cast<double>(dlnow) / static_cast<double>(dltotal) * 100 : 0;
        client->setProgressValue(static_cast<int>(std::min(percent, 100.0)));
    }
    // Any other value would make libcurl abort the transfer.
    return 0;
}

using WriteCallback = size_t (*)(char*, size_t, size_t, void*);
using ProgressCallback = int (*)(void*, curl_off_t, curl_off_t, curl_off_t, curl_off_t);

// Owns the libcurl handle and header list of one transfer.
class CURLRaii {
public:
    CURLRaii() : _curl(curl_easy_init()) {}
    // The handle goes first because it still points at the header list. Cleaning it up is also the
    // moment libcurl writes the cookie jar, so a transfer's cookies reach the file only when this
    // object is destroyed.
    ~CURLRaii() {
        if (_curl) curl_easy_cleanup(_curl);
        if (_headers) curl_slist_free_all(_headers);
    }
    CURLRaii(const CURLRaii&) = delete;
    CURLRaii& operator=(const CURLRaii&) = delete;

    // Sets up what all methods share; the perform functions add their own options afterwards. On
    // false the transfer must not be performed.
    bool init(Transfer& transfer, WriteCallback callback, void* stream, WriteCallback headerCallback,
              void* headerStream) {
        if (!_curl) {
            transfer.result = CURLE_FAILED_INIT;
            return false;
        }
        // Set before the first setOption, since check can record a failure in the transfer only
        // through this pointer.
        _transfer = &transfer;
        _request = transfer.request;
        const TransferOptions& options = transfer.options;
        if (!setOption(CURLOPT_ERRORBUFFER, static_cast<void*>(transfer.errorBuffer))) return false;
        // A libcurl that refuses a rule (verification, say) gets no transfer. The low-speed limit
        // holds for every method: a server that trickles an answer must not hold the worker for
        // the whole-transfer limit.
        if (!check(options.policy.apply(_curl))) return false;
        for (const std::string& line : _request->getHeaders()) {
            std::string clean = engine::TransferPolicy::headerLine(line);
            if (clean.empty()) continue;
            // On failure curl_slist_append returns null and leaves the old list as it was, so the
            // member is replaced only after the test and the destructor can still free the list.
            curl_slist* list = curl_slist_append(_headers, clean.c_str());
            if (!list) return false;
            _headers = list;
        }
        // libcurl keeps the pointer and does not copy the list, which is why it is a member that
        // lives as long as the handle.
        if (_headers && !setOption(CURLOPT_HTTPHEADER, _headers)) return false;
        if (!options.cookieFile.empty()) {
            // The first option switches the cookie engine on and names the file to read, the
            // second the file to write. With the same path in both, cookies from one transfer are
            // sent by the next.
            if (!setOption(CURLOPT_COOKIEFILE, options.cookieFile.c_str())) return false;
            if (!setOption(CURLOPT_COOKIEJAR, options.cookieFile.c_str())) return false;
        }
        if (!setOption(CURLOPT_URL, _request->getUrl())) return false;
        if (!setOption(CURLOPT_WRITEFUNCTION, callback) || !setOption(CURLOPT_WRITEDATA, stream)) return false;
        if (!setOption(CURLOPT_HEADERFUNCTION, headerCallback) || !setOption(CURLOPT_HEADERDATA, headerStream))
            return false;
        return true;
    }

    // curl_easy_setopt is variadic and cannot convert its argument, so a value must arrive in
    // exactly the type the option expects. The overloads see to that: an int or bool is widened to
    // long here, before the call.
    bool setOption(CURLoption option, long value) { return check(curl_easy_setopt(_curl, option, value)); }
    bool setOption(CURLoption option, int value) { return setOption(option, static_cast<long>(value)); }
    bool setOption(CURLoption option, bool value) { return setOption(option, value ? 1L : 0L); }
    // For the *_LARGE options (curl_off_t is long on some targets and long long on others).
    bool setOption(CURLoption option, long long value) {
        return check(curl_easy_setopt(_curl, option, static_cast<curl_off_t>(value)));
    }
    bool setOption(CURLoption option, const char* value) { return check(curl_easy_setopt(_curl, option, value)); }
    bool setOption(CURLoption option, char* value) { return check(curl_easy_setopt(_curl, option, value)); }
    bool setOption(CURLoption option, void* value) { return check(curl_easy_setopt(_curl, option, value)); }
    // A bare nullptr would fit several of the pointer overloads equally well and not compile
    // without this one.
    bool setOption(CURLoption option, std::nullptr_t) {
        return check(curl_easy_setopt(_curl, option, static_cast<void*>(nullptr)));
    }
    bool setOption(CURLoption option, curl_slist* value) { return check(curl_easy_setopt(_curl, option, value)); }
    bool setOption(CURLoption option, WriteCallback value) { return check(curl_easy_setopt(_curl, option, value)); }
    bool setOption(CURLoption option, ProgressCallback value) { return check(curl_easy_setopt(_curl, option, value)); }

    // True only for a completed transfer with a status from 200 to 299. The status is written only
    // after the transfer itself succeeded: a 404 returns false with 404 stored, while a lost
    // connection returns false and leaves the caller's value alone.
    bool perform(long* responseCode) {
        CURLcode code = curl_easy_perform(_curl);
        _transfer->result = code;
        if (code != CURLE_OK) {
            Print::log("%s / CURLの処理に失敗しました: %d", __PRETTY_FUNCTION__, code);
            return false;
        }
        CURLcode info = curl_easy_getinfo(_curl, CURLINFO_RESPONSE_CODE, responseCode);
        Print::log("%s / CURLのコード: %d", __PRETTY_FUNCTION__, info);
        if (info != CURLE_OK || *responseCode < 200 || *responseCode >= 300) {
            engine::log("Curl curl_easy_getinfo failed: %s", curl_easy_strerror(info));
            return false;
        }
        return true;
    }

private:
    // Remembers the failing code in the transfer, from where runTransfer takes the error text.
    bool check(CURLcode code) {
        if (code != CURLE_OK && _transfer) _transfer->result = code;
        return code == CURLE_OK;
    }

    CURL* _curl;
    curl_slist* _headers = nullptr;
    QVHttpRequest* _request = nullptr;
    Transfer* _transfer = nullptr;
};

// An empty body still goes out as a body, with "Content-Length: 0": a null field pointer
// would make libcurl read the body from its default reader.
const char* postFields(QVHttpRequest* request) {
    const char* data = request->getRequestData();
    return data ? data : "";
}

// Like its siblings, returns 0 for success and 1 for failure. The handle is local and so is
// destroyed before the transfer whose error buffer and sinks it points to.
int performGetRequest(Transfer& transfer, long* responseCode) {
    CURLRaii curl;
    if (!curl.init(transfer, Sink::write, &transfer.body, writeResponseHeader, &transfer)) return 1;
    // libcurl leaves the progress callback uncalled unless NOPROGRESS is switched off.
    if (!curl.setOption(CURLOPT_FOLLOWLOCATION, true) || !curl.setOption(CURLOPT_NOPROGRESS, false) ||
        !curl.setOption(CURLOPT_XFERINFOFUNCTION, getProgressValueCallBack) ||
        !curl.setOption(CURLOPT_XFERINFODATA, nullptr))
        return 1;
    return curl.perform(responseCode) ? 0 : 1;
}

int performPostRequest(Transfer& transfer, long* responseCode) {
    CURLRaii curl;
    if (!curl.init(transfer, Sink::write, &transfer.body, writeResponseHeader, &transfer)) return 1;
    // libcurl does not copy POSTFIELDS, so the request's data must stay unchanged until perform
    // returns. The explicit size lets the body contain zero bytes; without it libcurl would
    // measure the data with strlen.
    if (!curl.setOption(CURLOPT_POST, true) || !curl.setOption(CURLOPT_POSTFIELDS, postFields(transfer.request)) ||
        !curl.setOption(CURLOPT_POSTFIELDSIZE, static_cast<long>(transfer.request->getRequestDataSize())))
        return 1;
    return curl.perform(responseCode) ? 0 : 1;
}

int performPutRequest(Transfer& transfer, long* responseCode) {
    CURLRaii curl;
    if (!curl.init(transfer, Sink::write, &transfer.body, writeResponseHeader, &transfer)) return 1;
    // POSTFIELDS alone would make this a POST with a body; CUSTOMREQUEST replaces just the method
    // word in the request line.
    if (!curl.setOption(CURLOPT_CUSTOMREQUEST, "PUT") ||
        !curl.setOption(CURLOPT_POSTFIELDS, postFields(transfer.request)) ||
        !curl.setOption(CURLOPT_POSTFIELDSIZE, static_cast<long>(transfer.request->getRequestDataSize())))
        return 1;
    return curl.perform(responseCode) ? 0 : 1;
}

// Sends no body, even if the request carries data. The custom method word is also used for the
// redirects that are followed.
int performDeleteRequest(Transfer& transfer, long* responseCode) {
    CURLRaii curl;
    if (!curl.init(transfer, Sink::write, &transfer.body, writeResponseHeader, &transfer)) return 1;
    if (!curl.setOption(CURLOPT_CUSTOMREQUEST, "DELETE") || !curl.setOption(CURLOPT_FOLLOWLOCATION, true)) return 1;
    return curl.perform(responseCode) ? 0 : 1;
}

// Runs the request's task and fills the response's code, success and error text.
void runTransfer(QVHttpResponse* response, const TransferOptions& options) {
    Transfer transfer(response, options);
    // Stays -1 when no status was obtained, so a receiver can tell a transport failure from an
    // HTTP error.
    long responseCode = -1;
    int failed = 0;
    switch (transfer.request->getRequestType()) {
    case QVHttpRequest::Type::GET: failed = performGetRequest(transfer, &responseCode); break;
    case QVHttpRequest::Type::POST: failed = performPostRequest(transfer, &responseCode); break;
    case QVHttpRequest::Type::PUT: failed = performPutRequest(transfer, &responseCode); break;
    case QVHttpRequest::Type::DELETE: failed = performDeleteRequest(transfer, &responseCode); break;
    case QVHttpRequest::Type::UNKNOWN: break;
    }
    response->setResponseCode(responseCode);
    if (!failed) {
        response->setSucceed(true);
        return;
    }
    response->setSucceed(false);
    // Tested before the general error text, because libcurl reports a sink that refused data
    // merely as a write error.
    if (engine::TransferPolicy::exceeded(transfer.result, transfer.body, transfer.header)) {
        // Swapping with a temporary gives the memory back at once; clear would keep the capacity
        // of a nearly full body.
        std::vector<char>().swap(*response->getResponseData());
        response->setErrorBuffer(options.policy.sizeLimitError().c_str());
        return;
    }
    // Failures before the transfer (a refused option) leave libcurl's buffer empty.
    response->setErrorBuffer(transfer.errorBuffer[0] || transfer.result == CURLE_OK
                                 ? transfer.errorBuffer
                                 : curl_easy_strerror(transfer.result));
}

// The worker's loop: wait for a request, perform it with no lock held, queue the response, deliver
// it. Requests are therefore performed one at a time in the order they were sent.
void networkThread() {
    pthread_setname_np(pthread_self(), "QVHttpClient");
    WorkerState& s = state();
    for (;;) {
        QVHttpRequest* request = nullptr;
        TransferOptions options;
        uint64_t generation = 0;
        {
            std::unique_lock<std::mutex> lock(s.requestMutex);
            // Cleared only here, after the previous answer was dispatched. A request that a worker
            // callback sent is already in the queue by now, so a waiter does not see a false idle
            // moment between the two.
            s.busy = false;
            if (s.requests.empty()) s.idleCondition.notify_all();
            // The condition is checked again after every wake-up, so a spurious one, or a notify
            // sent before the wait began, does no harm.
            s.requestCondition.wait(lock, [&s] { return !s.requests.empty() || s.quit; });
            if (s.requests.empty()) {
                // Decided under the lock, so a send after this starts a new worker.
                s.running = false;
                s.quit = false;
                return;
            }
            s.busy = true;
            request = s.requests.front(); // the reference send took keeps it alive
            s.requests.erase(size_t(0));
            options = std::move(s.requestOptions.front());
            s.requestOptions.pop_front();
            // Read under the same lock that abortAll holds to raise it: a request taken before an
            // abort carries the old number, and one sent after it the new number.
            generation = g_generation.load();
        }
        Print::log("%s / the request URL is : %s", __PRETTY_FUNCTION__, request->getUrl());
        auto* response = new QVHttpResponse(request);
        request->release();
        runTransfer(response, options);
        {
            std::lock_guard<std::mutex> lock(s.responseMutex);
            s.responses.pushBack(response);
            s.responseGenerations.push_back(generation);
        }
        response->release(); // the queue holds it now
        if (auto client = currentInstance()) {
            client->dispatchResponseCallbacks();
        } else {
            // Declared before the lock, so it is destroyed after the lock is released and the
            // dropped responses are freed outside the mutex.
            engine::RefVector<QVHttpResponse*> undelivered;
            std::lock_guard<std::mutex> lock(s.responseMutex);
            undelivered.swap(s.responses);
            s.responseGenerations.clear();
        }
    }
}

// requestMutex held.
bool startWorkerLocked() {
    WorkerState& s = state();
    if (s.running) return true;
    try {
        std::thread(networkThread).detach();
    } catch (const std::system_error& error) {
        Print::error("%s / %s", __PRETTY_FUNCTION__, error.what());
        return false;
    }
    // Setting this after the thread was created is early enough, because the new thread first
    // needs requestMutex, which the caller still holds.
    s.running = true;
    // destroyInstance may have set this while no worker was running; left over, it would end the
    // new worker as soon as its queue was empty.
    s.quit = false;
    return true;
}

} // namespace

// ---- The client ----

QVHttpClient::QVHttpClient() = default;
QVHttpClient::~QVHttpClient() = default;

QVHttpClient* QVHttpClient::getInstance() {
    WorkerState& s = state();
    std::lock_guard<std::mutex> lock(s.instanceMutex);
    if (!s.instance) {
        engine::TransferPolicy::initLibrary();
        s.instance = std::shared_ptr<QVHttpClient>(new QVHttpClient(), [](QVHttpClient* client) { delete client; });
    }
    return s.instance.get();
}

void QVHttpClient::destroyInstance() {
    WorkerState& s = state();
    std::shared_ptr<QVHttpClient> client;
    {
        std::lock_guard<std::mutex> lock(s.instanceMutex);
        // The pointer is taken out under the lock but dropped at the end of the function, so the
        // client's destructor does not run with a mutex held.
        client.swap(s.instance);
    }
    if (!client) return;
    std::lock_guard<std::mutex> lock(s.requestMutex);
    s.quit = true;
    s.requestCondition.notify_one();
    // The worker or a callback may still hold the client; the last holder frees it.
}

void QVHttpClient::send(QVHttpRequest* request, QVHttpRequest::ThreadType) {
    // Settings are read before the lock is taken. Changing a setting later does not affect a
    // request that is already queued.
    TransferOptions options = request ? readSettings() : TransferOptions();
    WorkerState& s = state();
    std::lock_guard<std::mutex> lock(s.requestMutex);
    // Comes before the null test, so sending null just makes sure the worker runs.
    startWorkerLocked();
    if (!request) return;
    addStateOptions(options);
    request->retain(); // the worker's reference, given up once the response holds the request
    s.requests.pushBack(request);
    s.requestOptions.push_back(std::move(options));
    s.requestCondition.notify_one();
}

// The result is the state at the end of the wait, so it can be true even when the timeout has just
// passed. Do not call it from a callback on the worker: busy stays true there, and it would block
// for the whole timeout.
bool QVHttpClient::waitUntilIdle(std::chrono::milliseconds timeout) {
    WorkerState& s = state();
    std::unique_lock<std::mutex> lock(s.requestMutex);
    return s.idleCondition.wait_for(lock, timeout, [&s] { return s.requests.empty() && !s.busy; });
}

bool QVHttpClient::lazyInitThreadSemphore() {
    std::lock_guard<std::mutex> lock(state().requestMutex);
    return startWorkerLocked();
}

// Takes the oldest response and decides where it is delivered. An empty queue is normal, since
// abortAll may have cleared it in the meantime.
void QVHttpClient::dispatchResponseCallbacks() {
    WorkerState& s = state();
    QVHttpResponse* response = nullptr;
    uint64_t generation = 0;
    {
        std::lock_guard<std::mutex> lock(s.responseMutex);
        if (s.responses.empty()) return;
        response = s.responses.front();
        // Erasing drops the queue's reference, so this one is taken first; each path below must
        // release it exactly once.
        response->retain();
        s.responses.erase(size_t(0));
        generation = s.responseGenerations.front();
        s.responseGenerations.pop_front();
    }
    QVHttpRequest* request = response->getHttpRequest();
    engine::Ref* target = request->getTarget();
    SEL_HttpResponse selector = request->getSelector();
    // No target, no selector or an abort since the transfer began: the answer is dropped without a
    // call.
    if (!target || !selector || generation != g_generation.load()) {
        response->release();
        return;
    }
    if (response->getThreadType() == QVHttpRequest::ThreadType::WORKER) {
        (target->*selector)(this, response);
        response->release();
        return;
    }
    bool posted = engine::postToMainThread([response, target, selector, generation] {
        // Checked again because the posted call runs later: destroyInstance or abortAll may have
        // come in between. The copy keeps the client alive during the callback.
        auto client = currentInstance();
        if (client && generation == g_generation.load()) (target->*selector)(client.get(), response);
        response->release();
    });
    // No engine to answer to: the answer goes undelivered, as after destroyInstance.
    if (!posted) response->release();
}

// Blocks until the transfer ends and returns a response even on failure; only a null request gives
// null. It calls no target and is not affected by abortAll.
QVHttpResponse* QVHttpClient::getHttpResponse(QVHttpRequest* request) {
    if (!request) return nullptr;
    TransferOptions options = readSettings();
    {
        // Locked just for the copy, so a long transfer here does not hold up send or the worker.
        std::lock_guard<std::mutex> lock(state().requestMutex);
        addStateOptions(options);
    }
    auto* response = new QVHttpResponse(request);
    runTransfer(response, options);
    return response;
}

// Requests already queued keep the path copied when they were sent; the new one applies to
// requests sent afterwards.
void QVHttpClient::enableCookies(const char* cookieFile) {
    std::string path = cookieFile ? cookieFile : CommonUtility::getWritablePath() + COOKIE_FILE_NAME;
    std::lock_guard<std::mutex> lock(state().requestMutex);
    state().cookieFile = path;
}

#if defined(BNE_DEBUG_TOOLS)
namespace {
std::string intraProxyAddress() {
    std::string host = engine::Settings::getInstance()->getStringForKey(QVHttpClient::SETTING_INTRA_PROXY_HOST, "");
    if (host.find(':') == std::string::npos) host += ":8080";
    return "http://" + host + "/";
}
} // namespace

// Waits for the answer on the calling thread. The request can be released before the response is
// read because the response holds it.
void QVHttpClient::checkConnectedIntra() {
    auto* request = new QVHttpRequest();
    request->setRequestType(QVHttpRequest::Type::GET);
    request->setUrl(intraProxyAddress().c_str());
    QVHttpResponse* response = getHttpResponse(request);
    request->release();
    didCheckConnectIntra(this, response);
    response->release();
}

void QVHttpClient::didCheckConnectIntra(QVHttpClient*, QVHttpResponse* response) {
    bool found = response && response->getResponseCode() == 400;
    // Any outcome other than status 400 stores an empty address, so a repeated check also switches
    // an earlier proxy off.
    std::string address = found ? response->getHttpRequest()->getUrl() : "";
    std::lock_guard<std::mutex> lock(state().requestMutex);
    state().intraProxy = address;
}
#endif

// Does not interrupt a transfer that is running: it goes on to its end, and its answer is then
// dropped because its generation is out of date.
void QVHttpClient::abortAll() {
    WorkerState& s = state();
    // Released outside the locks: a request's target may do anything in its destructor.
    engine::RefVector<QVHttpRequest*> requests;
    // Both vectors are filled by swapping, which keeps the time under the locks short however many
    // entries there are.
    engine::RefVector<QVHttpResponse*> responses;
    {
        std::lock_guard<std::mutex> lock(s.requestMutex);
        g_generation.fetch_add(1);
        requests.swap(s.requests);
        s.requestOptions.clear();
    }
    {
        std::lock_guard<std::mutex> lock(s.responseMutex);
        responses.swap(s.responses);
        s.responseGenerations.clear();
    }
    // A queued request has two references. The local vector drops the queue's own when it is
    // destroyed, and this loop drops the other; without it each aborted request would leak.
    for (QVHttpRequest* request : requests) request->release(); // the references send took
}

// Reads the settings anew, so the result is what the next send would use, not what queued requests
// carry.
int QVHttpClient::getTimeoutForConnect() const { return static_cast<int>(readSettings().policy.connectTimeout); }

// This is the limit for the whole transfer, not for a single read.
int QVHttpClient::getTimeoutForRead() const { return static_cast<int>(readSettings().policy.timeout); }
