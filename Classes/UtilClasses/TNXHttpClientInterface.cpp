/*
 * Builds GET and POST requests, hands them to QVHttpClient and turns an answer into one of two
 * virtual calls. get and post log a masked copy of what they send, then go through _makeRequest,
 * which hooks up callback, and _send, which records the request as the latest one before it
 * leaves. callback undoes both steps: it clears the record if that still names this request, cuts
 * the callback link, drops the sender's reference and only then reports the status. _request is
 * the state shared between the sending side and the thread that delivers the answer.
 */
#include "TNXHttpClientInterface.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "CommonUtility.h"
#include "Print.h"
#include "engine/Log.h"

namespace {

// A name listed here is masked in both forms, as a JSON member and as a query item. Matching is
// case-sensitive.
constexpr const char* kSecretNames[] = {"token", "uuid"};
constexpr std::string_view kMask = "***";

bool isJsonSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// "name": value, for string and bare values alike.
void maskJsonMembers(std::string& text, const std::string& name) {
    // The quotes are part of the key, so "token" is not found inside "mytoken" or "token2".
    const std::string key = "\"" + name + "\"";
    size_t pos = 0;
    while ((pos = text.find(key, pos)) != std::string::npos) {
        size_t i = pos + key.size();
        while (i < text.size() && isJsonSpace(text[i])) ++i;
        if (i >= text.size() || text[i] != ':') {
            pos += key.size(); // the name as a value, not as a member
            continue;
        }
        ++i;
        while (i < text.size() && isJsonSpace(text[i])) ++i;
        size_t start = i;
        size_t end = i;
        // For a string, start and end enclose the text between the quotes, which therefore
        // survive: {"uuid":"a1"} becomes {"uuid":"***"}. A bare value runs to the next comma,
        // bracket or space: {"uuid": 12} becomes {"uuid": ***}.
        if (i < text.size() && text[i] == '"') {
            start = end = i + 1;
            while (end < text.size() && text[end] != '"') end += text[end] == '\\' ? 2 : 1;
            // A backslash skips two bytes, so an escaped quote does not end the value. If the text
            // is cut right after a backslash, end lands one past the size, and this brings it
            // back.
            end = std::min(end, text.size());
        } else {
            while (end < text.size() && text[end] != ',' && text[end] != '}' && text[end] != ']' &&
                   !isJsonSpace(text[end]))
                ++end;
        }
        text.replace(start, end - start, kMask);
        pos = start + kMask.size();
    }
}

// name=value items of a query, at the start of the text or after "?" or "&".
void maskQueryItems(std::string& text, const std::string& name) {
    const std::string key = name + "=";
    size_t pos = 0;
    while ((pos = text.find(key, pos)) != std::string::npos) {
        size_t start = pos + key.size();
        // Accepts whole names only: in "a=1&mytoken=2" the match follows a "y", so the item is
        // left as it is.
        if (pos > 0 && text[pos - 1] != '?' && text[pos - 1] != '&') {
            pos = start;
            continue;
        }
        // "?token=abc&x=1#top" becomes "?token=***&x=1#top"; the last item of a query runs to the
        // end of the text.
        size_t end = text.find_first_of("&#", start);
        if (end == std::string::npos) end = text.size();
        text.replace(start, end - start, kMask);
        pos = start + kMask.size();
    }
}

// Device facts come from the Java side: a CR or LF there would start a header line of its own.
std::string withoutLineBreaks(std::string text) {
    text.erase(std::remove_if(text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n'; }), text.end());
    return text;
}

std::string userAgentLine() {
    // The c_str() pointers belong to temporaries that live until the end of this full expression,
    // so they hold during the format call but could not be stored for later.
    return engine::format("User-Agent: %s/%s (%s %s)", withoutLineBreaks(CommonUtility::getPlatform()).c_str(),
                          withoutLineBreaks(CommonUtility::getAppVersion()).c_str(),
                          withoutLineBreaks(CommonUtility::getDeviceName()).c_str(),
                          withoutLineBreaks(CommonUtility::getOSVersion()).c_str());
}

} // namespace

std::string TNXHttpClientInterface::maskForLog(const std::string& text) {
    // Works on a copy, because the callers still send the unmasked text.
    std::string masked = text;
    for (const char* name : kSecretNames) {
        maskJsonMembers(masked, name);
        maskQueryItems(masked, name);
    }
    return masked;
}

void TNXHttpClientInterface::get(const std::string& url, const std::string& param,
                                 QVHttpRequest::ThreadType threadType) {
    std::string fullUrl = url;
    if (!param.empty()) fullUrl += "?" + param;
    Print::log("%s / リクエストURL: %s", __PRETTY_FUNCTION__, maskForLog(fullUrl).c_str());
    Print::log("%s / パラメータ: %s", __PRETTY_FUNCTION__, maskForLog(param).c_str());
    QVHttpRequest* request = _makeRequest(fullUrl, QVHttpRequest::Type::GET, threadType);
    request->setHeaders({userAgentLine()});
    _send(request, threadType);
}

void TNXHttpClientInterface::post(const std::string& url, const std::string& param,
                                  QVHttpRequest::ThreadType threadType) {
    Print::log("%s / リクエストURL: %s", __PRETTY_FUNCTION__, maskForLog(url).c_str());
    Print::log("%s / パラメータ: %s", __PRETTY_FUNCTION__, maskForLog(param).c_str());
    QVHttpRequest* request = _makeRequest(url, QVHttpRequest::Type::POST, threadType);
    // The length comes from size(), not from a terminating zero, so zero bytes inside param count
    // as body.
    request->setRequestData(param.data(), static_cast<unsigned int>(param.size()));
    std::string userAgent = userAgentLine();
    Print::log("%s / userAgent: %s", __PRETTY_FUNCTION__, userAgent.c_str());
    request->setHeaders({userAgent});
    _send(request, threadType);
}

void TNXHttpClientInterface::callback(QVHttpClient*, QVHttpResponse* response) {
    QVHttpRequest* request = response->getHttpRequest();
    QVHttpRequest* expected = request;
    // Clears the record only if it still names this request. If B was sent while A was in flight,
    // A's answer finds B here and leaves it; a plain store of null would lose B. expected is a
    // separate variable because a failed exchange overwrites it.
    _request.compare_exchange_strong(expected, nullptr);
    // The request's hold on this object passes to the autorelease pool: the last reference
    // then goes on the main thread, even for an answer delivered on the worker.
    retain();
    autorelease();
    request->setResponseCallback(nullptr, nullptr);
    // The sender's reference on this answer's own request; the response still holds one.
    request->release();

    // From here on only response is read, since the sender's reference on request has been given
    // up.
    long code = response->getResponseCode();
    if (code == 200)
        didSuccessRequest(code, response->getResponseHeader(), response->getResponseData());
    else
        didFailRequest(code);
}

QVHttpRequest* TNXHttpClientInterface::_makeRequest(const std::string& url, QVHttpRequest::Type type,
                                                    QVHttpRequest::ThreadType threadType) {
    // Starts with the sender's reference, which callback releases when the answer arrives.
    auto* request = new QVHttpRequest();
    request->setUrl(url.c_str());
    request->setRequestType(type);
    request->setResponseCallback(this, httpresponse_selector(TNXHttpClientInterface::callback));
    request->setThreadType(threadType);
    return request;
}

void TNXHttpClientInterface::_send(QVHttpRequest* request, QVHttpRequest::ThreadType threadType) {
    // Must come before send: an answer on the worker can run callback before send returns, and a
    // later store would then put back a request that is already finished.
    _request.store(request);
    QVHttpClient::getInstance()->send(request, threadType);
}
