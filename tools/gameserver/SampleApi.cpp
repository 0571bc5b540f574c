/*
 * Chooses the answer to an API action from several sources, the first that has one winning.
 * answerFor asks the scripts, the calendar, the player state and then answer, which builds the
 * voice list or looks up the pack's JSON. Scripts can change while requests are served, so a mutex
 * guards them.
 */
#include "gameserver/SampleApi.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace gameserver {

namespace {

std::string replaceAll(std::string text, const std::string& from, const std::string& to) {
    // The search resumes behind the inserted text, so a replacement containing the searched text
    // is not replaced again.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

} // namespace

SampleApi::SampleApi(const std::map<std::string, std::string>& answers, const std::string& baseUrl,
                     std::set<std::string> voiceCodes)
    : _baseUrl(baseUrl), _voiceCodes(std::move(voiceCodes)) {
    for (const auto& [action, json] : answers) _answers.emplace(action, replaceAll(json, "%BASE%", baseUrl));
}

void SampleApi::script(const std::string& action, ActionAnswer answer, int times) {
    std::lock_guard<std::mutex> lock(_mutex);
    // A new script replaces the action's earlier one together with its remaining count.
    _scripts[action] = {std::move(answer), times};
}

void SampleApi::clearScripts() {
    std::lock_guard<std::mutex> lock(_mutex);
    _scripts.clear();
}

std::optional<ActionAnswer> SampleApi::_scripted(const std::string& action) {
    std::lock_guard<std::mutex> lock(_mutex);
    auto it = _scripts.find(action);
    // A count of 0 is used up and a negative one never runs out. With times 2 the count goes 2, 1,
    // 0, and the third request gets the normal answer. Test and decrement share one lock, so two
    // requests cannot both take the last use.
    if (it == _scripts.end() || it->second.second == 0) return std::nullopt;
    if (it->second.second > 0) --it->second.second;
    return it->second.first;
}

ActionAnswer SampleApi::answerFor(const std::string& player, const std::string& action, const std::string& dataJson) {
    if (std::optional<ActionAnswer> scripted = _scripted(action)) return *scripted;
    if (_calendar)
        if (std::optional<ActionAnswer> calendar = _calendar->answer(player, action, dataJson)) return *calendar;
    if (_players)
        if (std::optional<ActionAnswer> own = _players->answer(player, action, dataJson)) return *own;
    // answer looks at the scripts again for callers that come to it directly; a script used above
    // has already returned, so it is not counted twice.
    return answer(action, dataJson);
}

ActionAnswer SampleApi::answer(const std::string& action, const std::string& dataJson) {
    if (std::optional<ActionAnswer> scripted = _scripted(action)) return *scripted;
    if (action == "voiceurl") return _voiceUrls(dataJson);
    auto it = _answers.find(action);
    // An action without an answer gets a default ActionAnswer.
    return it != _answers.end() ? ActionAnswer::withData(it->second) : ActionAnswer{};
}

ActionAnswer SampleApi::_voiceUrls(const std::string& dataJson) const {
    rapidjson::Document data;
    data.Parse(dataJson.c_str(), dataJson.size());
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> out(buffer);
    out.StartObject();
    out.Key("voices");
    out.StartArray();
    if (data.IsObject() && data.HasMember("codes") && data["codes"].IsArray()) {
        for (const auto& code : data["codes"].GetArray()) {
            // Unknown codes are left out without an error: if only "a" is known, ["a","x"] lists
            // just "a". Data without a codes array gives an empty list.
            if (!code.IsString() || !_voiceCodes.count(code.GetString())) continue;
            const std::string cd = code.GetString();
            out.StartObject();
            out.Key("cd");
            out.String(cd.c_str(), static_cast<rapidjson::SizeType>(cd.size()));
            const std::string url = _baseUrl + VOICE_PATH + cd + ".mp3";
            out.Key("url");
            out.String(url.c_str(), static_cast<rapidjson::SizeType>(url.size()));
            out.EndObject();
        }
    }
    out.EndArray();
    out.EndObject();
    return ActionAnswer::withData(buffer.GetString());
}

} // namespace gameserver
