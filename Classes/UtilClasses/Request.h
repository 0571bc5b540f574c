#pragma once

// Request items of the game-server API and the endpoint paths. Static functions only.

#include <string>

#include "engine/Value.h"

class Request {
public:
    Request() = delete;

    // The endpoint of a batch: 0 "api/get/data", 1 "api/set/data", 2 "api/check/data",
    // 3 "api/show/view"; any other number has the empty path.
    typedef int RequestType;
    static constexpr RequestType REQUEST_TYPE_GET = 0;
    static constexpr RequestType REQUEST_TYPE_SET = 1;
    static constexpr RequestType REQUEST_TYPE_CHECK = 2;
    static constexpr RequestType REQUEST_TYPE_SHOW = 3;

    // {"action": action, "data": data}.
    static engine::Value getRequestParam(std::string action, engine::ValueMap data);
    // The API base, "/" and the path.
    static std::string getUrl(RequestType type);
    static std::string getApiName(RequestType type);
};
