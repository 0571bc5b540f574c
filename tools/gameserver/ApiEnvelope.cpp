/*
 * Answers batches of API actions on the test server. Each registered handler passes its request to
 * State::serve(), which checks the envelope, asks the script about each action, merges the results
 * into one header and one response list, and records the call. The handlers and the ApiEnvelope
 * share the State, whose mutex guards the recorded calls; options and script are set before the
 * handlers are registered. The script runs outside that mutex, so a script with changing state
 * needs its own lock, as ScriptedApi has.
 */
#include "gameserver/ApiEnvelope.h"

#include <openssl/evp.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <condition_variable>
#include <ctime>
#include <set>
#include <utility>

namespace gameserver {

namespace {

using Writer = rapidjson::Writer<rapidjson::StringBuffer>;

std::string compact(const rapidjson::Value& value) {
    rapidjson::StringBuffer buffer;
    Writer writer(buffer);
    value.Accept(writer);
    return std::string(buffer.GetString(), buffer.GetSize());
}

// RapidJSON has separate types for true and false; both are reported as "bool".
std::string typeName(const rapidjson::Value& value) {
    switch (value.GetType()) {
    case rapidjson::kStringType: return "string";
    case rapidjson::kNumberType: return "number";
    case rapidjson::kObjectType: return "object";
    case rapidjson::kArrayType: return "array";
    case rapidjson::kTrueType:
    case rapidjson::kFalseType: return "bool";
    case rapidjson::kNullType: return "null";
    }
    return "null";
}

std::optional<std::string> decodeBase64(const std::string& text) {
    // Base64 comes in groups of four characters, so any other length is refused before decoding.
    // Empty text is refused too.
    if (text.empty() || text.size() % 4 != 0) return std::nullopt;
    std::string bytes(text.size() / 4 * 3, '\0');
    int length = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(bytes.data()),
                                 reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    if (length < 0) return std::nullopt;
    // The block decoder counts the padding as bytes.
    size_t padding = 0;
    while (padding < 2 && text[text.size() - 1 - padding] == '=') ++padding;
    // "QUI=" decodes to 3 bytes by the decoder's count; taking off one padding character leaves
    // the 2 bytes "AB".
    bytes.resize(static_cast<size_t>(length) - padding);
    return bytes;
}

// AES-CBC with PKCS#7 padding; none when the key, the IV, the length or the padding is wrong.
std::optional<std::string> decryptCbc(const std::string& key, const std::string& iv, const std::string& cipher) {
    const EVP_CIPHER* type = key.size() == 16   ? EVP_aes_128_cbc()
                             : key.size() == 24 ? EVP_aes_192_cbc()
                             : key.size() == 32 ? EVP_aes_256_cbc()
                                                : nullptr;
    // OpenSSL receives the key and the IV as bare pointers and reads as many bytes as the cipher
    // needs, so their sizes have to be checked before the call.
    if (!type || iv.size() != 16 || cipher.empty() || cipher.size() % 16 != 0) return std::nullopt;
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    // EVP_DecryptUpdate may need room for one block more than its input.
    std::string plain(cipher.size() + 16, '\0');
    int written = 0, last = 0;
    auto* out = reinterpret_cast<unsigned char*>(plain.data());
    if (!ctx ||
        EVP_DecryptInit_ex(ctx.get(), type, nullptr, reinterpret_cast<const unsigned char*>(key.data()),
                           reinterpret_cast<const unsigned char*>(iv.data())) != 1 ||
        EVP_DecryptUpdate(ctx.get(), out, &written, reinterpret_cast<const unsigned char*>(cipher.data()),
                          static_cast<int>(cipher.size())) != 1 ||
        EVP_DecryptFinal_ex(ctx.get(), out + written, &last) != 1)
        return std::nullopt;
    // The decoder holds back the last block until the final call has removed its padding. For a
    // 16-byte cipher text with 10 bytes of padding, written is 0 and last is 6.
    plain.resize(static_cast<size_t>(written) + static_cast<size_t>(last));
    return plain;
}

// The pointer leads into the document that owns the object and is valid only as long as that
// document. An absent name gives null.
const rapidjson::Value* member(const rapidjson::Value& object, const char* name) {
    auto it = object.FindMember(name);
    return it == object.MemberEnd() ? nullptr : &it->value;
}

// The header's members that must be strings; "request_encrypt_type" must be the number 2.
constexpr const char* kStringMembers[] = {"timestamp", "token", "platform", "app_version", "uuid", "iv"};

// Reads the envelope into the call; the reason when it is refused, else "".
std::string readEnvelope(const std::string& paramKey, ApiCall& call) {
    // The call is filled while the checks run, so a refused envelope is still recorded with
    // everything read up to the failure. Callers must look at the returned reason before using the
    // later fields.
    rapidjson::Document document;
    document.Parse(call.body.c_str(), call.body.size());
    if (document.HasParseError() || !document.IsObject()) return "the body is no JSON object";
    for (const auto& member : std::as_const(document).GetObject())
        call.bodyMembers.emplace_back(member.name.GetString(), member.name.GetStringLength());
    // This compares names, count and order at once: a swapped pair, a repeated name or an extra
    // member is refused.
    if (call.bodyMembers != std::vector<std::string>{"header", "requests"})
        return "the body must hold \"header\" and then \"requests\"";

    // RapidJSON asserts when operator[] misses a member; the comparison above has already shown
    // that both names exist.
    const rapidjson::Value& header = document["header"];
    if (!header.IsObject()) return "\"header\" is no object";
    for (auto it = header.MemberBegin(); it != header.MemberEnd(); ++it) {
        // The type is kept beside the text because the text alone is ambiguous: the number 7 and
        // the string "7" both get the value "7".
        EnvelopeMember m{std::string(it->name.GetString(), it->name.GetStringLength()), typeName(it->value), ""};
        m.value =
            it->value.IsString() ? std::string(it->value.GetString(), it->value.GetStringLength()) : compact(it->value);
        call.header.push_back(std::move(m));
    }
    for (const char* name : kStringMembers) {
        // The type is tested on the parsed value, not through headerValue(), which would return a
        // number as text and let it pass for a string.
        const rapidjson::Value* value = member(header, name);
        if (!value || !value->IsString()) return std::string("header \"") + name + "\" is no string";
    }
    const rapidjson::Value* type = member(header, "request_encrypt_type");
    // Both the string "2" and the number 2.0 are refused, as IsInt() accepts neither.
    if (!type || !type->IsInt() || type->GetInt() != 2) return "header \"request_encrypt_type\" is not the number 2";
    const std::string timestamp = call.headerValue("timestamp");
    if (timestamp.empty() ||
        !std::all_of(timestamp.begin(), timestamp.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return "header \"timestamp\" is not decimal digits";
    const std::string iv = call.headerValue("iv");
    // The characters of the iv are used directly as the 16 bytes of the AES block, without any
    // decoding.
    if (iv.size() != 16) return "header \"iv\" is not 16 characters";
    std::optional<std::string> cipher = decodeBase64(call.headerValue("uuid"));
    if (!cipher) return "header \"uuid\" is no Base64";
    std::optional<std::string> deviceId = decryptCbc(paramKey, iv, *cipher);
    if (!deviceId) return "header \"uuid\" does not decrypt with the parameter key and the iv";
    call.deviceId = *deviceId;

    const rapidjson::Value& requests = document["requests"];
    if (!requests.IsArray()) return "\"requests\" is no array";
    // An empty array passes and leads to an empty response list. When an item is malformed, the
    // items before it stay in the recorded call.
    for (const rapidjson::Value& item : requests.GetArray()) {
        const rapidjson::Value* action = item.IsObject() ? member(item, "action") : nullptr;
        const rapidjson::Value* data = item.IsObject() ? member(item, "data") : nullptr;
        if (!action || !action->IsString() || !data || !data->IsObject())
            return "a request item is not {\"action\": string, \"data\": object}";
        call.requests.push_back({std::string(action->GetString(), action->GetStringLength()), compact(*data)});
    }
    return "";
}

} // namespace

// Everything but the data keeps its default, so the item is answered and the server's own header
// values apply.
ActionAnswer ActionAnswer::withData(std::string json) {
    ActionAnswer answer;
    answer.data = std::move(json);
    return answer;
}

void ScriptedApi::set(const std::string& action, ActionAnswer answer) {
    std::lock_guard<std::mutex> lock(_mutex);
    _lasting[action] = std::move(answer);
}

void ScriptedApi::enqueue(const std::string& action, ActionAnswer answer) {
    std::lock_guard<std::mutex> lock(_mutex);
    _queued[action].push_back(std::move(answer));
}

void ScriptedApi::clear() {
    std::lock_guard<std::mutex> lock(_mutex);
    _lasting.clear();
    _queued.clear();
}

ActionAnswer ScriptedApi::answer(const std::string& action, const std::string&) {
    std::lock_guard<std::mutex> lock(_mutex);
    // A used-up queue stays in the map, so finding the action is not enough. With A and B queued
    // and C set, four calls get A, B, C and C.
    if (auto it = _queued.find(action); it != _queued.end() && !it->second.empty()) {
        ActionAnswer next = std::move(it->second.front());
        it->second.pop_front();
        return next;
    }
    auto it = _lasting.find(action);
    return it != _lasting.end() ? it->second : ActionAnswer{};
}

std::string ApiCall::headerValue(const std::string& name) const {
    // The first member of that name wins. An absent member and an empty string look the same to
    // the caller.
    for (const EnvelopeMember& m : header)
        if (m.name == name) return m.value;
    return "";
}

std::vector<std::string> ApiCall::actions() const {
    std::vector<std::string> names;
    for (const Item& item : requests) names.push_back(item.action);
    return names;
}

struct ApiEnvelope::State {
    Options options;
    std::shared_ptr<ApiScript> script;
    mutable std::mutex mutex;
    mutable std::condition_variable recorded;
    std::vector<ApiCall> calls;

    void record(ApiCall call) {
        {
            std::lock_guard<std::mutex> lock(mutex);
            calls.push_back(std::move(call));
        }
        // Notifying after the lock is released lets a woken waiter take the mutex at once.
        recorded.notify_all();
    }

    Answer serve(const RecordedRequest& request) {
        ApiCall call;
        call.path = request.path;
        call.body = request.body;
        call.error = readEnvelope(options.paramKey, call);
        if (!call.error.empty()) {
            // The reason is copied into the refusal before the call, which holds it, is moved into
            // the record. The script is not asked about a refused envelope.
            Answer refusal = Answer::text(400, call.error);
            record(std::move(call));
            return refusal;
        }

        struct Item {
            std::string action;
            ActionAnswer answer;
        };
        std::vector<Item> items;
        // All actions are answered before any output is written, because the header comes first
        // and may take its values from any item of the batch. Without a script each action gets
        // the default answer.
        for (const ApiCall::Item& entry : call.requests)
            items.push_back({entry.action,
                             script ? script->answerFor(call.deviceId, entry.action, entry.dataJson) : ActionAnswer{}});

        // Picks the first set value in batch order: with status unset, 409 and 500 on three
        // actions the result is 409. The fallback must have exactly the field's value type, since
        // both returns have to deduce the same type; that is why the clock is cast to int64_t
        // below.
        auto first = [&](auto field, auto fallback) {
            for (const Item& item : items)
                if ((item.answer.*field).has_value()) return *(item.answer.*field);
            return fallback;
        };
        const int status = first(&ActionAnswer::status, 200);
        const int64_t timestamp =
            first(&ActionAnswer::timestamp, options.timestamp.value_or(static_cast<int64_t>(std::time(nullptr))));
        // This one has no server default: if no action sets a message, "error_msg" is left out
        // altogether.
        std::optional<std::string> errorMessage;
        for (const Item& item : items)
            if (item.answer.errorMessage && !errorMessage) errorMessage = item.answer.errorMessage;

        rapidjson::StringBuffer buffer;
        Writer writer(buffer);
        auto text = [&writer](const std::string& value) {
            writer.String(value.data(), static_cast<rapidjson::SizeType>(value.size()));
        };
        writer.StartObject();
        writer.Key("header");
        writer.StartObject();
        writer.Key("status");
        writer.Int(status);
        writer.Key("token");
        text(first(&ActionAnswer::token, options.token));
        writer.Key("timestamp");
        writer.Int64(timestamp);
        if (errorMessage) {
            writer.Key("error_msg");
            text(*errorMessage);
        }
        writer.Key("resource_hash");
        text(first(&ActionAnswer::resourceHash, options.resourceHash));
        writer.Key("resource_url");
        text(first(&ActionAnswer::resourceUrl, options.resourceUrl));
        writer.EndObject();
        // Any other envelope status drops the whole response list, although the script has already
        // run and may have changed its state. The HTTP status is chosen separately further down
        // and plays no part here.
        if (status == 200) {
            writer.Key("response");
            writer.StartArray();
            for (const Item& item : items) {
                // An unanswered action loses just its response item; its header values and HTTP
                // headers still count.
                if (!item.answer.answered) continue;
                writer.StartObject();
                writer.Key("action");
                text(item.action);
                if (item.answer.data) {
                    writer.Key("data");
                    // As scripted, so that a test can answer data of any kind.
                    writer.RawValue(item.answer.data->data(), item.answer.data->size(), rapidjson::kObjectType);
                }
                writer.EndObject();
            }
            writer.EndArray();
        }
        writer.EndObject();

        Answer answer = Answer::text(first(&ActionAnswer::httpStatus, 200),
                                     std::string(buffer.GetString(), buffer.GetSize()), "application/json");
        // The first action that names a header decides it; that action's lines all go out, so a
        // script can send a name twice.
        std::set<std::string> named;
        for (const Item& item : items) {
            // The item's names are collected apart and merged after its loop; adding them to named
            // at once would drop its own repeated headers. Names are compared with case, so
            // "Mainte-Mode" and "mainte-mode" count as two.
            std::set<std::string> ofItem;
            for (const auto& [name, value] : item.answer.headers) {
                if (named.count(name)) continue;
                answer.withHeader(name, value);
                ofItem.insert(name);
            }
            named.insert(ofItem.begin(), ofItem.end());
        }
        // Recording comes last, so a thread woken by waitForCalls() knows that the script has run
        // for this call. The answer may not have been sent yet.
        record(std::move(call));
        return answer;
    }
};

ApiEnvelope::ApiEnvelope(GameServer& server, Options options, std::shared_ptr<ApiScript> script,
                         const std::string& prefix)
    : _state(std::make_shared<State>()) {
    _state->options = std::move(options);
    _state->script = std::move(script);
    // With the prefix "/v1" the first handler serves "/v1/api/get/data". Each handler captures the
    // shared state itself, not this object.
    for (const std::string& path : paths())
        server.handle(prefix + path,
                      [state = _state](const RecordedRequest& request) { return state->serve(request); });
}

const std::vector<std::string>& ApiEnvelope::paths() {
    static const std::vector<std::string> all{"/api/get/data", "/api/set/data", "/api/check/data", "/api/show/view"};
    return all;
}

std::vector<ApiCall> ApiEnvelope::calls() const {
    // The list is copied under the lock, so the caller can walk it while new calls arrive.
    std::lock_guard<std::mutex> lock(_state->mutex);
    return _state->calls;
}

size_t ApiEnvelope::callCount() const {
    std::lock_guard<std::mutex> lock(_state->mutex);
    return _state->calls.size();
}

bool ApiEnvelope::waitForCalls(size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock<std::mutex> lock(_state->mutex);
    // The count covers everything recorded since the last clearCalls(), including calls that came
    // before the wait began. The result is false when the time runs out first.
    return _state->recorded.wait_for(lock, timeout, [&] { return _state->calls.size() >= count; });
}

void ApiEnvelope::clearCalls() {
    std::lock_guard<std::mutex> lock(_state->mutex);
    _state->calls.clear();
}

} // namespace gameserver
