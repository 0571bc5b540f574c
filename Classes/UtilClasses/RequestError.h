#pragma once

// Why an exchange with the server failed: the message error dialogs show, the server's status
// and the HTTP response code (-1 while unknown). Made autoreleased for one callback; a callee
// that keeps it retains it.

#include <string>

#include "engine/Ref.h"

class RequestError : public engine::Ref {
public:
    ENGINE_CREATE_FUNC(RequestError);

    RequestError() = default;
    ~RequestError() override = default;

    virtual std::string getErrorMessage() const { return _errorMessage; }
    virtual void setErrorMessage(std::string message) { _errorMessage = std::move(message); }
    virtual int getStatus() const { return _status; }
    virtual void setStatus(int status) { _status = status; }
    virtual long getResponseCode() const { return _responseCode; }
    virtual void setResponseCode(long responseCode) { _responseCode = responseCode; }

    bool init();

private:
    std::string _errorMessage;
    int _status = -1;
    long _responseCode = -1;
};
