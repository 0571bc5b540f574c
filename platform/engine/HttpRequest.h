#pragma once
// One request of the engine's HTTP client: method, URL, body, header lines, a tag, and the
// callback that receives the answer on the main thread.

#include <functional>
#include <string>
#include <vector>

#include "engine/Ref.h"

namespace engine {

class HttpClient;
class HttpResponse;

class HttpRequest : public Ref {
public:
    enum class Type { GET, POST, PUT, DELETE, UNKNOWN };
    using Callback = std::function<void(HttpClient* client, HttpResponse* response)>;

    HttpRequest() = default;

    void setRequestType(Type type) { _type = type; }
    Type getRequestType() const { return _type; }
    void setUrl(const std::string& url) { _url = url; }
    const char* getUrl() const { return _url.c_str(); }
    void setRequestData(const char* data, size_t size) { _data.assign(data, data + size); }
    const std::vector<char>& getRequestData() const { return _data; }
    void setHeaders(const std::vector<std::string>& headers) { _headers = headers; }
    const std::vector<std::string>& getHeaders() const { return _headers; }
    void setTag(const std::string& tag) { _tag = tag; }
    const std::string& getTag() const { return _tag; }
    void setResponseCallback(const Callback& callback) { _callback = callback; }
    const Callback& getCallback() const { return _callback; }

private:
    Type _type = Type::UNKNOWN;
    std::string _url;
    std::vector<char> _data;
    std::vector<std::string> _headers;
    std::string _tag;
    Callback _callback;
};

} // namespace engine
