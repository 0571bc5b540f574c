/*
 * Keeps one Player record per device id and merges it into the JSON of the pack's answers. The
 * constructor reads the starting values once into _returning; _player copies them on the first use
 * of a device id, and later actions change only that copy. answer picks the action, and an empty
 * optional tells the caller to find the answer elsewhere. One mutex guards the records and the set
 * of new device ids.
 */
#include "gameserver/PlayerState.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <utility>

namespace gameserver {

namespace {

using rapidjson::Document;
using rapidjson::Value;

// Text that is empty, malformed or not an object gives an empty object, so callers may look up
// members without checking first; RapidJSON asserts on a member lookup in any other type.
Document parsed(const std::string& json) {
    Document doc;
    doc.Parse(json.c_str(), json.size());
    if (!doc.IsObject()) doc.SetObject();
    return doc;
}

std::string jsonOf(const Value& value) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    value.Accept(writer);
    return buffer.GetString();
}

// Replaces the member's value, or adds the member.
void put(Document& doc, const char* key, Value value) {
    // The two cases are needed because operator[] asserts on an absent member, while AddMember
    // would append a second one of the same name. The key is copied into the document's allocator.
    if (doc.HasMember(key))
        doc[key] = std::move(value);
    else
        doc.AddMember(Value(key, doc.GetAllocator()), std::move(value), doc.GetAllocator());
}

// Copies the characters into doc's allocator, so the value outlives s but must be put into that
// same document.
Value text(const std::string& s, Document& doc) {
    return Value(s.c_str(), static_cast<rapidjson::SizeType>(s.size()), doc.GetAllocator());
}

ActionAnswer refused(const std::string& message) {
    ActionAnswer answer;
    answer.status = PlayerState::kRefusedStatus;
    answer.errorMessage = message;
    return answer;
}

// An empty string is blank too, because all_of holds for an empty range. Only the four ASCII
// characters count, so a name made of full-width spaces is accepted.
bool isBlank(const std::string& s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; });
}

} // namespace

// A member that is absent or of another type leaves the Player default: tutorial 0, not a first
// login, no nickname, no guides. The raw texts are kept as well, because answer parses a fresh
// copy for each request.
PlayerState::PlayerState(const std::string& topJson, const std::string& statusJson, const std::string& firstUseJson)
    : _top(topJson), _status(statusJson) {
    const Document top = parsed(topJson);
    if (top.HasMember("tutorial_id") && top["tutorial_id"].IsInt()) _returning.tutorialId = top["tutorial_id"].GetInt();
    if (top.HasMember("first_login_flg") && top["first_login_flg"].IsBool())
        _returning.firstLogin = top["first_login_flg"].GetBool();
    const Document status = parsed(statusJson);
    if (status.HasMember("nickname") && status["nickname"].IsString())
        _returning.nickname = status["nickname"].GetString();
    const Document firstUse = parsed(firstUseJson);
    if (firstUse.HasMember("key_name_list") && firstUse["key_name_list"].IsArray())
        for (const Value& key : firstUse["key_name_list"].GetArray())
            if (key.IsString()) _returning.firstUse.emplace_back(key.GetString());
}

std::shared_ptr<PlayerState> PlayerState::fromAnswers(const std::map<std::string, std::string>& answers) {
    auto json = [&](const char* action) {
        auto it = answers.find(action);
        return it == answers.end() ? std::string() : it->second;
    };
    return std::make_shared<PlayerState>(json("top"), json("status"), json("getFirstUse"));
}

void PlayerState::addNewPlayer(const std::string& deviceId) {
    std::lock_guard<std::mutex> lock(_mutex);
    _newPlayers.insert(deviceId);
}

