/*
 * Sends HTTP requests to a GameServer in the same process and checks both ends: the status,
 * headers and body the client got, and the requests the server recorded. Apart from the last test,
 * which compares the resource cipher with OpenSSL's, each test starts a server of its own, so
 * records and faults do not carry over. Where the server holds an answer back, the request runs on
 * a second thread while the test waits for the server to see it, releases it and joins.
 */
#include <curl/curl.h>
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "BareHttp.h"
#include "EvpOracle.h"
#include "TempDir.h"
#include "gameserver/CertificateAuthority.h"
#include "gameserver/GameServer.h"
#include "gameserver/ResourceCipher.h"

using bnetest::bareRequest;
using gameserver::Answer;
using gameserver::GameServer;

TEST(GameServerNetTest, RecordsEveryRequestAndAnswersByPath) {
    GameServer server;
    ASSERT_TRUE(server.isRunning());
    EXPECT_EQ(server.baseUrl(), "http://127.0.0.1:" + std::to_string(server.port()));
    // answer() gives a path a fixed reply; handle() below has a function build the reply from the
    // recorded request.
    server.answer("/fixed", Answer::text(201, "made").withHeader("X-Extra", "1"));
    server.handle("/echo",
                  [](const gameserver::RecordedRequest& r) { return Answer::text(200, r.method + ":" + r.body); });

    // The explicit length 6 keeps the zero byte and the "end" after it, which a plain C string
    // would lose. The 20006 bytes so check that a body is neither cut at a zero nor changed at a
    // line break.
    std::string body = std::string(20000, 'b') + std::string("\r\n\0end", 6);
    curl_slist* headers = curl_slist_append(nullptr, "X-Test: yes");
    bnetest::BareReply fixed = bareRequest(server.url("/fixed?a=1&b=2"), "GET", nullptr, "", headers);
    // libcurl does not copy a header list, so it may be freed only after the request is over.
    curl_slist_free_all(headers);
    bnetest::BareReply echo = bareRequest(server.url("/echo"), "PUT", &body);
    bnetest::BareReply missing = bareRequest(server.url("/missing"), "DELETE");

    EXPECT_EQ(fixed.status, 201);
    EXPECT_EQ(fixed.body, "made");
    EXPECT_NE(fixed.headers.find("X-Extra: 1"), std::string::npos);
    EXPECT_EQ(echo.body, "PUT:" + body);
    EXPECT_EQ(missing.status, 404);

    auto seen = server.requests();
    // The request answered with 404 is recorded too, and the order is that of arrival.
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].method, "GET");
    // The path has the query cut off, which is why "/fixed" matched; the target keeps it.
    EXPECT_EQ(seen[0].path, "/fixed");
    EXPECT_EQ(seen[0].target, "/fixed?a=1&b=2");
    // Sent as "X-Test" and asked for in lower case: the lookup ignores case.
    EXPECT_EQ(seen[0].header("x-test"), "yes");
    // The client sent no such header, so the record must not list it among the client's own.
    EXPECT_FALSE(seen[0].hasHeader("REMOTE_ADDR"));
    EXPECT_FALSE(seen[0].https);
    EXPECT_EQ(seen[1].body, body);
    EXPECT_EQ(seen[2].method, "DELETE");
    EXPECT_EQ(seen[2].path, "/missing");

    // Takes over the paths nobody has claimed, which got a 404 until now.
    server.setFallback([](const gameserver::RecordedRequest& r) { return Answer::text(200, "fallback " + r.path); });
    EXPECT_EQ(bareRequest(server.url("/anything")).body, "fallback /anything");
}

TEST(GameServerNetTest, BodiesWholeChunkedGeneratedAndCut) {
    GameServer server;
    constexpr size_t kSize = 1 << 20;
    server.answer("/generated", Answer::generated(kSize));
    // 1048576 bytes in pieces of 1000 make 1048 full chunks and a last one of 576.
    server.answer("/chunked", Answer::generated(kSize).inChunks(1000));
    // The connection closes after 5000 bytes although the whole size was promised, which curl
    // reports as a partial file.
    server.answer("/cut", Answer::generated(kSize).closeAfter(5000));
    for (const char* path : {"/generated", "/chunked"}) {
        SCOPED_TRACE(path);
        bnetest::BareReply reply = bareRequest(server.url(path));
        EXPECT_EQ(reply.code, CURLE_OK);
        ASSERT_EQ(reply.body.size(), kSize);
        // The expected byte follows from its position, so lost, repeated or swapped pieces show
        // up. The cast is needed because char may be signed.
        for (size_t i = 0; i < kSize; ++i) ASSERT_EQ(uint8_t(reply.body[i]), gameserver::patternByte(i)) << i;
        bool chunked = reply.headers.find("Transfer-Encoding: chunked") != std::string::npos;
        EXPECT_EQ(chunked, std::string(path) == "/chunked");
    }
    bnetest::BareReply cut = bareRequest(server.url("/cut"));
    EXPECT_EQ(cut.code, CURLE_PARTIAL_FILE);
    EXPECT_EQ(cut.body.size(), 5000u);
}

