#include "engine/TransferPolicy.h"

#include <mutex>

#include "engine/Log.h"
#include "engine/Settings.h"

namespace engine {

namespace {
constexpr const char* kProtocols = "http,https";
}

void TransferPolicy::initLibrary() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::string TransferPolicy::configuredCaFile() { return Settings::getInstance()->getStringForKey(SETTING_CA_FILE, ""); }

CURLcode TransferPolicy::apply(CURL* curl) const {
    const CURLcode codes[] = {
        curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L),
        curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L),
        caFile.empty() ? CURLE_OK : curl_easy_setopt(curl, CURLOPT_CAINFO, caFile.c_str()),
        caFile.empty() ? CURLE_OK : curl_easy_setopt(curl, CURLOPT_CAPATH, static_cast<char*>(nullptr)),
        // URLs come from the server and from web pages: no file:// or other schemes.
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, kProtocols),
        curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, kProtocols),
        curl_easy_setopt(curl, CURLOPT_MAXREDIRS, maxRedirects),
        curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(sizeLimit)),
        // "" also keeps libcurl from taking a proxy from the environment.
        curl_easy_setopt(curl, CURLOPT_PROXY, proxy.c_str()),
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L),
        curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, connectTimeout),
        curl_easy_setopt(curl, CURLOPT_TIMEOUT, timeout),
        lowSpeedTime > 0 ? curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L) : CURLE_OK,
        lowSpeedTime > 0 ? curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, lowSpeedTime) : CURLE_OK,
    };
    for (CURLcode code : codes)
        if (code != CURLE_OK) return code;
    return CURLE_OK;
}

bool TransferPolicy::Sink::append(const char* data, size_t size) {
    if (static_cast<int64_t>(bytes->size() + size) > limit) {
        overLimit = true;
        return false;
    }
    bytes->insert(bytes->end(), data, data + size);
    return true;
}

size_t TransferPolicy::Sink::write(char* data, size_t size, size_t count, void* sink) {
    size_t total = size * count;
    return static_cast<Sink*>(sink)->append(data, total) ? total : 0;
}

bool TransferPolicy::exceeded(CURLcode result, const Sink& body, const Sink& header) {
    return body.overLimit || header.overLimit || result == CURLE_FILESIZE_EXCEEDED;
}

std::string TransferPolicy::sizeLimitError() const {
    return format("Response larger than the limit of %lld bytes", static_cast<long long>(sizeLimit));
}

std::string TransferPolicy::headerLine(const std::string& line) {
    std::string clean;
    clean.reserve(line.size());
    for (char c : line)
        if (c != '\r' && c != '\n') clean += c;
    return clean;
}

} // namespace engine
