#pragma once
// The server side of the game-server API on the double: the request envelope
// {"header": {...}, "requests": [{"action", "data"}, ...]} is read and checked (the header's
// "uuid" is decrypted with the parameter key and the sent "iv"), each action of the batch is
// answered from a script, and the answer goes out as {"header": {...}, "response": [...]}.
// Every envelope is recorded, refused ones with the reason; a refused envelope gets HTTP 400.

#include <chrono>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "gameserver/GameServer.h"

namespace gameserver {

// How the double answers one action of a batch.
struct ActionAnswer {
    // The response item's "data" as JSON text (any JSON, to answer malformed data); none
    // leaves "data" out of the item.
    std::optional<std::string> data = std::string("{}");
    // False: the answer holds no item for this action.
    bool answered = true;
    // Values of the answer's header: of the actions of a batch, the first that sets one decides
    // it; unset ones keep the server's defaults (status 200, its token, its clock, its hash).
    std::optional<int> status;
    std::optional<std::string> token;
    std::optional<std::string> errorMessage;
    std::optional<std::string> resourceHash;
    std::optional<std::string> resourceUrl;
    std::optional<int64_t> timestamp;
    // HTTP headers of the answer, such as the maintenance headers "Mainte-Mode", "Mainte-Title",
    // "Mainte-Message", "Mainte-Date", "Mainte-Voice-Cd", "Mainte-Voice-Url", sent in this order;
    // a name given twice goes out twice. Of the actions of a batch, the first that names a
    // header decides it.
    std::vector<std::pair<std::string, std::string>> headers;
    // The HTTP status of the answer, the envelope still its body (the first action that sets
    // one decides it; 200 otherwise).
    std::optional<int> httpStatus;

    static ActionAnswer withData(std::string json);
};

// Where the answers come from: a test's script, or the sample content.
class ApiScript {
public:
    virtual ~ApiScript() = default;
    // Called on the server's threads; dataJson is the request item's "data" as compact JSON.
    virtual ActionAnswer answer(const std::string& action, const std::string& dataJson) = 0;
    // The same for one player (the envelope's decrypted device id), for scripts that keep a
    // state per player; the others answer every player alike.
    virtual ActionAnswer answerFor(const std::string& player, const std::string& action, const std::string& dataJson) {
        (void)player;
        return answer(action, dataJson);
    }
};

// Answers by action name: the queued answers of an action first, one per call, then its set
// answer for every later call; an action without either answers the empty object.
class ScriptedApi : public ApiScript {
public:
    void set(const std::string& action, ActionAnswer answer);
    void enqueue(const std::string& action, ActionAnswer answer);
    void clear();
    ActionAnswer answer(const std::string& action, const std::string& dataJson) override;

private:
    std::mutex _mutex;
    std::map<std::string, ActionAnswer> _lasting;
    std::map<std::string, std::deque<ActionAnswer>> _queued;
};

// One member of the request header as it came, in the order sent.
struct EnvelopeMember {
    std::string name;
    std::string type;  // "string", "number", "object", "array", "bool", "null"
    std::string value; // strings as they are, anything else as compact JSON
};

// One envelope the double received.
struct ApiCall {
    std::string path;
    std::string body;
    std::string error;                    // why the envelope was refused; empty when it was answered
    std::vector<std::string> bodyMembers; // the body's member names in order
    std::vector<EnvelopeMember> header;
    std::string deviceId; // the header's "uuid" decrypted
    struct Item {
        std::string action;
        std::string dataJson;
    };
    std::vector<Item> requests;

    // The value of a header member, "" when absent.
    std::string headerValue(const std::string& name) const;
    std::vector<std::string> actions() const;
};

class ApiEnvelope {
public:
    struct Options {
        std::string paramKey; // 16, 24 or 32 bytes: the client's parameter key
        std::string token = "gameserver-token";
        std::string resourceHash;
        std::string resourceUrl;
        std::optional<int64_t> timestamp; // none: the server's clock
    };

    // Serves "/api/get/data", "/api/set/data", "/api/check/data" and "/api/show/view" of the
    // server, under prefix (the path of the API base). The handlers keep the envelope's state
    // alive, so this object may go before the server.
    ApiEnvelope(GameServer& server, Options options, std::shared_ptr<ApiScript> script, const std::string& prefix = "");

    std::vector<ApiCall> calls() const;
    size_t callCount() const;
    bool waitForCalls(size_t count, std::chrono::milliseconds timeout = std::chrono::seconds(30)) const;
    void clearCalls();

    static const std::vector<std::string>& paths();

    struct State;

private:
    std::shared_ptr<State> _state;
};

} // namespace gameserver
