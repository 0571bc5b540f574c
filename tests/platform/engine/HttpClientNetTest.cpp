/*
 * Sends real requests from HttpClient to a local game server and checks what comes back. fetch()
 * turns the asynchronous client into a blocking call: it queues a request, keeps the main thread
 * running until the callback has copied the response into a Result, and returns that. Tests set up
 * the server's answers first, then fetch, then compare. The stall test sends its request by hand,
 * because it expects that no callback comes.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "GameServerTest.h"
#include "engine/Director.h"
#include "engine/HttpClient.h"
#include "engine/MainThread.h"
#include "engine/Settings.h"
#include "gameserver/CertificateAuthority.h"

using engine::HttpClient;
using engine::HttpRequest;
using engine::HttpResponse;
using gameserver::Answer;
using testing::HasSubstr;

namespace {

struct Result {
    bool delivered = false;
    bool onMainThread = false;
    bool succeed = false;
    long code = 0;
    std::string body;
    std::string error;
};

class HttpClientNetTest : public bnetest::GameServerTest {
protected:
    Result fetch(const std::string& url) {
        Result result;
        auto* request = new HttpRequest();
        request->setRequestType(HttpRequest::Type::GET);
        request->setUrl(url);
        // The callback writes into a local of fetch(), which stays alive because fetch() waits for
        // delivery before returning.
        request->setResponseCallback([&result](HttpClient*, HttpResponse* response) {
            result.delivered = true;
            result.onMainThread = engine::isMainThread();
            result.succeed = response->isSucceed();
            result.code = response->getResponseCode();
            result.body.assign(response->getResponseData()->begin(), response->getResponseData()->end());
            result.error = response->getErrorBuffer();
        });
        HttpClient::getInstance()->send(request);
        // Gives up the reference made by new right after sending; the client has to keep the
        // request alive for the transfer.
        request->release();
        // Callbacks arrive on the main thread, the same one that waits here, so the wait has to
        // keep that thread's work running instead of blocking it.
        EXPECT_TRUE(bnetest::runUntilAnswered([&] { return result.delivered; }));
        return result;
    }
};

} // namespace

TEST_F(HttpClientNetTest, AnswersReachTheCallbackOnTheMainThread) {
    _server.answer("/pic", Answer::text(200, "bytes"));
    _server.answer("/gone", Answer::text(404, "no"));
    _server.answer("/moved", Answer::redirect("/pic"));
    Result ok = fetch(_server.url("/pic"));
    EXPECT_TRUE(ok.onMainThread);
    EXPECT_TRUE(ok.succeed);
    EXPECT_EQ(ok.code, 200);
    EXPECT_EQ(ok.body, "bytes");
    // A 404 is a complete answer that still counts as failure, so its code is available. The
    // refused connection below has no answer, and the error text is what tells the caller.
    Result missing = fetch(_server.url("/gone"));
    EXPECT_FALSE(missing.succeed);
    EXPECT_EQ(missing.code, 404);
    EXPECT_EQ(fetch(_server.url("/moved")).body, "bytes");
    Result refused = fetch(_server.refusedUrl("/x"));
    EXPECT_FALSE(refused.succeed);
    EXPECT_FALSE(refused.error.empty());
}

TEST_F(HttpClientNetTest, OnlyHttpAndHttpsAreFetched) {
    _server.answer("/pic", Answer::text(200, "bytes"));
    // The last two have no host or nothing at all. Refused URLs still get their callback,
    // otherwise fetch() would report an unanswered request.
    for (const std::string& url : {std::string("file:///etc/passwd"), std::string("ftp://127.0.0.1/x"),
                                   std::string("gopher://127.0.0.1/"), std::string("http://"), std::string("")}) {
        Result r = fetch(url);
        EXPECT_FALSE(r.succeed) << url;
        EXPECT_THAT(r.error, HasSubstr("Only http and https")) << url;
    }
    // A redirect is a second way to reach a forbidden scheme, so checking the first URL alone
    // would not be enough.
    _server.answer("/to-file", Answer::redirect("file:///etc/passwd"));
    Result redirected = fetch(_server.url("/to-file"));
    EXPECT_FALSE(redirected.succeed);
    EXPECT_TRUE(redirected.body.empty());
    EXPECT_TRUE(HttpClient::isFetchableUrl("HTTPS://example.test/a.png"));
}

TEST_F(HttpClientNetTest, ABodyOverTheSizeLimitFails) {
    _server.answer("/big", Answer::generated(64 * 1024));
    // A chunked body announces no total length, so the limit must be applied as bytes arrive: four
    // chunks of 4096 just fill the 16 KiB, and the fifth exceeds it.
    _server.answer("/big-chunked", Answer::generated(64 * 1024).inChunks(4096));
    HttpClient::getInstance()->setResponseSizeLimit(16 * 1024);
    for (const char* path : {"/big", "/big-chunked"}) {
        Result r = fetch(_server.url(path));
        EXPECT_FALSE(r.succeed) << path;
        EXPECT_TRUE(r.body.empty()) << path;
        EXPECT_THAT(r.error, HasSubstr("larger than the limit")) << path;
    }
    // The same 64 KiB answer passes under 128 KiB, which shows that the limit caused the failures
    // above.
    HttpClient::getInstance()->setResponseSizeLimit(128 * 1024);
    EXPECT_EQ(fetch(_server.url("/big")).body.size(), 64u * 1024);
}

TEST_F(HttpClientNetTest, HttpsPeersAreVerified) {
    gameserver::CertificateAuthority ca;
    ASSERT_TRUE(ca.isValid());
    std::string caFile = _temp / "ca.pem";
    ASSERT_TRUE(ca.writeCertificate(caFile));
    // The certificate names the IP address because a peer check compares it with the host in the
    // URL.
    gameserver::GameServer tls({true, ca.issue({"IP:127.0.0.1"})});
    tls.answer("/pic", Answer::text(200, "secret"));
    Result untrusted = fetch(tls.url("/pic"));
    EXPECT_FALSE(untrusted.succeed);
    // The handshake is abandoned before any request is sent, so the server has counted none.
    EXPECT_EQ(tls.requestCount(), 0u);
    // Set between two fetches: the running client has to pick up the new CA file for its next
    // request.
    engine::Settings::getInstance()->setStringForKey(HttpClient::SETTING_CA_FILE, caFile);
    Result trusted = fetch(tls.url("/pic"));
    EXPECT_TRUE(trusted.succeed);
    EXPECT_EQ(trusted.body, "secret");
}

TEST_F(HttpClientNetTest, StoppingTheEngineCutsAStalledTransferShort) {
    _server.answer("/stall", Answer::text(200, std::string(1000, 'x')).stallAfter(10));
    bool delivered = false;
    auto* request = new HttpRequest();
    request->setRequestType(HttpRequest::Type::GET);
    request->setUrl(_server.url("/stall"));
    request->setResponseCallback([&](HttpClient*, HttpResponse*) { delivered = true; });
    HttpClient::getInstance()->send(request);
    request->release();
    // Waits until the server has the request, so the stop below meets a transfer under way and not
    // one still queued.
    ASSERT_TRUE(_server.waitForRequests(1));
    engine::Director::destroyInstance(); // joins the worker; nothing is delivered
    EXPECT_FALSE(delivered);
    engine::Director::getInstance();
}
