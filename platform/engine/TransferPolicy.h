#pragma once
// The one set of rules every libcurl transfer follows, the engine's picture client's and the
// system's HTTP client's alike:
//   - peers and host names are always verified, against the CA bundle the setting
//     BNE_HTTP_CA_FILE names ("" uses libcurl's store);
//   - http and https only, redirects included, and at most maxRedirects of them;
//   - a body or header block larger than sizeLimit fails the transfer;
//   - the proxy named here or none: never one taken from the environment;
//   - a time-out to connect, one for the whole transfer, and a cut-off for a transfer that
//     stalls (below 1 byte/s for lowSpeedTime seconds) when lowSpeedTime is set;
//   - no signals: transfers run on worker threads.
// Each client keeps its own values; the rules are the same.

#include <curl/curl.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct TransferPolicy {
    static constexpr const char* SETTING_CA_FILE = "BNE_HTTP_CA_FILE";

    long connectTimeout = 30; // seconds
    long timeout = 60;        // seconds for the whole transfer
    long lowSpeedTime = 0;    // seconds; 0: no cut-off
    long maxRedirects = 10;
    int64_t sizeLimit = int64_t(32) << 20;
    std::string caFile;
    std::string proxy;

    // libcurl's global start, once per process, before the first handle.
    static void initLibrary();
    // The CA bundle the settings store names; "" when none.
    static std::string configuredCaFile();

    // Sets the rules on the handle: CURLE_OK, or the code of the first one libcurl refused
    // (the handle must then not transfer).
    CURLcode apply(CURL* curl) const;

    // Where a body or header block goes, up to the limit.
    struct Sink {
        std::vector<char>* bytes;
        int64_t limit;
        bool overLimit = false;

        bool append(const char* data, size_t size);
        // For CURLOPT_WRITEFUNCTION and CURLOPT_HEADERFUNCTION, with the sink as the data.
        static size_t write(char* data, size_t size, size_t count, void* sink);
    };
    // Whether the transfer ended because an answer was larger than the limit.
    static bool exceeded(CURLcode result, const Sink& body, const Sink& header);
    // The error text of such a transfer.
    std::string sizeLimitError() const;

    // A header line as sent: a CR or LF in it would start a line of its own.
    static std::string headerLine(const std::string& line);
};

} // namespace engine
