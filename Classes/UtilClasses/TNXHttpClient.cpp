/*
 * Stores a request in the object's fields first and sends it from there, so a first send and a
 * repeat take the same path. Each send takes one reference, and each answer method gives one back
 * on the main thread after the callback has run.
 */
#include "TNXHttpClient.h"

#include "Print.h"
#include "engine/MainThread.h"

bool TNXHttpClient::init() { return true; }

void TNXHttpClient::get(const char* url, const char* param, QVHttpRequest::ThreadType threadType,
                        const tnxHttpClientCallback& callback) {
    _store(url, param, QVHttpRequest::Type::GET, callback);
    // Taken before the send, so an answer that comes in on another thread finds the count already
    // raised.
    retain();
    _send(threadType);
}

void TNXHttpClient::post(const char* url, const char* param, QVHttpRequest::ThreadType threadType,
                         const tnxHttpClientCallback& callback) {
    _store(url, param, QVHttpRequest::Type::POST, callback);
    retain();
    _send(threadType);
}

void TNXHttpClient::retry() {
    QVHttpRequest::Type type = getRequestType();
    // Any other type leaves before retain, since a reference taken without a send would have no
    // answer to give it up.
    if (type != QVHttpRequest::Type::GET && type != QVHttpRequest::Type::POST) return;
    retain();
    _send(QVHttpRequest::ThreadType::MAIN);
}

void TNXHttpClient::didSuccessRequest(long responseCode, std::vector<char>*, std::vector<char>* body) {
    // A copy: the callback may send again on this client, which replaces the stored one.
    if (tnxHttpClientCallback callback = getCallback()) callback(getUrl(), responseCode, body);
    engine::releaseOnMainThread(this);
}

void TNXHttpClient::didFailRequest(long responseCode) {
    Print::log("%s / エラーレスポンスコード: %ld", __PRETTY_FUNCTION__, responseCode);
    if (tnxHttpClientCallback callback = getCallback()) callback(getUrl(), responseCode, nullptr);
    engine::releaseOnMainThread(this);
}

void TNXHttpClient::_store(const char* url, const char* param, QVHttpRequest::Type type,
                           const tnxHttpClientCallback& callback) {
    // A std::string must not be built from a null pointer, so an empty literal stands in.
    setUrl(url ? url : "");
    setParam(param ? param : "");
    setRequestType(type);
    setCallback(callback);
}

void TNXHttpClient::_send(QVHttpRequest::ThreadType threadType) {
    if (getRequestType() == QVHttpRequest::Type::POST)
        TNXHttpClientInterface::post(getUrl(), getParam(), threadType);
    else
        TNXHttpClientInterface::get(getUrl(), getParam(), threadType);
}
