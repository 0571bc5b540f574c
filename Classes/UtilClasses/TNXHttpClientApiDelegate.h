#pragma once

// Observer of an API client's sending: told before a request goes out and after its answer was
// handled. Every main screen implements it (BaseLayerMain).

class TNXHttpClientApiDelegate {
public:
    virtual ~TNXHttpClientApiDelegate() = default;
    virtual void connectionWillSendRequest() = 0;
    virtual void connectionDidSendRequest() = 0;
};
