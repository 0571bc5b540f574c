#pragma once
// Bare libcurl transfers, so that the game-server double is checked against the library itself
// rather than against the game's own HTTP client.

#include <curl/curl.h>

#include <string>

namespace bnetest {

struct BareReply {
    CURLcode code = CURLE_OK;
    long status = 0;
    std::string body;
    std::string headers; // the raw header block, status line included
};

// One transfer with its own connection, no proxy and a 30 s time-out; body, when given, is sent
// as is (a POST body); caFile verifies an HTTPS peer; headers are added to the request's own.
BareReply bareRequest(const std::string& url, const char* method = "GET", const std::string* body = nullptr,
                      const std::string& caFile = "", curl_slist* headers = nullptr);
inline BareReply bareGet(const std::string& url) { return bareRequest(url); }
inline BareReply barePost(const std::string& url, const std::string& body) { return bareRequest(url, "POST", &body); }

} // namespace bnetest
