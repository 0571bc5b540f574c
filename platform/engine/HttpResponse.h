#pragma once
// The answer to one HttpRequest; it keeps its request alive. Succeeded means the transfer
// completed with a status from 200 to 299.

#include <string>
#include <vector>

#include "engine/HttpRequest.h"

namespace engine {

class HttpResponse : public Ref {
public:
    explicit HttpResponse(HttpRequest* request) : _request(request) {
        if (_request) _request->retain();
    }
    ~HttpResponse() override {
        if (_request) _request->release();
    }

    HttpRequest* getHttpRequest() const { return _request; }
    bool isSucceed() const { return _succeed; }
    void setSucceed(bool succeed) { _succeed = succeed; }
    long getResponseCode() const { return _responseCode; }
    void setResponseCode(long code) { _responseCode = code; }
    std::vector<char>* getResponseData() { return &_data; }
    std::vector<char>* getResponseHeader() { return &_header; }
    const char* getErrorBuffer() const { return _error.c_str(); }
    void setErrorBuffer(const std::string& error) { _error = error; }

private:
    HttpRequest* _request;
    bool _succeed = false;
    long _responseCode = -1;
    std::vector<char> _data;
    std::vector<char> _header;
    std::string _error;
};

} // namespace engine
