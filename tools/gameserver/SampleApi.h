#pragma once
// The double's answers from the sample content: each action answers the "data" the pack holds
// for it (content/server/<action>.json, "%BASE%" standing for the server's address), an action
// without one the empty object. "voiceurl" ({"codes": [...]}) answers from the pack's voices:
// {"voices": [{"cd", "url"}, ...]} for each code asked that the pack has, in the order asked,
// each at VOICE_PATH + code + ".mp3". A test may put its own answer in front, for a number of
// calls. With a calendar state set, the calendar's actions answer from the player's calendar
// (CalendarState), unless scripted; with a player state set, the player's own actions answer
// from his account (PlayerState), unless scripted.

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "gameserver/ApiEnvelope.h"
#include "gameserver/CalendarState.h"
#include "gameserver/PlayerState.h"

namespace gameserver {

class SampleApi : public ApiScript {
public:
    static constexpr const char* VOICE_PATH = "/voice/";

    SampleApi(const std::map<std::string, std::string>& answers, const std::string& baseUrl,
              std::set<std::string> voiceCodes = {});

    // The next `times` calls of the action (every later one when times < 0) get this answer.
    void script(const std::string& action, ActionAnswer answer, int times = -1);
    // Back to the content's answers.
    void clearScripts();
    void setCalendar(std::shared_ptr<CalendarState> calendar) { _calendar = std::move(calendar); }
    void setPlayers(std::shared_ptr<PlayerState> players) { _players = std::move(players); }
    // The content's answers by action, "%BASE%" replaced.
    const std::map<std::string, std::string>& contentAnswers() const { return _answers; }

    // On the server's threads.
    ActionAnswer answer(const std::string& action, const std::string& dataJson) override;
    ActionAnswer answerFor(const std::string& player, const std::string& action, const std::string& dataJson) override;

private:
    ActionAnswer _voiceUrls(const std::string& dataJson) const;
    std::optional<ActionAnswer> _scripted(const std::string& action);

    std::map<std::string, std::string> _answers;
    std::string _baseUrl;
    std::set<std::string> _voiceCodes;
    std::mutex _mutex;
    std::map<std::string, std::pair<ActionAnswer, int>> _scripts;
    std::shared_ptr<CalendarState> _calendar;
    std::shared_ptr<PlayerState> _players;
};

} // namespace gameserver
