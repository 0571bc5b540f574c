#include "gameserver/SampleApi.h"

namespace gameserver {

namespace {

std::string replaceAll(std::string text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

} // namespace

SampleApi::SampleApi(const std::map<std::string, std::string>& answers, const std::string& baseUrl) {
    for (const auto& [action, json] : answers) _answers.emplace(action, replaceAll(json, "%BASE%", baseUrl));
}

void SampleApi::script(const std::string& action, ActionAnswer answer, int times) {
    std::lock_guard<std::mutex> lock(_mutex);
    _scripts[action] = {std::move(answer), times};
}

void SampleApi::clearScripts() {
    std::lock_guard<std::mutex> lock(_mutex);
    _scripts.clear();
}

ActionAnswer SampleApi::answer(const std::string& action, const std::string&) {
    {
        std::lock_guard<std::mutex> lock(_mutex);
        auto it = _scripts.find(action);
        if (it != _scripts.end() && it->second.second != 0) {
            if (it->second.second > 0) --it->second.second;
            return it->second.first;
        }
    }
    auto it = _answers.find(action);
    return it != _answers.end() ? ActionAnswer::withData(it->second) : ActionAnswer{};
}

} // namespace gameserver