TEST(GameServerNetTest, ReleaseEndsDelaysAndStalls) {
    GameServer server;
    // An hour is far longer than the test may take, so only the release can bring this answer.
    server.answer("/late", Answer::text(200, "late").withDelay(std::chrono::hours(1)));
    server.answer("/stall", Answer::generated(10000).stallAfter(100));
    bnetest::BareReply late, stalled;
    std::thread a([&] { late = bareRequest(server.url("/late")); });
    std::thread b([&] { stalled = bareRequest(server.url("/stall")); });
    // Makes sure the server has both requests in hand before the release.
    ASSERT_TRUE(server.waitForRequests(2));
    server.releaseStalls();
    // The threads write into late and stalled, so both must be joined before the results are read.
    a.join();
    b.join();
    EXPECT_EQ(late.code, CURLE_OK);
    EXPECT_EQ(late.body, "late");
    // A release lets a delayed answer go out whole, but ends a stalled one where it stood, here
    // after 100 of 10000 bytes.
    EXPECT_EQ(stalled.code, CURLE_PARTIAL_FILE);
    EXPECT_EQ(stalled.body.size(), 100u);
}

TEST(GameServerNetTest, RefusingAndClosingUrls) {
    GameServer server;
    // Two ways to fail without an answer: at the first address nobody accepts the connection, at
    // the second it is accepted and closed before a byte is sent. Neither counts as a request.
    EXPECT_EQ(bareRequest(server.refusedUrl("/x")).code, CURLE_COULDNT_CONNECT);
    EXPECT_EQ(bareRequest(server.closingUrl("/x")).code, CURLE_GOT_NOTHING);
    EXPECT_EQ(bareRequest(server.closingUrl("/y")).code, CURLE_GOT_NOTHING); // the listener stays
    EXPECT_EQ(server.requestCount(), 0u);
}

TEST(GameServerNetTest, HttpsPresentsTheIssuedCertificate) {
    gameserver::CertificateAuthority ca;
    ASSERT_TRUE(ca.isValid());
    bnetest::TempDir dir;
    ASSERT_TRUE(ca.writeCertificate(dir / "ca.pem"));
    GameServer server({true, ca.issue({"IP:127.0.0.1"})});
    ASSERT_TRUE(server.isRunning());
    // rfind with position 0 looks at the very start alone, so this asks whether the URL begins
    // with the prefix.
    EXPECT_EQ(server.baseUrl().rfind("https://127.0.0.1:", 0), 0u);
    server.answer("/s", Answer::text(200, "tls"));

    bnetest::BareReply trusted = bareRequest(server.url("/s"), "GET", nullptr, dir / "ca.pem");
    EXPECT_EQ(trusted.code, CURLE_OK);
    EXPECT_EQ(trusted.body, "tls");
    EXPECT_EQ(bareRequest(server.url("/s")).code, CURLE_PEER_FAILED_VERIFICATION); // the system store
    auto seen = server.requests();
    // The refused handshake never got as far as a request, so one record is left.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_TRUE(seen[0].https);
}

TEST(GameServerNetTest, ServedFilesFailInTheirFaultModesAndThenServeWholeAgain) {
    using gameserver::FileFault;
    GameServer server;
    std::string bytes;
    // Keeps the low byte, giving 7, 38, 69 and so on. Neighbours always differ, so shifted content
    // would not match.
    for (int i = 0; i < 20000; ++i) bytes.push_back(static_cast<char>(i * 31 + 7));
    server.serveFile("/res/sound_1.zip", bytes);

    struct Case {
        FileFault fault;
        CURLcode code;
        long status;
        size_t size;
    };
    // What curl sees for each fault. A 404 is still a complete transfer, and Truncated stops at
    // 10000 of 20000 bytes. WrongBytes and Corrupted arrive with the right status and length, so
    // comparing the content is the one way to notice them.
    const Case cases[] = {
        {FileFault::None, CURLE_OK, 200, bytes.size()},
        {FileFault::NotFound, CURLE_OK, 404, std::string("not found").size()},
        {FileFault::Truncated, CURLE_PARTIAL_FILE, 200, bytes.size() / 2},
        {FileFault::WrongBytes, CURLE_OK, 200, bytes.size()},
        {FileFault::Corrupted, CURLE_OK, 200, bytes.size()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.fault));
        server.setFileFault("/res/sound_1.zip", c.fault, 1);
        // The query is not part of the path the fault was set for, and the fault must strike all
        // the same.
        bnetest::BareReply faulty = bareRequest(server.url("/res/sound_1.zip?v=1"));
        EXPECT_EQ(faulty.code, c.code);
        EXPECT_EQ(faulty.status, c.status);
        // Has to hold before the loop below indexes the body up to c.size.
        ASSERT_EQ(faulty.body.size(), c.size);
        if (c.status == 200) {
            size_t differing = 0;
            for (size_t i = 0; i < c.size; ++i) differing += faulty.body[i] != bytes[i];
            // Corrupted changes a single byte, the middle one at 10000; WrongBytes changes all of
            // them. A truncated body is a clean first half, so nothing in it differs.
            size_t expected = c.fault == FileFault::Corrupted ? 1 : c.fault == FileFault::WrongBytes ? c.size : 0;
            EXPECT_EQ(differing, expected);
            if (c.fault == FileFault::Corrupted) {
                EXPECT_NE(faulty.body[bytes.size() / 2], bytes[bytes.size() / 2]);
            }
        }
        bnetest::BareReply next = bareRequest(server.url("/res/sound_1.zip"));
        EXPECT_EQ(next.status, 200);
        EXPECT_EQ(next.body, bytes) << "a fault for one request is used up";
    }

    // Without a count the fault stays until it is set back to None.
    server.setFileFault("/res/sound_1.zip", FileFault::NotFound);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(bareRequest(server.url("/res/sound_1.zip")).status, 404);
    server.setFileFault("/res/sound_1.zip", FileFault::None);
    EXPECT_EQ(bareRequest(server.url("/res/sound_1.zip")).body, bytes);
    EXPECT_EQ(bareRequest(server.url("/res/other.zip")).status, 404);
}

