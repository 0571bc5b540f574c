#pragma once
// The game-server double: an HTTP or HTTPS server on 127.0.0.1 only, on an ephemeral port,
// started in-process by a test. Every path has a handler (a scripted answer, or code that
// makes the answer from the request: later the API envelope, the manifest and the archives);
// every request is recorded. The two faults that no answer can script, a refused connection
// and a connection closed before any answer, have URLs of their own.

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "gameserver/Answer.h"
#include "gameserver/CertificateAuthority.h"

namespace gameserver {

// How a file served with serveFile fails.
enum class FileFault {
    None,
    NotFound,   // 404
    Truncated,  // the whole length announced, the connection closed after half the bytes
    Stalled,    // half the bytes, then nothing until releaseStalls() or the stop (which close it)
    WrongBytes, // 200 with as many bytes of other content
    Corrupted,  // 200 with the whole length, the byte in the middle changed (a damaged entry)
    Delayed,    // nothing until releaseStalls() or the stop, then the whole file
};

struct RecordedRequest {
    std::string method;
    std::string path;                                         // without the query
    std::string target;                                       // path and query as sent
    std::vector<std::pair<std::string, std::string>> headers; // by name, as sent
    std::string body;
    bool https = false;

    // The first value of the header (any case), "" when it was not sent.
    std::string header(const std::string& name) const;
    bool hasHeader(const std::string& name) const;
};

class GameServer {
public:
    using Handler = std::function<Answer(const RecordedRequest&)>;

    struct Options {
        bool https = false;
        ServerIdentity identity; // the certificate HTTPS presents
    };

    GameServer(); // plain HTTP
    explicit GameServer(const Options& options);
    ~GameServer();
    GameServer(const GameServer&) = delete;
    GameServer& operator=(const GameServer&) = delete;

    bool isRunning() const;
    int port() const;
    // "http://127.0.0.1:<port>" or "https://…".
    std::string baseUrl() const;
    std::string url(const std::string& path) const { return baseUrl() + path; }

    // The handler of one path (exact, any method); may be replaced while serving. A path
    // without one goes to the fallback, which answers 404 unless set.
    void handle(const std::string& path, Handler handler);
    void answer(const std::string& path, Answer answer);
    void setFallback(Handler handler);

    // Resource downloads: the bytes (an encrypted manifest, an archive) served at the path to
    // any method until replaced; a new file starts without a fault.
    void serveFile(const std::string& path, std::string bytes);
    // After `after` more whole answers, the next `times` requests of a served file fail in that
    // way (times < 0: every request from then on); FileFault::None serves it whole again.
    void setFileFault(const std::string& path, FileFault fault, int times = -1, int after = 0);

    std::vector<RecordedRequest> requests() const;
    size_t requestCount() const;
    // Blocks until `count` requests have been recorded or the timeout passes; true when they have.
    bool waitForRequests(size_t count, std::chrono::milliseconds timeout = std::chrono::seconds(30)) const;
    void clearRequests();

    // Ends the delays and stalls now in progress: a delay answers at once, a stall closes.
    void releaseStalls();

    // A loopback URL that refuses connections for as long as this server lives.
    std::string refusedUrl(const std::string& path = "/");
    // A loopback URL whose listener reads the request and closes without an answer.
    std::string closingUrl(const std::string& path = "/");

    void stop();

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

} // namespace gameserver
