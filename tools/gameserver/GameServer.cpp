/*
 * Runs an HTTP or HTTPS server on the loopback address that records requests and gives them
 * scripted answers, faults included. A library worker thread enters Impl::serve, which records the
 * request, looks up a handler by path, waits out any delay and passes the Answer to respond. One
 * mutex guards the requests, handlers, files, release count and stop flag, and one condition
 * variable wakes both tests waiting for requests and workers held in a delay or stall. Two further
 * sockets, opened on first use, stand for a server that refuses connections and one that closes
 * them unanswered. Stopping sets the flag before it joins threads, so that held workers can
 * finish.
 */
#include "gameserver/GameServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

#include <httplib.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <map>
#include <mutex>
#include <thread>

namespace gameserver {

namespace {

constexpr const char* kLoopback = "127.0.0.1";
// Upper limit for a single body write; patternBlock() is sized from it.
constexpr size_t kBlock = 64 * 1024;

// Pseudo-headers the server library adds to every request; not sent by the client.
bool isAddedHeader(const std::string& name) {
    return name == "REMOTE_ADDR" || name == "REMOTE_PORT" || name == "LOCAL_ADDR" || name == "LOCAL_PORT";
}

// A TCP socket bound to 127.0.0.1 on a free port; -1 on failure.
int bindLoopback(int& port) {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    // Port 0 lets the kernel choose a free port, which getsockname then reads back.
    address.sin_port = 0;
    ::inet_pton(AF_INET, kLoopback, &address.sin_addr);
    socklen_t length = sizeof address;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(fd);
        return -1;
    }
    port = ntohs(address.sin_port);
    return fd;
}

// Generated bodies are copied out of this, starting at offset % period.
const std::string& patternBlock() {
    // Built once, on first use. The extra period leaves room for a full kBlock from any start: the
    // largest start is kPatternPeriod - 1.
    static const std::string block = [] {
        std::string bytes(kBlock + kPatternPeriod, '\0');
        for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(patternByte(i));
        return bytes;
    }();
    return block;
}

// The two counters are used up by requests: `before` runs down first, then `remaining`.
struct ServedFile {
    std::string bytes;
    FileFault fault = FileFault::None;
    int remaining = 0; // faulty answers still to give; < 0: all
    int before = 0;    // whole answers still to give before them
};

// Truncated and Stalled pass half the size as the fault point: for a 1000-byte file the body stops
// after 500 bytes, though the announced length is still 1000.
Answer fileAnswer(const std::string& bytes, FileFault fault) {
    Answer answer = Answer::text(200, bytes, "application/octet-stream");
    switch (fault) {
    case FileFault::None: break;
    case FileFault::NotFound: return Answer::text(404, "not found");
    case FileFault::Truncated: answer.closeAfter(bytes.size() / 2); break;
    case FileFault::Stalled: answer.stallAfter(bytes.size() / 2); break;
    case FileFault::WrongBytes:
        // XOR with a non-zero mask changes each byte but keeps the length, so a size check alone
        // does not notice. An empty file has nothing to change and gets a text instead.
        for (char& c : answer.body) c = static_cast<char>(c ^ 0x5a);
        if (answer.body.empty()) answer.body = "not the file";
        break;
    case FileFault::Corrupted:
        // Changes a single byte in the middle, index 500 of 1000, and keeps the length; an empty
        // file stays as it is.
        if (!answer.body.empty()) answer.body[answer.body.size() / 2] ^= 0x5a;
        break;
    // The hour is an upper limit: releaseStalls() or stop() ends the wait sooner, and the whole
    // file is then answered.
    case FileFault::Delayed: answer.withDelay(std::chrono::hours(1)); break;
    }
    return answer;
}

// Loads the PEM pair into the library's TLS context; false leaves the HTTPS server invalid, which
// the constructor checks.
bool useIdentity(SSL_CTX& ctx, const ServerIdentity& identity) {
    BIO* certBio = BIO_new_mem_buf(identity.certificatePem.data(), static_cast<int>(identity.certificatePem.size()));
    BIO* keyBio = BIO_new_mem_buf(identity.privateKeyPem.data(), static_cast<int>(identity.privateKeyPem.size()));
    X509* cert = certBio ? PEM_read_bio_X509(certBio, nullptr, nullptr, nullptr) : nullptr;
    EVP_PKEY* key = keyBio ? PEM_read_bio_PrivateKey(keyBio, nullptr, nullptr, nullptr) : nullptr;
    bool ok = cert && key && SSL_CTX_use_certificate(&ctx, cert) == 1 && SSL_CTX_use_PrivateKey(&ctx, key) == 1 &&
              SSL_CTX_check_private_key(&ctx) == 1;
    // The context holds its own references to the certificate and key, so these are released on
    // success too; the free functions accept null.
    X509_free(cert);
    EVP_PKEY_free(key);
    BIO_free(certBio);
    BIO_free(keyBio);
    return ok;
}

} // namespace

