/*
 * Builds the item for one action and joins the API base with the path of a request type.
 */
#include "Request.h"

#include "UrlConfig.h"

using engine::Value;
using engine::ValueMap;

Value Request::getRequestParam(std::string action, ValueMap data) {
    return Value(ValueMap{{"action", Value(std::move(action))}, {"data", Value(std::move(data))}});
}

// Type 2 gives the base plus "/api/check/data"; an unknown type gives the base with only the slash
// added.
std::string Request::getUrl(RequestType type) { return UrlConfig::getInstance()->getApiUrl() + "/" + getApiName(type); }

std::string Request::getApiName(RequestType type) {
    switch (type) {
    case REQUEST_TYPE_GET: return "api/get/data";
    case REQUEST_TYPE_SET: return "api/set/data";
    case REQUEST_TYPE_CHECK: return "api/check/data";
    case REQUEST_TYPE_SHOW: return "api/show/view";
    default: return "";
    }
}