// The caller must hold _mutex, which is not recursive, so this does not lock. The reference stays
// valid when other players are added, since a std::map does not move its elements.
PlayerState::Player& PlayerState::_player(const std::string& deviceId) {
    auto it = _players.find(deviceId);
    if (it != _players.end()) return it->second;
    // A new player is looked up only when the record is created, so naming a device id after its
    // first use has no effect.
    Player player = _returning;
    if (_newPlayers.count(deviceId)) {
        player.nickname.clear();
        player.tutorialId = kFirstTutorialId;
        player.firstLogin = true;
        player.firstUse.clear();
    }
    return _players.emplace(deviceId, std::move(player)).first->second;
}

// Asking for a player not seen before creates the record, so addNewPlayer has to come before this
// call as well.
std::string PlayerState::nickname(const std::string& deviceId) {
    std::lock_guard<std::mutex> lock(_mutex);
    return _player(deviceId).nickname;
}

int PlayerState::tutorialId(const std::string& deviceId) {
    std::lock_guard<std::mutex> lock(_mutex);
    return _player(deviceId).tutorialId;
}

std::optional<ActionAnswer> PlayerState::answer(const std::string& deviceId, const std::string& action,
                                                const std::string& dataJson) {
    static const std::set<std::string> kActions{"top",          "status",      "changeName",
                                                "stepTutorial", "getFirstUse", "setFirstUse"};
    // Tested before _player is called, so an action handled elsewhere does not create a record and
    // fix the player's starting state.
    if (!kActions.count(action)) return std::nullopt;
    const Document data = parsed(dataJson);
    std::lock_guard<std::mutex> lock(_mutex);
    Player& player = _player(deviceId);
    if (action == "top") {
        // Another server's answer holds nothing to adjust.
        if (_top.empty()) return std::nullopt;
        Document doc = parsed(_top);
        put(doc, "tutorial_id", Value(player.tutorialId));
        put(doc, "first_login_flg", Value(player.firstLogin));
        return ActionAnswer::withData(jsonOf(doc));
    }
    if (action == "status") {
        if (_status.empty()) return std::nullopt;
        Document doc = parsed(_status);
        put(doc, "nickname", text(player.nickname, doc));
        return ActionAnswer::withData(jsonOf(doc));
    }
    if (action == "changeName") {
        // Both refusals return before the assignment, so the old nickname stays. The name is
        // stored untrimmed: "  " is refused, but " Ann " is kept with its spaces.
        auto name = data.FindMember("name");
        if (name == data.MemberEnd() || !name->value.IsString()) return refused("no name given");
        const std::string given = name->value.GetString();
        if (isBlank(given)) return refused("the name is blank");
        player.nickname = given;
        Document doc(rapidjson::kObjectType);
        put(doc, "nickname", text(player.nickname, doc));
        return ActionAnswer::withData(jsonOf(doc));
    }
    if (action == "stepTutorial") {
        auto id = data.FindMember("tutorial_id");
        if (id == data.MemberEnd() || !id->value.IsInt()) return refused("no tutorial_id given");
        // Any integer is taken, also one below the present step; a number sent as a string, such
        // as "1010", was refused above.
        player.tutorialId = id->value.GetInt();
        return ActionAnswer::withData("{\"tutorial_id\":" + std::to_string(player.tutorialId) + "}");
    }
    if (action == "setFirstUse") {
        auto key = data.FindMember("key_name");
        if (key == data.MemberEnd() || !key->value.IsString() || key->value.GetStringLength() == 0)
            return refused("no key_name given");
        const std::string name = key->value.GetString();
        // Setting a key again succeeds but adds nothing, so the list keeps the order of first
        // setting: a, b, a gives a, b.
        if (std::find(player.firstUse.begin(), player.firstUse.end(), name) == player.firstUse.end())
            player.firstUse.push_back(name);
        return ActionAnswer{};
    }
    // getFirstUse
    Document doc(rapidjson::kObjectType);
    // The list's strings and its storage use doc's allocator, which lets the list be moved into
    // doc without another copy.
    Value list(rapidjson::kArrayType);
    for (const std::string& key : player.firstUse) list.PushBack(text(key, doc), doc.GetAllocator());
    put(doc, "key_name_list", std::move(list));
    return ActionAnswer::withData(jsonOf(doc));
}

} // namespace gameserver