// Header names compare without regard to case, and the first match wins when a header is repeated.
// An absent header and an empty one both give "", which hasHeader() tells apart.
std::string RecordedRequest::header(const std::string& name) const {
    for (const auto& [key, value] : headers)
        if (strcasecmp(key.c_str(), name.c_str()) == 0) return value;
    return "";
}

bool RecordedRequest::hasHeader(const std::string& name) const {
    return std::any_of(headers.begin(), headers.end(),
                       [&](const auto& h) { return strcasecmp(h.first.c_str(), name.c_str()) == 0; });
}

struct GameServer::Impl {
    bool https = false;
    std::unique_ptr<httplib::Server> server;
    std::thread listener;
    // Set once the listener thread's accept loop has returned, so the constructor's wait also ends
    // if the server never got to run.
    std::atomic<bool> listenEnded{false};
    int port = -1;

    mutable std::mutex mutex;
    mutable std::condition_variable changed; // a request recorded, stalls released, stopping
    std::vector<RecordedRequest> requests;
    std::map<std::string, Handler> handlers;
    std::map<std::string, ServedFile> files;
    Handler fallback;
    // A count rather than a flag, so a release affects just the requests already recorded. A
    // request recorded at 2 wakes when the count becomes 3; one recorded at 3 goes on waiting for
    // the next release.
    uint64_t releases = 0;
    bool stopping = false;

    int refusedFd = -1;
    int refusedPort = -1;
    int closingFd = -1;
    int closingPort = -1;
    std::thread closer;

    // Wait until the deadline, the stop, or a release after `epoch` (the release count when
    // the request was recorded, so a release that comes before the wait begins still counts).
    void waitReleased(uint64_t epoch, std::chrono::steady_clock::time_point deadline) {
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait_until(lock, deadline, [&] { return stopping || releases != epoch; });
    }
    void waitReleased(uint64_t epoch) {
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait(lock, [&] { return stopping || releases != epoch; });
    }

    void serve(const httplib::Request& req, httplib::Response& res, std::string body) {
        RecordedRequest record;
        record.method = req.method;
        record.path = req.path;
        record.target = req.target;
        for (const auto& [name, value] : req.headers)
            if (!isAddedHeader(name)) record.headers.emplace_back(name, value);
        record.body = std::move(body);
        record.https = https;

        Handler handler;
        uint64_t epoch = 0;
        {
            // The count is read under the same lock that records the request. A test that has seen
            // the request and then releases it is therefore sure to move past this epoch.
            std::lock_guard<std::mutex> lock(mutex);
            epoch = releases;
            requests.push_back(record);
            auto it = handlers.find(record.path);
            // The handler is copied so that it can run without the lock; serveFile()'s handler
            // takes the same mutex and would deadlock otherwise.
            handler = it != handlers.end() ? it->second : fallback;
        }
        changed.notify_all();
        Answer answer = handler ? handler(record) : Answer::text(404, "no answer for " + record.path);
        if (answer.delay.count() > 0) waitReleased(epoch, std::chrono::steady_clock::now() + answer.delay);
        respond(std::move(answer), epoch, res);
    }

