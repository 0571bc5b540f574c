#pragma once

// The answer to one QVHttpRequest, filled by QVHttpClient. It keeps its request alive; the
// byte vectors it hands out live as long as the response.

#include <string>
#include <vector>

#include "QVHttpRequest.h"
#include "engine/Ref.h"

class QVHttpResponse : public engine::Ref {
public:
    explicit QVHttpResponse(QVHttpRequest* request);
    ~QVHttpResponse() override;

    QVHttpRequest* getHttpRequest() const { return _request; }

    void setSucceed(bool succeed) { _succeed = succeed; }
    bool isSucceed() const { return _succeed; }

    void setResponseCode(long code) { _responseCode = code; }
    long getResponseCode() const { return _responseCode; }

    void setErrorBuffer(const char* text) { _errorBuffer = text ? text : ""; }
    const char* getErrorBuffer() const { return _errorBuffer.c_str(); }

    std::vector<char>* getResponseData() { return &_responseData; }
    // Status line and header lines as received, one block per response (interim answers and
    // followed redirects first).
    std::vector<char>* getResponseHeader() { return &_responseHeader; }

    QVHttpRequest::ThreadType getThreadType() const { return _threadType; }

private:
    QVHttpRequest* _request;
    bool _succeed = false;
    std::vector<char> _responseData;
    std::vector<char> _responseHeader;
    long _responseCode = -1;
    std::string _errorBuffer;
    QVHttpRequest::ThreadType _threadType;
};