TEST(GameServerNetTest, AFaultCanWaitForSomeWholeAnswersFirst) {
    using gameserver::FileFault;
    GameServer server;
    server.serveFile("/res/a.zip", "archive");
    // The last two arguments are how many requests fail and how many are served whole before that:
    // one 200, two 404s, then 200 again.
    server.setFileFault("/res/a.zip", FileFault::NotFound, 2, 1);
    std::vector<long> statuses;
    statuses.reserve(5);
    for (int i = 0; i < 5; ++i) statuses.push_back(bareRequest(server.url("/res/a.zip")).status);
    EXPECT_EQ(statuses, (std::vector<long>{200, 404, 404, 200, 200}));
}

TEST(GameServerNetTest, ADelayedFileComesWholeWhenReleased) {
    GameServer server;
    server.serveFile("/res/a.zip", std::string(4096, 'a'));
    // Held back, not damaged: unlike Stalled in the next test, the release sends all 4096 bytes.
    server.setFileFault("/res/a.zip", gameserver::FileFault::Delayed, 1);
    bnetest::BareReply delayed;
    std::thread t([&] { delayed = bareRequest(server.url("/res/a.zip")); });
    ASSERT_TRUE(server.waitForRequests(1));
    server.releaseStalls();
    t.join();
    EXPECT_EQ(delayed.code, CURLE_OK);
    EXPECT_EQ(delayed.body, std::string(4096, 'a'));
}

TEST(GameServerNetTest, AStalledFileSendsHalfAndClosesWhenReleased) {
    GameServer server;
    server.serveFile("/version.json", std::string(4096, 'v'));
    server.setFileFault("/version.json", gameserver::FileFault::Stalled);
    bnetest::BareReply stalled;
    std::thread t([&] { stalled = bareRequest(server.url("/version.json")); });
    ASSERT_TRUE(server.waitForRequests(1));
    server.releaseStalls();
    t.join();
    EXPECT_EQ(stalled.code, CURLE_PARTIAL_FILE);
    // Half of the 4096 bytes went out before the stall, and the release closes the connection
    // without the rest.
    EXPECT_EQ(stalled.body, std::string(2048, 'v'));
}

TEST(GameServerNetTest, ResourcesAreEncryptedAsOpenSslDoesWithPadding) {
    std::string key = bnetest::fromHex("000102030405060708090a0b0c0d0e0f");
    std::string iv = bnetest::fromHex("0f0e0d0c0b0a09080706050403020100");
    for (size_t size : {0u, 1u, 15u, 16u, 17u, 5000u}) {
        SCOPED_TRACE(size);
        std::string plain(size, 'j');
        std::string cipher = gameserver::encryptResource(plain, key, iv);
        // The padding adds 1 to 16 bytes, so a full block gains another: 0 and 15 bytes become 16,
        // 16 and 17 become 32, and 5000 become 5008.
        EXPECT_EQ(cipher.size(), (size / 16 + 1) * 16);
        EXPECT_EQ(cipher, bnetest::evpCbc(true, key, iv, plain, true));
        EXPECT_EQ(bnetest::evpCbc(false, key, iv, cipher, true), plain);
    }
    // A key of 17 bytes or an iv of 5 gives an empty result. That cannot be mistaken for a cipher
    // text, since even empty input encrypts to 16 bytes.
    EXPECT_EQ(gameserver::encryptResource("x", key + "7", iv), "");
    EXPECT_EQ(gameserver::encryptResource("x", key, "short"), "");
}