    void respond(Answer answer, uint64_t epoch, httplib::Response& res) {
        res.status = answer.status;
        for (const auto& [name, value] : answer.headers) res.set_header(name, value);
        // A plain answer is handed over whole. Faults, chunking and generated bytes need control
        // over the single writes and go through a content provider.
        if (answer.fault == Fault::None && !answer.chunked && !answer.generatedBytes) {
            res.set_content(answer.body, answer.contentType);
            return;
        }
        // The library calls the providers after this method has returned, so they share ownership
        // of the answer instead of referring to the parameter.
        auto source = std::make_shared<const Answer>(std::move(answer));
        // Writes the next bytes of the body from `offset`; false closes the connection.
        auto writeFrom = [this, source, epoch](size_t offset, size_t most, httplib::DataSink& sink) {
            size_t end = source->bodySize();
            if (source->fault != Fault::None) {
                // With faultAfter 500, the writes before it are cut to end at byte 500, and the
                // call at offset 500 lands here. A stall holds the connection open until a release
                // or the stop; after that it is closed like a plain cut.
                if (offset >= source->faultAfter) {
                    if (source->fault == Fault::Stall) waitReleased(epoch);
                    return false;
                }
                end = std::min(end, source->faultAfter);
            }
            // kBlock stands apart from the chunk size because that may be larger: a chunk size of
            // 100000 is sent in pieces of at most 65536 bytes, which keeps generated data inside
            // patternBlock().
            size_t count = std::min({most, end - offset, source->chunked ? source->chunkSize : kBlock, kBlock});
            const char* data =
                source->generatedBytes ? patternBlock().data() + offset % kPatternPeriod : source->body.data() + offset;
            return sink.write(data, count);
        };
        if (source->chunked) {
            res.set_chunked_content_provider(source->contentType,
                                             [source, writeFrom](size_t offset, httplib::DataSink& sink) {
                                                 // A chunked body has no announced length, so done()
                                                 // must send the final chunk that tells the client it
                                                 // is complete.
                                                 if (offset >= source->bodySize()) {
                                                     sink.done();
                                                     return true;
                                                 }
                                                 return writeFrom(offset, source->bodySize() - offset, sink);
                                             });
        } else {
            // The full size is announced even when a fault stops the body early, which is how the
            // client can tell that bytes are missing.
            res.set_content_provider(source->bodySize(), source->contentType,
                                     [writeFrom](size_t offset, size_t length, httplib::DataSink& sink) {
                                         return writeFrom(offset, length, sink);
                                     });
        }
    }

