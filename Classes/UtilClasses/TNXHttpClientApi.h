#ifndef __TNX_HTTP_CLIENT_API_H__
#define __TNX_HTTP_CLIENT_API_H__

#include <functional>

#include "RequestError.h"
#include "TNXHttpClientInterface.h"

class TNXHttpClientApi : public TNXHttpClientInterface {
public:
    typedef int UpdateType;
    typedef std::function<void(UpdateType, RequestError*)> tnxHttpClientApiCallback;
};

#endif