    // Takes connections one at a time, reads the request head and closes without an answer.
    void runCloser() {
        for (;;) {
            int connection = ::accept4(closingFd, nullptr, nullptr, SOCK_CLOEXEC);
            if (connection < 0) {
                if (errno == EINTR) continue;
                return; // shut down by stop()
            }
            // A client that connects and sends nothing would otherwise block this loop, and with
            // it the join in stop(); each read gives up after five seconds.
            timeval timeout{5, 0};
            ::setsockopt(connection, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
            // Read the request head first: closing with unread bytes would reset instead.
            std::string head;
            char buffer[4096];
            // Reads up to the blank line that ends the head, or until about 64 KiB have come
            // without one.
            while (head.find("\r\n\r\n") == std::string::npos && head.size() < 65536) {
                ssize_t n = ::recv(connection, buffer, sizeof buffer, 0);
                if (n <= 0) break;
                head.append(buffer, static_cast<size_t>(n));
            }
            ::close(connection);
        }
    }

    // May be called again, as the destructor does after an explicit stop: joined threads are
    // skipped and closed descriptors are set to -1.
    void stop() {
        {
            std::lock_guard<std::mutex> lock(mutex);
            stopping = true;
        }
        // Workers held in a delay or stall must wake before the joins below, since the library
        // waits for its workers before the listener thread can end.
        changed.notify_all();
        if (server) server->stop();
        if (listener.joinable()) listener.join();
        if (closingFd >= 0) {
            ::shutdown(closingFd, SHUT_RDWR);
            // The shutdown makes the blocked accept fail and ends the loop. The descriptor is
            // closed after the join, so the thread cannot use a number that has been given to
            // another file.
            if (closer.joinable()) closer.join();
            ::close(closingFd);
            closingFd = -1;
        }
        if (refusedFd >= 0) {
            ::close(refusedFd);
            refusedFd = -1;
        }
    }
};

GameServer::GameServer() : GameServer(Options{}) {}

GameServer::GameServer(const Options& options) : _impl(std::make_unique<Impl>()) {
    Impl& impl = *_impl;
    impl.https = options.https;
    // The server library ignores SIGPIPE whenever a server is made. A handler that was already
    // there (the JVM's, which ignores it too) is put back: checked JNI reports a changed one.
    struct sigaction before = {};
    ::sigaction(SIGPIPE, nullptr, &before);
    if (options.https) {
        ServerIdentity identity = options.identity;
        impl.server =
            std::make_unique<httplib::SSLServer>([identity](SSL_CTX& ctx) { return useIdentity(ctx, identity); });
    } else {
        impl.server = std::make_unique<httplib::Server>();
    }
    // Under the default handler the library's ignoring of SIGPIPE stays in force; otherwise a
    // write to a connection the client has closed would end the process.
    if (before.sa_handler != SIG_DFL) ::sigaction(SIGPIPE, &before, nullptr);
    // An early return leaves the object usable but not running: port() is -1 and isRunning() is
    // false.
    if (!impl.server->is_valid()) {
        std::fprintf(stderr, "gameserver: the server could not be set up\n");
        return;
    }
    // Short timeouts keep an idle or silent connection from holding a worker, and so stop(), for
    // long.
    impl.server->set_keep_alive_timeout(1);
    impl.server->set_read_timeout(5);
    // Request bodies may be up to 1 GiB.
    impl.server->set_payload_max_length(size_t(1) << 30);
    auto serve = [raw = _impl.get()](const httplib::Request& req, httplib::Response& res) {
        raw->serve(req, res, req.body);
    };
    // Bodies are read here, so that the library's own form parsing (and its 8 KiB limit on
    // form-encoded bodies, the content type libcurl gives a POST) never sees them.
    auto serveBody = [raw = _impl.get()](const httplib::Request& req, httplib::Response& res,
                                         const httplib::ContentReader& reader) {
        std::string body;
        reader([&body](const char* data, size_t size) {
            body.append(data, size);
            return true;
        });
        raw->serve(req, res, std::move(body));
    };
    const char* any = ".*";
    // The patterns match any path and leave the lookup to Impl::serve, so handlers can be added or
    // replaced while the server runs. The library sends HEAD requests to the Get handler as well.
    impl.server->Get(any, serve).Options(any, serve);
    impl.server->Post(any, serveBody).Put(any, serveBody).Patch(any, serveBody).Delete(any, serveBody);

    // Binding before the thread starts means the port is known, or the failure reported, by the
    // time the constructor returns.
    impl.port = impl.server->bind_to_any_port(kLoopback);
    if (impl.port <= 0) {
        std::fprintf(stderr, "gameserver: no loopback port could be bound\n");
        impl.port = -1;
        return;
    }
    impl.listener = std::thread([raw = _impl.get()] {
        raw->server->listen_after_bind();
        raw->listenEnded = true;
    });
    // stop() only acts on a server that has begun to accept; the socket already listens.
    while (!impl.server->is_running() && !impl.listenEnded) std::this_thread::yield();
}

GameServer::~GameServer() { stop(); }

bool GameServer::isRunning() const { return _impl->server && _impl->server->is_running(); }

int GameServer::port() const { return _impl->port; }

std::string GameServer::baseUrl() const {
    return std::string(_impl->https ? "https://" : "http://") + kLoopback + ":" + std::to_string(_impl->port);
}

// Replaces an earlier handler for the path; a request that has already looked one up finishes with
// its own copy.
void GameServer::handle(const std::string& path, Handler handler) {
    std::lock_guard<std::mutex> lock(_impl->mutex);
    _impl->handlers[path] = std::move(handler);
}

void GameServer::answer(const std::string& path, Answer answer) {
    // Each request gets a fresh copy of the stored answer, because respond() moves from the one it
    // is given.
    handle(path, [answer = std::move(answer)](const RecordedRequest&) { return answer; });
}

void GameServer::setFallback(Handler handler) {
    std::lock_guard<std::mutex> lock(_impl->mutex);
    _impl->fallback = std::move(handler);
}

void GameServer::serveFile(const std::string& path, std::string bytes) {
    {
        std::lock_guard<std::mutex> lock(_impl->mutex);
        // Serving a path again replaces the bytes and also clears its fault and counters, so
        // setFileFault() has to come after serveFile().
        _impl->files[path] = ServedFile{std::move(bytes)};
    }
    handle(path, [raw = _impl.get(), path](const RecordedRequest&) {
        std::lock_guard<std::mutex> lock(raw->mutex);
        ServedFile& file = raw->files[path];
        FileFault fault = FileFault::None;
        // With times 2 and after 1, the first request gets the whole file, the second and third
        // the fault, and the fourth the whole file again. A negative count is never lowered, so
        // the fault then stays.
        if (file.before > 0) {
            --file.before;
        } else if (file.remaining != 0) {
            fault = file.fault;
            if (file.remaining > 0) --file.remaining;
        }
        // A delay is just noted in the answer here; serve() waits for it after this lock is
        // released, so other requests are not held up.
        return fileAnswer(file.bytes, fault);
    });
}

void GameServer::setFileFault(const std::string& path, FileFault fault, int times, int after) {
    std::lock_guard<std::mutex> lock(_impl->mutex);
    ServedFile& file = _impl->files[path];
    file.fault = fault;
    // FileFault::None clears both counters whatever was passed, and a negative `after` counts as
    // 0.
    file.remaining = fault == FileFault::None ? 0 : times;
    file.before = fault == FileFault::None ? 0 : std::max(after, 0);
}

std::vector<RecordedRequest> GameServer::requests() const {
    std::lock_guard<std::mutex> lock(_impl->mutex);
    // Returns a copy, since workers may go on appending once the lock is released.
    return _impl->requests;
}

size_t GameServer::requestCount() const {
    std::lock_guard<std::mutex> lock(_impl->mutex);
    return _impl->requests.size();
}

bool GameServer::waitForRequests(size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock<std::mutex> lock(_impl->mutex);
    // Counts since the last clearRequests(). Requests are recorded before they are answered, so
    // true does not mean that the answers have been sent.
    return _impl->changed.wait_for(lock, timeout, [&] { return _impl->requests.size() >= count; });
}

void GameServer::clearRequests() {
    std::lock_guard<std::mutex> lock(_impl->mutex);
    _impl->requests.clear();
}

void GameServer::releaseStalls() {
    {
        std::lock_guard<std::mutex> lock(_impl->mutex);
        // Ends the delays and stalls of all requests recorded so far. A request with both shares
        // one epoch between them, so the release that ends its delay also lets its stall pass.
        ++_impl->releases;
    }
    _impl->changed.notify_all();
}

std::string GameServer::refusedUrl(const std::string& path) {
    // Bound but never listening: the kernel answers every connection with a reset.
    if (_impl->refusedFd < 0) _impl->refusedFd = bindLoopback(_impl->refusedPort);
    return std::string("http://") + kLoopback + ":" + std::to_string(_impl->refusedPort) + path;
}

std::string GameServer::closingUrl(const std::string& path) {
    // The first call opens the socket and starts the closer thread; later calls just build another
    // URL on the same port.
    if (_impl->closingFd < 0) {
        _impl->closingFd = bindLoopback(_impl->closingPort);
        if (_impl->closingFd >= 0 && ::listen(_impl->closingFd, 16) == 0)
            _impl->closer = std::thread([raw = _impl.get()] { raw->runCloser(); });
    }
    return std::string("http://") + kLoopback + ":" + std::to_string(_impl->closingPort) + path;
}

void GameServer::stop() { _impl->stop(); }

} // namespace gameserver
